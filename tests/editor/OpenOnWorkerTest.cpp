// A large page is decoded at open, written at save, flipped, and shown at a zoom whose level is
// made from its rows off the window's thread: the window serves its events while the decode, the
// encode, the flip or the level's pass over the picture runs.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/app/ChildFrame.h"
#include "editor/app/QivImagerView.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerCommands.h"
#include "tests/editor/DocFixtures.h"
#include "tests/editor/EditorAppFixture.h"

namespace {

// An RGB page of noise in LZW strips: a decode of a tenth of a second or more.
bool WriteNoisyPage(const std::string& path, uint32_t width, uint32_t height) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16u);
    std::vector<uint8_t> line(size_t{width} * 3);
    uint32_t noise = 7;
    bool written = true;
    for (uint32_t y = 0; y < height && written; ++y) {
        for (uint8_t& v : line) {
            noise = noise * 1103515245u + 12345u;
            v = uint8_t(noise >> 24);
        }
        written = TIFFWriteScanline(t, line.data(), y, 0) >= 0;
    }
    TIFFClose(t);
    return written;
}

}  // namespace

class OpenOnWorker : public EditorAppTest {
protected:
    // Whether an event that came in as the step began was served before the step ended: the
    // window answered while the step's work ran.
    static bool ServesEventsDuring(const std::function<void()>& step) {
        QObject lifetime;  // an event still waiting when the step ends goes with it
        bool returned = false, served = false;
        QTimer::singleShot(0, &lifetime, [&] { served = !returned; });
        step();
        returned = true;
        return served;
    }
    // The editor (started when it is not yet) on a large page of noise written at `page`.
    void OpenLargePage(const std::string& page) {
        ASSERT_TRUE(WriteNoisyPage(page, 3000, 2000));
        if (!started)
            Start({});
        ASSERT_TRUE(Frame().OpenDocumentFile(page, false));
        ASSERT_NE(Frame().ActiveChild(), nullptr);
        ASSERT_NE(Frame().ActiveChild()->Document().m_workingImage, nullptr);
    }
};

TEST_F(OpenOnWorker, TheWindowServesItsEventsWhileALargePageIsDecoded) {
    const std::string page = folder + "/large.tif";
    ASSERT_TRUE(WriteNoisyPage(page, 3000, 2000));
    Start({});
    bool opened = false;
    EXPECT_TRUE(ServesEventsDuring([&] { opened = Frame().OpenDocumentFile(page, false); }))
        << "an event waited for the whole decode";
    ASSERT_TRUE(opened);
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    const CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    ASSERT_NE(doc.m_workingImage, nullptr);
    EXPECT_EQ(doc.m_workingImage->Width(), 3000);
    EXPECT_EQ(doc.m_workingImage->Height(), 2000);
    // The decode made the level the fitted view shows: the view holds it before its first paint.
    EXPECT_GT(Frame().ActiveChild()->View().DisplayMemory(), 0u);
}

// The window's first frame is its last full one until the page comes: the display server takes
// a while to take in a frame of a whole window, and a paint that follows at once waits for it. A
// layout pass after the first frame (the docks and bars settling) would bring such a paint.
TEST_F(OpenOnWorker, TheWindowIsLaidOutBeforeItsFirstFrameWhileAPageOpens) {
    const std::string page = folder + "/large.tif";
    ASSERT_TRUE(WriteNoisyPage(page, 3000, 2000));
    struct LayoutsAfterFirstPaint : QObject {
        bool painted = false;
        QStringList laidOut;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || !qobject_cast<QMainWindow*>(widget->window()))
                return false;
            // A paint before the window shows is no frame.
            if (event->type() == QEvent::Paint && widget->window()->isVisible())
                painted = true;
            else if (event->type() == QEvent::LayoutRequest && painted)
                laidOut << QString::fromLatin1(widget->metaObject()->className());
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    Start({page});
    qApp->removeEventFilter(&watch);
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    EXPECT_TRUE(watch.painted);
    EXPECT_TRUE(watch.laidOut.isEmpty()) << "laid out after the first frame: "
                                         << watch.laidOut.join(", ").toStdString();
}

