#pragma once
// The still pictures of the video disc, made in memory: a photo, a photo composed on the album's
// page model, or an album page file, each scaled to exactly the disc's frame size (the picture's
// proportions give way to the frame's). Nothing is written beside the user's photos; page images
// are made in the run's own folder.

#include <cstdint>
#include <string>

class IMessageSink;

struct VideoFrameSource {
    std::string picture;     // a photo, or the album's cover or back page file
    bool albumPages = false; // show photos as album pages
    std::string pageModel;   // the run's page model (album pages only)
    std::string runFolder;   // where a page image may be made
};

// Writes the frame's width × height × 3 RGB bytes (rows top-down) into `rgb`; false when the
// picture cannot be made (the caller shows the previous one again).
bool PrepareVideoFrame(const VideoFrameSource& source, uint8_t* rgb, int width, int height,
                       IMessageSink& sink);
