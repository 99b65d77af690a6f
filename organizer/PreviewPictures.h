#pragma once
// What the organizer's preview boxes show for the selected photo, made from the disk on a worker:
// the photo fitted to its box, the album page file beside it (or the album's inside page for the
// photo to sit on) and the photo's description. Nothing here touches a window.

#include "platform/wintypes.h"

#include <ctime>
#include <cstdint>
#include <memory>
#include <string>

class CDrawObj;
class CSkinArchive;

// What the boxes are to show, taken on the GUI thread.
struct PreviewRequest {
    std::string photo;
    int mode = 0;  // 0 photo and page, 1 photo with its description, 2 page with it
    RECT photoBox{}, pageBox{};
    CSkinArchive* skin = nullptr;  // where the inside page comes from; may be absent
    std::string insideTheme;       // the album's inside page
};

struct PreviewPictures {
    PreviewPictures();
    ~PreviewPictures();
    PreviewPictures(PreviewPictures&&) noexcept;
    PreviewPictures& operator=(PreviewPictures&&) noexcept;

    std::unique_ptr<CDrawObj> photo;
    std::unique_ptr<CDrawObj> pageFile;  // the edited album page, when there is one
    std::unique_ptr<CDrawObj> pageBack;  // the inside page (not in the photo-only mode)
    time_t pageFileTime = 0;             // the page file as it was read, to notice a change
    int64_t pageFileSize = 0;
    bool descriptionRead = false;  // false: the photo has none (or it could not be read)
    std::string description;
};

PreviewPictures MakePreviewPictures(const PreviewRequest& request);

// For tests: called on the worker with each photo before its pictures are made.
void SetPreviewWorkHook(void (*hook)(const std::string& photo));