// Save writes the page on a worker: the window answers meanwhile, and the file written is the
// picture shown.
TEST_F(OpenOnWorker, TheWindowServesItsEventsWhileALargePageIsSaved) {
    const std::string page = folder + "/large.tif";
    ASSERT_NO_FATAL_FAILURE(OpenLargePage(page));
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    // A changed picture, so that Save writes it.
    doc.m_workingImage->WritePixel(5, 7, RGBQUAD{1, 2, 3, 0}, false);
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(ServesEventsDuring([&] { Frame().Dispatch(ID_FILE_SAVE); }))
        << "an event waited for the whole encode";
    EXPECT_FALSE(doc.IsModified());
    CRaster saved;
    ASSERT_TRUE(saved.LoadFile(page, kImageTiff)) << saved.LastError();
    ASSERT_EQ(saved.Width(), 3000);
    const RGBQUAD changed = saved.ReadPixel(5, 7);
    EXPECT_EQ(changed.rgbBlue, 1);
    EXPECT_EQ(changed.rgbGreen, 2);
    EXPECT_EQ(changed.rgbRed, 3);
    EXPECT_EQ(saved.ReadPixel(2999, 1999).rgbRed, doc.m_workingImage->ReadPixel(2999, 1999).rgbRed);
}

// Zooming in from a fitted view whose level is the smallest made needs a larger level, a pass
// over the whole picture: it is made on a worker, and the view holds it when the zoom is done.
TEST_F(OpenOnWorker, AZoomThatNeedsALevelFromThePicturesRowsLeavesTheWindowServingItsEvents) {
    const std::string page = folder + "/large.tif";
    ASSERT_TRUE(WriteNoisyPage(page, 3000, 2000));
    Start({});
    Frame().resize(640, 480);
    ASSERT_TRUE(Frame().OpenDocumentFile(page, false));
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    imager::CQivImagerView& view = Frame().ActiveChild()->View();
    QCoreApplication::processEvents();  // the first paint
    ASSERT_LE(Frame().ActiveChild()->Document().ZoomFactor, 0.25f)
        << "the window fits more than this case needs";
    const size_t fitted = view.DisplayMemory();
    EXPECT_TRUE(ServesEventsDuring([&] { Frame().Dispatch(ID_ZOOM_IN_AT); }))
        << "an event waited for the zoom's level";
    EXPECT_GT(view.DisplayMemory(), fitted) << "the zoom's level is held before its first paint";
}

