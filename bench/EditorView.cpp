// The image editor on a 4000 x 3000 photo in a 1200 x 800 window, offscreen: a full repaint at
// the fitted zoom, a paint after each zoom step from 1/16 to 16 (with the bytes the screen
// copies hold), a scroll step at 1:1, one pointer move of a floating selection drag, lifting
// and merging shaped selections against the same rectangle, an undo push, and the open
// dialog's preview of the photo against the JPEG library's own decode at 1/8 of the same file,
// which is what "djpeg -scale 1/8" does without its process start ("vs_library": our median
// over the library's, run by run in the same repetition; goal at most 1.2). The old way of painting (the whole picture converted and rescaled) is measured
// beside the view as "RasterDrawFit". TIFF pages of every layout the editor decodes itself
// are opened until the fitted view is painted, against a minimal libtiff-to-QImage viewer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/BenchTiff.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "editor/app/PreviewDecoder.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const QSize kWindow(1200, 800);

std::unique_ptr<CRaster> MakePhoto() {
    auto photo = std::make_unique<CRaster>(kWidth, kHeight, 24, kImageUnknown);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = photo->Row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = uint8_t(x * 255 / kWidth);
            row[3 * x + 1] = uint8_t(y * 255 / kHeight);
            row[3 * x + 2] = uint8_t((x ^ y) >> 4);
        }
    }
    return photo;
}

struct Editor {
    CQivImagerDoc doc;
    imager::CQivImagerView view{doc};
    QImage surface{kWindow, QImage::Format_RGB32};
    Editor() {
        doc.m_workingImage = MakePhoto();
        view.resize(kWindow + QSize(2, 2));
        view.show();
        view.OnUpdate(kHintLayersChanged);
        Paint();  // the screen copy is made once, outside the timed loops
    }
    void Paint() {
        QPainter painter(&surface);
        view.PaintTo(painter, QRegion(QRect(QPoint(0, 0), view.viewport()->size())));
    }
    void Zoom(float zoom) {
        doc.ZoomFactor = zoom;
        doc.UpdateSelectionOutline();
        view.OnUpdate(kHintZoomChanged);
    }
};

// Made on first use and gone before the application object: the view is a widget, which must
// not outlive QApplication.
std::unique_ptr<Editor>& EditorHolder() {
    static std::unique_ptr<Editor> editor;
    return editor;
}

Editor& TheEditor() {
    if (!EditorHolder())
        EditorHolder() = std::make_unique<Editor>();
    return *EditorHolder();
}

void BM_FitRepaint(benchmark::State& state) {
    Editor& e = TheEditor();
    e.doc.FitZoomTo(e.view.ClientSize());
    e.view.OnUpdate(kHintZoomChanged);
    for (auto _ : state) e.Paint();
    state.counters["zoom"] = e.doc.ZoomFactor;
    state.counters["client_w"] = e.view.viewport()->width();
}
BENCHMARK(BM_FitRepaint)->Unit(benchmark::kMillisecond);

void BM_RasterDrawFit(benchmark::State& state) {
    Editor& e = TheEditor();
    const float zoom = std::min(float(kWindow.width()) / kWidth, float(kWindow.height()) / kHeight);
    for (auto _ : state) {
        QPainter painter(&e.surface);
        e.doc.m_workingImage->Draw(&painter, 0, 0, int(kWidth * zoom), int(kHeight * zoom));
    }
}
BENCHMARK(BM_RasterDrawFit)->Unit(benchmark::kMillisecond);

