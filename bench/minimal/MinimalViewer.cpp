// The open-to-painted reference: the smallest Qt Widgets program that shows a TIFF page in its
// window, started the same way as the editor and telling its first window through the same
// signal. libtiff reads the page whole as RGBA (what a viewer built on it does), Qt scales it
// smoothly to the maximised window once, and the window paints it; the page is read before the
// window shows, so its first window is the picture.
//   minimal-picture-viewer PAGE.tif
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <tiffio.h>

#include <cstdio>

#include "platform/FirstWindowSignal.h"

namespace {

QImage ReadPage(const char* path) {
    TIFF* tiff = TIFFOpen(path, "r");
    if (!tiff)
        return {};
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // libtiff's bytes are red, green, blue, alpha in memory.
    QImage page(int(width), int(height), QImage::Format_RGBA8888);
    const bool read = !page.isNull() &&
                      TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(page.bits()),
                                                ORIENTATION_TOPLEFT, 0) == 1;
    TIFFClose(tiff);
    return read ? page : QImage();
}

class Viewer : public QWidget {
public:
    explicit Viewer(QImage page) : m_page(std::move(page)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_fitted.isNull() || m_fitted.size() != m_page.size().scaled(size(), Qt::KeepAspectRatio))
            m_fitted = m_page.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(this);
        painter.fillRect(rect(), Qt::gray);
        painter.drawImage(0, 0, m_fitted);
    }

private:
    QImage m_page, m_fitted;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PAGE.tif\n", argv[0]);
        return 2;
    }
    platform::SignalFirstWindowWhenAsked(application);
    QImage page = ReadPage(argv[1]);
    if (page.isNull()) {
        std::fprintf(stderr, "%s: not read\n", argv[1]);
        return 1;
    }
    Viewer viewer(std::move(page));
    // As the editor's frame: without a window manager "maximised" means nothing.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        viewer.setGeometry(screen->availableGeometry());
    viewer.showMaximized();
    return QApplication::exec();
}