// Select All and a flip (or Negative, Gray Scale) lift the whole picture, copy it for undo and
// change it: all on a worker, the window answering meanwhile. The lifted pixels are changed, the
// view holds the new layer's screen copy before its first paint, and one Undo gives the pixels
// back as they were.
TEST_F(OpenOnWorker, TheWindowServesItsEventsWhileALargeSelectionIsFlippedOrChanged) {
    const std::string page = folder + "/large.tif";
    ASSERT_NO_FATAL_FAILURE(OpenLargePage(page));
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    imager::CQivImagerView& view = Frame().ActiveChild()->View();
    struct Probe {
        int x, y;
        RGBQUAD was;
    };
    std::vector<Probe> probes{{0, 0, {}}, {2999, 0, {}}, {17, 1999, {}}, {1500, 1234, {}}};
    for (Probe& p : probes) p.was = doc.m_workingImage->ReadPixel(p.x, p.y);
    const auto same = [](RGBQUAD a, RGBQUAD b) {
        return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
    };
    // Whether the lifted layer holds, for the probe, what the command makes of its pixel.
    using Check = std::function<bool(const CRaster&, const Probe&)>;
    struct Case {
        const char* what;
        int command;
        Check right;
    };
    const Case cases[] = {
        {"vertical flip", ID_VERTICAL_FLIP,
         [&](const CRaster& l, const Probe& p) {
             return same(l.ReadPixel(p.x, 1999 - p.y), p.was);
         }},
        {"horizontal flip", ID_HORIZONTAL_FLIP,
         [&](const CRaster& l, const Probe& p) {
             return same(l.ReadPixel(2999 - p.x, p.y), p.was);
         }},
        {"negative", ID_NEGATIVE,
         [&](const CRaster& l, const Probe& p) {
             const RGBQUAD w = p.was;
             return same(
                 l.ReadPixel(p.x, p.y),
                 RGBQUAD{BYTE(255 - w.rgbBlue), BYTE(255 - w.rgbGreen), BYTE(255 - w.rgbRed), 0});
         }},
        {"gray scale", ID_GRAY_SCALE,
         [&](const CRaster& l, const Probe& p) {
             const RGBQUAD v = l.ReadPixel(p.x, p.y), w = p.was;
             const int low = std::min({w.rgbRed, w.rgbGreen, w.rgbBlue});
             const int high = std::max({w.rgbRed, w.rgbGreen, w.rgbBlue});
             return v.rgbRed == v.rgbGreen && v.rgbGreen == v.rgbBlue && v.rgbRed >= low &&
                    v.rgbRed <= high;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame().Dispatch(ID_SELECT_ALL);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ServesEventsDuring([&] { Frame().Dispatch(c.command); }))
            << "an event waited for the whole operation";
        ASSERT_NE(doc.m_floating, nullptr);
        const CRaster& lifted = *doc.m_floating;
        ASSERT_EQ(lifted.Width(), 3000);
        ASSERT_EQ(lifted.Height(), 2000);
        for (const Probe& p : probes)
            EXPECT_TRUE(c.right(lifted, p)) << "pixel " << p.x << "," << p.y;
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(view.LevelsAtHand()) << "the first paint would convert a whole layer";
        Frame().Dispatch(ID_EDIT_UNDO);
        ASSERT_NE(doc.m_floating, nullptr);
        for (const Probe& p : probes) {
            EXPECT_TRUE(same(doc.m_floating->ReadPixel(p.x, p.y), p.was))
                << "undone " << p.x << "," << p.y;
        }
        Frame().Dispatch(ID_EDIT_UNDO);  // the lift goes too: the picture is whole again
        ASSERT_EQ(doc.m_floating, nullptr);
        for (const Probe& p : probes)
            EXPECT_TRUE(same(doc.m_workingImage->ReadPixel(p.x, p.y), p.was));
    }
}

// Deselect, Select All again and the rectangle tool put a lifted, flipped whole picture back
// into it: the paste and its undo step are made on a worker, the window answering meanwhile.
// The picture then holds the flipped pixels, and Undo takes the same steps back as before: the
// piece floats again, then unflipped, then the picture is whole as it was.
TEST_F(OpenOnWorker, PuttingALargeLiftedPieceBackLeavesTheWindowServingItsEvents) {
    const std::string page = folder + "/large.tif";
    ASSERT_NO_FATAL_FAILURE(OpenLargePage(page));
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    struct Probe {
        int x, y;
        RGBQUAD was;
    };
    std::vector<Probe> probes{{0, 0, {}}, {2999, 0, {}}, {17, 1999, {}}, {1500, 1234, {}}};
    for (Probe& p : probes) p.was = doc.m_workingImage->ReadPixel(p.x, p.y);
    const auto flippedAt = [](const CRaster& layer, const Probe& p) {
        return CRaster::ColorsEqual(layer.ReadPixel(p.x, 1999 - p.y), p.was);
    };
    struct Case {
        const char* what;
        int command;
    };
    for (const Case& c : {Case{"deselect", ID_DESELECT}, Case{"select all again", ID_SELECT_ALL},
                          Case{"rectangle tool", ID_SELECT_RECTANGLE}}) {
        SCOPED_TRACE(c.what);
        Frame().Dispatch(ID_SELECT_ALL);
        Frame().Dispatch(ID_VERTICAL_FLIP);
        ASSERT_NE(doc.m_floating, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ServesEventsDuring([&] { Frame().Dispatch(c.command); }))
            << "an event waited for the whole paste";
        ASSERT_EQ(doc.m_floating, nullptr);
        EXPECT_FALSE(doc.m_workingImage->Selection());
        for (const Probe& p : probes)
            EXPECT_TRUE(flippedAt(*doc.m_workingImage, p)) << "merged " << p.x << "," << p.y;

        Frame().Dispatch(ID_EDIT_UNDO);
        ASSERT_NE(doc.m_floating, nullptr) << "the piece floats again";
        for (const Probe& p : probes)
            EXPECT_TRUE(flippedAt(*doc.m_floating, p)) << "floating " << p.x << "," << p.y;
        EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(1500, 1234), kWhitePixel));
        Frame().Dispatch(ID_EDIT_UNDO);
        Frame().Dispatch(ID_EDIT_UNDO);
        ASSERT_EQ(doc.m_floating, nullptr);
        for (const Probe& p : probes) {
            EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(p.x, p.y), p.was))
                << "as opened " << p.x << "," << p.y;
        }
    }
}