// Argument: log2 of the zoom, -4 (1/16) to 4 (16); the view is scrolled to the middle.
void BM_PaintAfterZoomStep(benchmark::State& state) {
    Editor& e = TheEditor();
    const float zoom = std::ldexp(1.0f, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        e.Zoom(zoom / 2);
        state.ResumeTiming();
        e.Zoom(zoom);
        e.view.ScrollTo(QPoint(int(kWidth * zoom) / 2, int(kHeight * zoom) / 2));
        e.Paint();
    }
    state.counters["display_MB"] = double(e.view.DisplayMemory()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PaintAfterZoomStep)->DenseRange(-4, 4)->Unit(benchmark::kMillisecond);

void BM_ScrollStepAtOne(benchmark::State& state) {
    Editor& e = TheEditor();
    e.Zoom(1.0f);
    int x = 0;
    for (auto _ : state) {
        x = (x + 16) % (kWidth - kWindow.width());
        e.view.ScrollTo(QPoint(x, 1000));
        e.Paint();
    }
}
BENCHMARK(BM_ScrollStepAtOne)->Unit(benchmark::kMillisecond);

void BM_FloatingDragMove(benchmark::State& state) {
    Editor& e = TheEditor();
    e.Zoom(1.0f);
    e.view.ScrollTo(QPoint(0, 0));
    e.doc.m_workingImage->SetSelection(QRegion(100, 100, 600, 400), CRaster::RGN_COPY);
    e.doc.UpdateSelectionOutline();
    e.view.PressAt(QPoint(300, 300), Qt::NoModifier);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const int dx = (step % 200) < 100 ? step % 100 : 100 - step % 100;
        e.view.MoveTo(QPoint(300 + dx, 300 + dx / 2), Qt::NoModifier, true);
        e.Paint();
    }
    e.view.ReleaseAt(QPoint(300, 300), Qt::NoModifier);
    e.doc.MergeFloatingSelection(true);
    e.doc.ClearUndoStack();
}
BENCHMARK(BM_FloatingDragMove)->Unit(benchmark::kMillisecond);

// Argument: 0 rectangle, 1 ellipse, 2 free form of 9998 points, 3 rotated rectangle; each
// made from a 2000 x 1500 box. 4 is the rectangle around the rotated one, the piece its lift
// has to hold: a shape is held against the rectangle of its own box.
QRegion Shape(int kind) {
    const QRect box(1000, 750, 2000, 1500);
    switch (kind) {
        case 1: return QRegion(box, QRegion::Ellipse);
        case 2: {
            QPolygon polygon;
            for (int i = 0; i < 9998; ++i) {
                const double a = 2 * M_PI * i / 9998;
                const double r = 0.8 + 0.2 * std::sin(12 * a);
                polygon << QPoint(int(2000 + 1000 * r * std::cos(a)), int(1500 + 750 * r * std::sin(a)));
            }
            return QRegion(polygon, Qt::OddEvenFill);
        }
        case 3: {
            QTransform turn;
            turn.translate(2000, 1500).rotate(30).translate(-2000, -1500);
            return QRegion(turn.map(QPolygon(box, true)), Qt::OddEvenFill);
        }
        case 4: return QRegion(Shape(3).boundingRect());
        default: return QRegion(box);
    }
}

void BM_LiftAndMerge(benchmark::State& state) {
    CRaster image(kWidth, kHeight, 24, kImageUnknown);
    image.FillBytes(0x80);
    const QRegion region = Shape(int(state.range(0)));
    for (auto _ : state) {
        image.SetSelection(region, CRaster::RGN_COPY);
        CRaster floating;
        floating.CopySelectionFrom(image);
        image.FillSelection(RGBQUAD{255, 255, 255, 0});
        image.PasteFloating(&floating);
    }
}
BENCHMARK(BM_LiftAndMerge)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_UndoPush(benchmark::State& state) {
    CQivImagerDoc doc;
    doc.m_workingImage = MakePhoto();
    for (int i = 0; i < 13; ++i) doc.PushUndoStep(UNDO_WORKING_IMAGE);  // the stack is full
    for (auto _ : state) doc.PushUndoStep(UNDO_WORKING_IMAGE);
}
BENCHMARK(BM_UndoPush)->Unit(benchmark::kMillisecond);

std::string PhotoPath() {
    static const std::string path = [] {
        const std::string file = bench::RunScratch().File("photo.jpg");
        std::unique_ptr<CRaster> photo = MakePhoto();
        photo->SaveImageFile(file, kImageJpeg);
        return file;
    }();
    return path;
}

