#pragma once
// The top of the Create settings dialogs of the self-playing albums: the album's icon, name and
// path, the button that opens the album's settings (its effects and music go into the output),
// and the bold remark that says so.

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

// The album on show as the dialogs present it.
struct AlbumHeader {
    std::string name;      // the album folder's name
    std::string path;      // the album folder below the Folder-Album
    QImage icon;           // skin picture: blue shows through
    QImage settingsImage;  // the settings button's skin picture; null gives a text button
    std::function<void()> openSettings;
};

class CAlbumHeaderPanel : public QWidget {
public:
    CAlbumHeaderPanel(QWidget* parent, const AlbumHeader& album);
};