// Copy and Cut of a whole large picture make the kept piece and the clipboard's picture on a
// worker, the window answering meanwhile; both hold the picture's pixels.
TEST_F(OpenOnWorker, CopyingALargeSelectionLeavesTheWindowServingItsEvents) {
    const std::string page = folder + "/large.tif";
    ASSERT_NO_FATAL_FAILURE(OpenLargePage(page));
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    const RGBQUAD was = doc.m_workingImage->ReadPixel(1500, 1234);
    for (const int command : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        SCOPED_TRACE(command == ID_EDIT_COPY ? "copy" : "cut");
        app.m_paster.reset();
        QApplication::clipboard()->clear();
        Frame().Dispatch(ID_DESELECT);
        Frame().Dispatch(ID_SELECT_ALL);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ServesEventsDuring([&] { Frame().Dispatch(command); }))
            << "an event waited for the whole copy";
        const QImage shared = QApplication::clipboard()->image();
        ASSERT_EQ(shared.size(), QSize(3000, 2000));
        EXPECT_EQ(shared.pixel(1500, 1234), qRgb(was.rgbRed, was.rgbGreen, was.rgbBlue));
        ASSERT_NE(app.m_paster, nullptr);
        EXPECT_TRUE(CRaster::ColorsEqual(app.m_paster->ReadPixel(1500, 1234), was));
    }
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(1500, 1234), kWhitePixel))
        << "the cut left its place white";
}

// The fill tool on a large area of one colour fills a copy of the picture on a worker, the
// window answering meanwhile; the whole area takes the colour, and Undo gives it back.
TEST_F(OpenOnWorker, AFillOfALargeAreaLeavesTheWindowServingItsEvents) {
    const std::string page = folder + "/plain.bmp";
    {
        CRaster plain(3000, 2000, 24, kImageBmp);  // white
        ASSERT_TRUE(plain.SaveImageFile(page, kImageBmp));
    }
    Start({});
    Frame().resize(640, 480);
    ASSERT_TRUE(Frame().OpenDocumentFile(page, false));
    ASSERT_NE(Frame().ActiveChild(), nullptr);
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    imager::CQivImagerView& view = Frame().ActiveChild()->View();
    QCoreApplication::processEvents();
    Frame().Dispatch(ID_FILL_COLOR);
    doc.CurrentColor = RGB(0, 0, 255);
    EXPECT_TRUE(ServesEventsDuring([&] {
        view.PressAt(QPoint(5, 5), Qt::NoModifier);
        view.ReleaseAt(QPoint(5, 5), Qt::NoModifier);
    })) << "an event waited for the whole fill";
    constexpr RGBQUAD kBlue{255, 0, 0, 0};
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(0, 0), kBlue));
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(2999, 1999), kBlue));
    Frame().Dispatch(ID_EDIT_UNDO);
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(2999, 1999), kWhitePixel));
    Frame().Dispatch(ID_EDIT_REDO);
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(1500, 1000), kBlue));
}

// Undo, Redo, Deselect, Delete and a click of the fill tool on a large picture end with the screen
// copies of the layers they changed made on a worker, the window serving its events meanwhile: the
// paint that follows converts no whole layer on the window's thread, where it would keep the
// window from its events for as long as a pass over the picture takes, and longer while the
// helpers of that pass wait for a core.
TEST_F(OpenOnWorker, ChangesOfALargePictureMakeTheirScreenCopiesOffTheWindowsThread) {
    ASSERT_NO_FATAL_FAILURE(OpenLargePage(folder + "/large.tif"));
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    imager::CQivImagerView& view = Frame().ActiveChild()->View();
    QCoreApplication::processEvents();
    ASSERT_LT(doc.ZoomFactor, 0.5f) << "the fitted view shows a level made from the rows";
    Frame().Dispatch(ID_SELECT_ALL);
    Frame().Dispatch(ID_VERTICAL_FLIP);
    ASSERT_NE(doc.m_floating, nullptr);
    const auto command = [this](int id) { return [this, id] { Frame().Dispatch(id); }; };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"undo", command(ID_EDIT_UNDO)},
        {"redo", command(ID_EDIT_REDO)},
        {"deselect", command(ID_DESELECT)},
        {"undo of the deselect", command(ID_EDIT_UNDO)},
        {"delete", command(ID_EDIT_DELETE)},
        {"a click of the fill tool",
         [&] {
             Frame().Dispatch(ID_FILL_COLOR);
             doc.CurrentColor = RGB(0, 0, 255);
             view.PressAt(QPoint(5, 5), Qt::NoModifier);
             view.ReleaseAt(QPoint(5, 5), Qt::NoModifier);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ServesEventsDuring(step.act)) << "the screen copies were not made on a worker";
        EXPECT_TRUE(view.LevelsAtHand()) << "the next paint would convert a whole layer";
    }
}