void BM_OpenDialogPreview(benchmark::State& state) {
    const std::string path = PhotoPath();
    // djpeg -scale 1/8 inside this process: the library's own reduced decode of the same file.
    bench::CompareInterleaved(
        state, "vs_library",
        [&] {
            const QImage preview = DecodePreview(path, QSize(178, 190));
            benchmark::DoNotOptimize(preview.constBits());
        },
        [&] { return DecodeScaledJpeg(path, 8); }, "the library could not decode the photo");
}
BENCHMARK(BM_OpenDialogPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// A TIFF page of bench/BenchTiff.h opened in the editor until the fitted view is painted in its
// window, against a minimal viewer of the same file: at its open it makes a QImage of the page's
// size, has libtiff read the page as RGBA into it and paints it fitted, Qt's default (fast)
// scaling, into a surface of the window's size. Each side allocates what it opens with inside its
// timed part (neither reuses memory touched before); the editor's document and view are made
// before each open, untimed, as its window is. The two alternate which goes first, run by run
// ("vs_viewer": our median over the viewer's).
// What the editor's frame gives the document of a page being opened: its layers' updates go to
// the view, which makes the fitted level as the page is decoded. The decode runs in place.
class ViewOfTheOpen : public IDocumentViews {
public:
    explicit ViewOfTheOpen(imager::CQivImagerView& view) : m_view(view) {}
    void UpdateAllViews(int hint) override { m_view.OnUpdate(hint); }
    IRowsWatcher* OpeningRowsWatcher() override { return &m_view.StartOpeningLevel(); }
    SIZE ClientSize() override { return m_view.ClientSize(); }

private:
    imager::CQivImagerView& m_view;
};

void BM_TiffOpenToPainted(benchmark::State& state) {
    const bench::TiffLayout& layout = bench::TiffLayouts()[size_t(state.range(0))];
    state.SetLabel(layout.name);
    const std::string path = bench::WriteTiffLayout(layout);
    if (path.empty())
        return state.SkipWithError("the page could not be written");
    QImage surface(kWindow, QImage::Format_RGB32);
    surface.fill(Qt::gray);
    std::vector<double> ours, viewer;
    const auto openInEditor = [&]() -> bool {
        auto doc = std::make_unique<CQivImagerDoc>();
        auto view = std::make_unique<imager::CQivImagerView>(*doc);
        view->resize(kWindow + QSize(2, 2));
        view->show();
        ViewOfTheOpen views(*view);
        doc->SetViews(&views);
        bool opened = false;
        {
            bench::Lap lap(ours);
            opened = doc->OnOpenDocument(path);
            if (opened) {
                // As the frame does after an open: laid out again, the screen copies kept.
                view->OnUpdate(kHintLayersPlaced);
                QPainter painter(&surface);
                view->PaintTo(painter, QRegion(QRect(QPoint(0, 0), view->viewport()->size())));
            }
        }
        if (!opened)
            state.SkipWithError(doc->OpenFailure().c_str());
        doc->SetViews(nullptr);
        return opened;
    };
    // A viewer that kept its buffer from an earlier page, touched: no fresh memory at all, not
    // the goal's reference but beside it, to show what fresh memory costs on this machine.
    std::vector<double> reusing;
    const auto viewerPaint = [&](QImage& picture, uint32_t* raster) {
        if (picture.isNull() || !bench::LibraryRgbaInto(path, raster))
            return false;
        const QSize fitted = picture.size().scaled(kWindow, Qt::KeepAspectRatio);
        QPainter painter(&surface);
        painter.fillRect(surface.rect(), Qt::gray);
        painter.drawImage(QRect(QPoint(0, 0), fitted), picture);
        return true;
    };
    const auto openInViewer = [&]() -> bool {
        const std::vector<double> kept = bench::TimeRuns(1, [&] {
            QImage picture(reinterpret_cast<const uchar*>(bench::LibraryRaster()), int(bench::kTiffWidth),
                           int(bench::kTiffHeight), QImage::Format_RGBA8888);
            return viewerPaint(picture, bench::LibraryRaster());
        });
        if (!kept.empty())
            reusing.push_back(kept.front());
        const std::vector<double> one = bench::TimeRuns(1, [&] {
            // libtiff's bytes are red, green, blue, alpha in memory.
            QImage picture(int(bench::kTiffWidth), int(bench::kTiffHeight), QImage::Format_RGBA8888);
            return viewerPaint(picture, reinterpret_cast<uint32_t*>(picture.bits()));
        });
        if (one.empty())
            state.SkipWithError("libtiff could not read the page");
        else
            viewer.push_back(one.front());
        return !one.empty();
    };
    bool editorFirst = true;
    for (auto _ : state) {
        // The benchmark's own clock is not the figure: both sides time themselves.
        state.PauseTiming();
        const bool done = editorFirst ? openInEditor() && openInViewer() : openInViewer() && openInEditor();
        editorFirst = !editorFirst;
        state.ResumeTiming();
        if (!done)
            break;
    }
    bench::SetComparison(state, "vs_viewer", ours, viewer);
    if (!ours.empty() && !reusing.empty())
        state.counters["vs_viewer_reusing_ms"] = bench::Median(reusing) * 1e3;
    std::filesystem::remove(path);
}
BENCHMARK(BM_TiffOpenToPainted)
    ->DenseRange(0, int(bench::TiffLayouts().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int status = bench::Main(argc, argv);
    EditorHolder().reset();
    return status;
}