// A flip at 1:1 leaves the picture's screen copy at its full size; the fitted view then halves
// it down to its level, a pass over the whole copy: that too is made on a worker, the window
// serving its events meanwhile.
TEST_F(OpenOnWorker, AZoomOutFromAFullSizeCopyHalvesItOnAWorker) {
    ASSERT_NO_FATAL_FAILURE(OpenLargePage(folder + "/large.tif"));
    imager::CQivImagerView& view = Frame().ActiveChild()->View();
    Frame().Dispatch(ID_ZOOM_NORMAL);
    Frame().Dispatch(ID_SELECT_ALL);
    Frame().Dispatch(ID_VERTICAL_FLIP);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ServesEventsDuring([&] { Frame().Dispatch(ID_BEST_FIT); }))
        << "the full-size copy was halved on the window's thread";
    EXPECT_TRUE(view.LevelsAtHand()) << "the next paint would halve a whole copy";
}

// Album pages and the album view's hand-over decode on the worker as plain pictures do: a page
// file, a hand-over whose page exists, and one composed from its background and photo.
TEST_F(OpenOnWorker, AlbumPagesAndHandOversAreDecodedWhileTheWindowServesItsEvents) {
    struct Case {
        const char* what;
        bool pageExists;
        bool openIni;
    };
    for (const Case& c : {Case{"an album page file", true, false},
                          Case{"a hand-over of an existing page", true, true},
                          Case{"a hand-over composed from background and photo", false, true}}) {
        SCOPED_TRACE(c.what);
        doctest::HandOver files;
        if (c.pageExists) {
            ASSERT_TRUE(doctest::SavePicture(doctest::Background(), files.page, kImageAlbumPage));
        }
        if (!started) {
            Start({});
            // A second after a hand-over opens, its Undo All hint asks for an answer; on a busy
            // machine that comes during the next case's open, with no one here to give it.
            app.Settings().ShowUndoAllHint = 0;
        }
        bool opened = false;
        EXPECT_TRUE(ServesEventsDuring([&] {
            opened = Frame().OpenDocumentFile(c.openIni ? files.ini : files.page, c.openIni);
        })) << "an event waited for the whole decode";
        ASSERT_TRUE(opened);
        ASSERT_NE(Frame().ActiveChild(), nullptr);
        const CQivImagerDoc& doc = Frame().ActiveChild()->Document();
        ASSERT_NE(doc.m_workingImage, nullptr);
        EXPECT_EQ(doc.m_workingImage->Width(), doctest::kPageWidth - 90);
        EXPECT_EQ(doc.m_workingImage->Height(), doctest::kPageHeight);
        EXPECT_EQ(doc.m_pagePhoto != nullptr, !c.pageExists);
    }
}

// A window closed while a job works on its picture closes once the job has ended, asking about
// the changes as any close does: a picture window by its own close button, and the editor by the
// window manager's. Either close frees the document the job is working on.
TEST_F(OpenOnWorker, AWindowClosedWhileAJobRunsClosesWhenTheJobHasEnded) {
    for (const bool pictureWindow : {true, false}) {
        SCOPED_TRACE(pictureWindow ? "a picture window" : "the editor's window");
        ASSERT_NO_FATAL_FAILURE(OpenLargePage(folder + "/large.tif"));
        QPointer<imager::CChildFrame> child = Frame().ActiveChild();
        Frame().Dispatch(ID_SELECT_ALL);
        Frame().Dispatch(ID_VERTICAL_FLIP);
        ASSERT_NE(child->Document().m_floating, nullptr);
        QWindow* frameWindow = Frame().windowHandle();
        ASSERT_NE(frameWindow, nullptr);
        bool asked = false;
        QTimer answerer;  // the question about the changes: they are not kept
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(QMessageBox::No)->click();
            }
        });
        answerer.start(10);
        bool closedDuringJob = false;
        EXPECT_TRUE(ServesEventsDuring([&] {
            QTimer::singleShot(0, child, [&] {
                // The editor's close comes from the window system, as its close button's does.
                closedDuringJob = pictureWindow ? child->close() : frameWindow->close();
            });
            Frame().Dispatch(ID_DESELECT);
        }));
        EXPECT_FALSE(closedDuringJob) << "closed under the job";
        ASSERT_FALSE(child.isNull()) << "freed under the job";
        EXPECT_EQ(child->Document().m_floating, nullptr);
        const auto gone = [&] { return pictureWindow ? child.isNull() : !Frame().isVisible(); };
        // Generous: the close comes as soon as the events are served, on a machine that may be busy.
        QElapsedTimer waited;
        waited.start();
        while (!gone() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(gone()) << "the close asked meanwhile was forgotten";
    }
}
