// Every editor effect on a 4000 x 3000 photo-sized picture, and in the same run:
//  - BM_VsMagick/<row>: our effect beside ImageMagick's nearest equivalent on the same picture,
//    with the same threads, the same filter (nearest or triangle) and a policy file that lifts
//    Debian's memory cap for the run, so nothing spills to disk. Both sides include making their
//    working copy of the pixels: ours copies the picture and runs the effect; ImageMagick's time
//    is the `convert` run on the picture's pixel cache file less the time of a `convert` that
//    reads nothing. Each row reports the median of its runs on both sides and their ratio.
//  - BM_SliderToPreview, BM_FirstPreview, BM_FullResult: an effect dialog at work on the photo
//    in a window at fit zoom: from the slider's release to the preview painted (the first step
//    on the photo selected, which also lifts the selection, or on the whole unselected photo),
//    and from OK to the whole photo changed, with the longest stall of the window's thread
//    meanwhile (for the first step: until the lifted selection is in place).
//  - BM_PhotoBorderStep: a Photo Border slider step and OK on a placed photo of that size.
// MNEMORA_BENCH_THREADS (default 4) caps the threads on both sides; MNEMORA_BENCH_PPM=path writes
// the test picture there (binary PPM) and exits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "editor/app/EffectCommands.h"
#include "editor/app/EffectDialogs.h"
#include "editor/ops/EffectRandom.h"
#include "editor/app/EffectRunner.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/image/ParallelRows.h"
#include "editor/app/PhotoBorderDlg.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "editor/image/Raster.h"
#include "editor/ops/Resample.h"

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// Smooth colour gradients with fine texture, so that no effect meets one flat colour.
void FillSource(CRaster& image) {
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            row[3 * x] = BYTE(std::clamp(x * 255 / kWidth + grain, 0, 255));
            row[3 * x + 1] = BYTE(std::clamp(y * 255 / kHeight + grain, 0, 255));
            row[3 * x + 2] =
                BYTE(std::clamp(int(128 + 100 * std::sin(x * 0.003 + y * 0.002)) + grain, 0, 255));
        }
    }
}

const CRaster& Source() {
    static CRaster source(kWidth, kHeight, 24, kImageJpeg);
    static const bool filled = (FillSource(source), true);
    (void)filled;
    return source;
}

template <typename Effect>
void OnCopy(benchmark::State& state, Effect effect) {
    for (auto _ : state) {
        state.PauseTiming();
        auto image = std::make_unique<CRaster>(Source(), true, false);
        state.ResumeTiming();
        effect(*image);
        benchmark::DoNotOptimize(image->Bits());
        state.PauseTiming();
        image.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

#define EFFECT_BENCHMARK(name, body)             \
    void BM_##name(benchmark::State& state) {    \
        OnCopy(state, [](CRaster & image) body); \
    }                                            \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime()

const int32_t kEmboss[9] = {-1, -1, 0, -1, 1, 1, 0, 1, 1};
const int32_t kAverage[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

EFFECT_BENCHMARK(ToGrayScale, { image.ToGrayScale(); });
EFFECT_BENCHMARK(Negate, { image.Negate(); });
EFFECT_BENCHMARK(AdjustBrightnessContrast, { image.AdjustBrightnessContrast(10, 20); });
EFFECT_BENCHMARK(ShiftRgb, { image.ShiftRgb(10, -5, 20); });
EFFECT_BENCHMARK(ApplyGamma, { image.ApplyGamma(2.0f); });
EFFECT_BENCHMARK(Solarize, { image.Solarize(128); });
EFFECT_BENCHMARK(ShiftHueSaturation, { image.ShiftHueSaturation(20, 50); });
EFFECT_BENCHMARK(ApplyKernelEmboss, { image.ApplyKernel(kEmboss, 3, 0, 0); });
EFFECT_BENCHMARK(ApplyKernelAverage, { image.ApplyKernel(kAverage, 3, 9, 0); });
EFFECT_BENCHMARK(AddNoise, {
    SeedEffectRandom(1);
    image.AddNoise(40, 7);
});
EFFECT_BENCHMARK(RemoveRedEye, { image.RemoveRedEye(60); });
EFFECT_BENCHMARK(MixWith, {
    static CRaster second(800, 600, 24, 0);
    image.MixWith(&second, 128);
});
EFFECT_BENCHMARK(Repair, { image.Repair(0.2f, 2, 0); });
EFFECT_BENCHMARK(RepairHsl, { image.Repair(0.2f, 2, CRaster::kSpaceHsl); });
EFFECT_BENCHMARK(Rotate30, { image.Rotate(30.0f); });
EFFECT_BENCHMARK(Rotate90, { image.Rotate(90.0f); });
EFFECT_BENCHMARK(RotateSelection30, {
    image.SetSelection(QRegion(500, 500, 3000, 2000, QRegion::Ellipse), CRaster::RGN_COPY);
    image.RotateSelection(30.0f);
});
EFFECT_BENCHMARK(TurnClockwise, { image.TurnClockwise(); });
EFFECT_BENCHMARK(FlipVertical, { image.FlipVertical(); });
EFFECT_BENCHMARK(MirrorHorizontal, { image.MirrorHorizontal(); });
EFFECT_BENCHMARK(ResampleNearestHalf, { ResampleImage(image, kWidth / 2, kHeight / 2); });
EFFECT_BENCHMARK(ResampleNearestDouble, { ResampleImage(image, kWidth * 2, kHeight * 2); });
EFFECT_BENCHMARK(ResampleSmoothHalf, {
    ResampleImage(image, kWidth / 2, kHeight / 2, nullptr, ResampleFilter::kSmooth);
});
EFFECT_BENCHMARK(ResampleSmoothDouble, {
    ResampleImage(image, kWidth * 2, kHeight * 2, nullptr, ResampleFilter::kSmooth);
});
EFFECT_BENCHMARK(MergeInnerImage, {
    image.PlacePhoto(std::make_unique<CRaster>(Source(), true, false));
    image.InnerImage()->SetBorder(8, RGB(255, 255, 255));
    image.MergeInnerImage();
});
EFFECT_BENCHMARK(DrawOwnSize, {
    static QImage surface(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&surface);
    image.Draw(&painter, 0, 0, -1, -1);
});
EFFECT_BENCHMARK(DrawHalfSize, {
    static QImage surface(kWidth / 2, kHeight / 2, QImage::Format_RGB32);
    QPainter painter(&surface);
    image.Draw(&painter, 0, 0, kWidth / 2, kHeight / 2);
});
EFFECT_BENCHMARK(PackedDibRoundTrip, {
    const PackedDib block = image.CopyToGlobal();
    image.CreateFromGlobal(block.Data(), block.Size());
});
EFFECT_BENCHMARK(BitmapRoundTrip, {
    const QImage bitmap = image.MakeBitmap();
    image.CreateFromBitmap(&bitmap);
});

bool WritePpm(const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::string line(size_t(kWidth) * 3, '\0');
    for (int32_t y = 0; y < kHeight; ++y) {
        const uint8_t* row = Source().Row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            line[size_t(3 * x)] = char(row[3 * x + 2]);
            line[size_t(3 * x + 1)] = char(row[3 * x + 1]);
            line[size_t(3 * x + 2)] = char(row[3 * x]);
        }
        std::fwrite(line.data(), 1, line.size(), file);
    }
    return std::fclose(file) == 0;
}


// --- ImageMagick beside ours ---

int g_threads = 4;

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The picture as ImageMagick's pixel cache file, and a policy that lets ImageMagick keep a
// picture twice this size in memory, in a private folder removed at the end of the run.
class MagickSide {
public:
    static MagickSide& Get() {
        static MagickSide side;
        return side;
    }
    bool Ready() const { return m_ready; }
    // Milliseconds of `convert source.mpc <options> null:`, less a run that reads nothing.
    double EffectMs(const QStringList& options) {
        return std::max(0.0, RunMs(QStringList{m_dir.filePath("source.mpc")} + options) - m_startMs);
    }

private:
    MagickSide() {
        if (!m_dir.isValid())
            return;
        const std::string ppm = m_dir.filePath("source.ppm").toStdString();
        if (!WritePpm(ppm.c_str()))
            return;
        QFile policy(m_dir.filePath("policy.xml"));
        if (!policy.open(QIODevice::WriteOnly))
            return;
        policy.write(
            "<policymap>\n"
            "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
            "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
            "  <policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
            "</policymap>\n");
        policy.close();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("MAGICK_CONFIGURE_PATH", m_dir.path());
        m_env.insert("MAGICK_THREAD_LIMIT", QString::number(g_threads));
        if (Run({QString::fromStdString(ppm), m_dir.filePath("source.mpc")}) != 0)
            return;
        QFile::remove(QString::fromStdString(ppm));
        std::vector<double> start;
        for (int i = 0; i < 5; ++i) start.push_back(RunMs({"-size", "1x1", "xc:white"}));
        m_startMs = Median(start);
        m_ready = true;
    }
    int Run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start("convert", arguments);
        if (!process.waitForFinished(600000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    double RunMs(QStringList arguments) {
        arguments << "null:";
        QElapsedTimer clock;
        clock.start();
        Run(arguments);
        return double(clock.nsecsElapsed()) / 1e6;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    double m_startMs = 0;
    bool m_ready = false;
};

struct MagickRow {
    const char* name;
    const char* ours;    // what our side does
    const char* magick;  // ImageMagick's options
    void (*effect)(CRaster&);
};

const int32_t kSmoothing[9] = {0, 1, 0, 1, 4, 1, 0, 1, 0};

const MagickRow kMagickRows[] = {
    {"rotate30_nearest", "Rotate(30), nearest pixel",
     "-filter point -interpolate nearest-neighbor -virtual-pixel white +distort SRT 30",
     [](CRaster& i) { i.Rotate(30.0f); }},
    {"rotate90", "Rotate(90)", "-rotate 90", [](CRaster& i) { i.Rotate(90.0f); }},
    {"resize_half_triangle", "ResampleImage smooth (triangle) 50%", "-filter Triangle -resize 50%",
     [](CRaster& i) { ResampleImage(i, kWidth / 2, kHeight / 2, nullptr, ResampleFilter::kSmooth); }},
    {"resize_double_triangle", "ResampleImage smooth (triangle) 200%", "-filter Triangle -resize 200%",
     [](CRaster& i) { ResampleImage(i, kWidth * 2, kHeight * 2, nullptr, ResampleFilter::kSmooth); }},
    {"resize_half_nearest", "ResampleImage nearest 50%", "-sample 50%",
     [](CRaster& i) { ResampleImage(i, kWidth / 2, kHeight / 2); }},
    {"resize_double_nearest", "ResampleImage nearest 200%", "-sample 200%",
     [](CRaster& i) { ResampleImage(i, kWidth * 2, kHeight * 2); }},
    {"kernel3x3", "ApplyKernel 3x3 emboss", "-define convolve:scale=1 -convolve -1,-1,0,-1,1,1,0,1,1",
     [](CRaster& i) { i.ApplyKernel(kEmboss, 3, 0, 0); }},
    {"repair", "Repair(0.25, 2 passes, RGB): two 3x3 passes per channel",
     "-define convolve:scale=! -convolve 0,1,0,1,4,1,0,1,0 -convolve 0,1,0,1,4,1,0,1,0",
     [](CRaster& i) { i.Repair(0.25f, 2, 0); }},
    {"hue_saturation", "ShiftHueSaturation(20, 50)", "-modulate 100,150,114",
     [](CRaster& i) { i.ShiftHueSaturation(20, 50); }},
    {"brightness_contrast", "AdjustBrightnessContrast(10, 20)", "-brightness-contrast 10x20",
     [](CRaster& i) { i.AdjustBrightnessContrast(10, 20); }},
    {"gamma", "ApplyGamma(2.0)", "-gamma 2.0", [](CRaster& i) { i.ApplyGamma(2.0f); }},
    {"negate", "Negate", "-negate", [](CRaster& i) { i.Negate(); }},
    {"solarize", "Solarize(128)", "-solarize 50%", [](CRaster& i) { i.Solarize(128); }},
    {"gray", "ToGrayScale", "-colorspace Gray", [](CRaster& i) { i.ToGrayScale(); }},
    {"noise", "AddNoise(40, RGB)", "-attenuate 0.3 +noise Uniform", [](CRaster& i) {
         SeedEffectRandom(1);
         i.AddNoise(40, 7);
     }},
    {"flip", "FlipVertical", "-flip", [](CRaster& i) { i.FlipVertical(); }},
    {"mirror", "MirrorHorizontal", "-flop", [](CRaster& i) { i.MirrorHorizontal(); }},
};

void BM_VsMagick(benchmark::State& state) {
    const MagickRow& row = kMagickRows[state.range(0)];
    MagickSide& magick = MagickSide::Get();
    if (!magick.Ready()) {
        state.SkipWithError("ImageMagick's convert is not available");
        return;
    }
    const QStringList options = QString(row.magick).split(' ', Qt::SkipEmptyParts);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto image = std::make_unique<CRaster>(Source(), true, false);
        row.effect(*image);
        benchmark::DoNotOptimize(image->Bits());
        const double mine = double(clock.nsecsElapsed()) / 1e6;
        image.reset();
        ours.push_back(mine);
        state.SetIterationTime(mine / 1000.0);
        theirs.push_back(magick.EffectMs(options));
    }
    const double a = Median(ours), b = Median(theirs);
    state.counters["ours_ms"] = a;
    state.counters["magick_ms"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.SetLabel(std::string(row.name) + ": ours " + row.ours + " (with the pixel copy) | convert " +
                   row.magick + " (with reading its pixel cache); " + std::to_string(g_threads) +
                   " threads each");
}
BENCHMARK(BM_VsMagick)
    ->DenseRange(0, int(std::size(kMagickRows)) - 1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- the effect dialogs at work ---

// A document window at fit zoom on the photo, as the user sees it.
struct EditorWindow {
    CQivImagerDoc doc;
    imager::CQivImagerView view{doc};
    EditorWindow() {
        doc.m_workingImage = std::make_unique<CRaster>(Source(), true, false);
        view.resize(1000, 750);
        view.show();
        doc.ZoomFactor = 0.25f;
        view.OnUpdate(kHintLayersChanged);
        // The window has shown the photo before the user opens a dialog: its first paint,
        // which converts the photo for the screen, is not the dialog's.
        QElapsedTimer clock;
        clock.start();
        while (!(view.windowHandle() && view.windowHandle()->isExposed()) && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        view.viewport()->repaint();
    }
    std::unique_ptr<imager::CEffectDlg> Open(int command) {
        imager::PrepareEffect(command, doc);
        std::unique_ptr<QDialog> dialog = imager::MakeEffectDialog(command, doc, view, nullptr);
        return std::unique_ptr<imager::CEffectDlg>(static_cast<imager::CEffectDlg*>(dialog.release()));
    }
};

// Longest time the window's thread went without handling its events, while it is watched.
class StallWatch {
public:
    StallWatch() {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void Start() {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double Stop() {
        m_timer.stop();
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, now - m_last);
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

// One user step of the slider, until its preview is painted.
double StepToPaint(EditorWindow& window, imager::CEffectDlg& dialog, QSlider* slider, int value) {
    QElapsedTimer clock;
    clock.start();
    slider->setValue(value);  // a click or key step: the release of a drag computes the same way
    dialog.Runner().WaitIdle();
    window.view.viewport()->repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct DialogCase {
    const char* name;
    int command;
    int choice;  // for the dialogs with a choice: the one taken first, -1 for none
    int first, second;
    bool wholeLayer = false;  // no selection: the effect works on the whole picture
};

const DialogCase kColourCases[] = {
    {"brightness", ID_BRIGHTNESS, -1, 40, -40},  {"contrast", ID_CONTRAST, -1, 30, -30},
    {"gamma", ID_GAMMA, -1, 150, 60},            {"saturation", ID_ADJUST_SATURATION, -1, 40, -40},
    {"hue", ID_ADJUST_HUE, -1, 60, 120},          {"solarize", ID_SOLARIZE, -1, 128, 200},
    {"adjust_rgb", ID_ADJUST_RGB, -1, 40, -40},
};

void BM_SliderToPreview(benchmark::State& state) {
    const DialogCase& c = kColourCases[state.range(0)];
    EditorWindow window;
    auto dialog = window.Open(c.command);
    QSlider* slider = dialog->Slider(1034);
    StepToPaint(window, *dialog, slider, c.second);  // the first step makes the preview copy
    StallWatch watch;
    watch.Start();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        state.SetIterationTime(StepToPaint(window, *dialog, slider, flip ? c.first : c.second) / 1000.0);
    }
    state.counters["gui_stall_ms"] = watch.Stop();
    state.SetLabel(c.name);
    dialog->reject();
}
BENCHMARK(BM_SliderToPreview)
    ->DenseRange(0, int(std::size(kColourCases)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const DialogCase kHeavyCases[] = {
    {"repair_rgb", ID_REPAIR, 1, 60, 25},
    {"repair_rgb_unselected", ID_REPAIR, 1, 60, 25, true},
    {"rotate", ID_ROTATE, -1, 30, -30},
    {"brightness", ID_BRIGHTNESS, -1, 40, -40},
};

// The dialog's first step on the whole photo, selected, until its preview is painted. The step
// also lifts the selection, which may come after the preview: that is waited for separately.
void FirstStep(EditorWindow& window, imager::CEffectDlg& dialog, const DialogCase& c) {
    bool shown = false;
    QEventLoop loop;
    const QMetaObject::Connection connection =
        QObject::connect(&dialog.Runner(), &CEffectRunner::PreviewShown, [&] {
            shown = true;
            loop.quit();
        });
    if (auto* choice = dynamic_cast<imager::CChoiceEffectDlg*>(&dialog))
        choice->Choose(c.choice);  // a colour space: computed at once
    else
        dialog.Slider(1034)->setValue(c.first);
    if (!shown)
        loop.exec();
    QObject::disconnect(connection);
    window.view.viewport()->repaint();
}

std::unique_ptr<imager::CEffectDlg> OpenOnWholePhoto(EditorWindow& window, const DialogCase& c) {
    if (!c.wholeLayer)
        window.doc.m_workingImage->SetSelection(QRegion(0, 0, kWidth, kHeight), CRaster::RGN_COPY);
    return window.Open(c.command);
}

void BM_FirstPreview(benchmark::State& state) {
    const DialogCase& c = kHeavyCases[state.range(0)];
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditorWindow window;
        auto dialog = OpenOnWholePhoto(window, c);
        StallWatch watch;
        watch.Start();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        FirstStep(window, *dialog, c);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        dialog->Runner().WaitIdle();  // the lift placed, while the window is still watched
        stall = std::max(stall, watch.Stop());
        dialog->reject();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["gui_stall_ms"] = stall;
    state.SetLabel(std::string(c.name) + (c.wholeLayer ? ", no selection" : ", selection lifted"));
}
BENCHMARK(BM_FirstPreview)
    ->DenseRange(0, int(std::size(kHeavyCases)) - 1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// OK: the whole photo computed by the worker and put in place with its undo step.
void BM_FullResult(benchmark::State& state) {
    const DialogCase& c = kHeavyCases[state.range(0)];
    double stall = 0;
    std::vector<double> ours;
    for (auto _ : state) {
        state.PauseTiming();
        EditorWindow window;
        auto dialog = OpenOnWholePhoto(window, c);
        FirstStep(window, *dialog, c);
        dialog->Runner().WaitIdle();
        StallWatch watch;
        watch.Start();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        dialog->Runner().Commit();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        ours.push_back(ms);
        stall = std::max(stall, watch.Stop());
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["gui_stall_ms"] = stall;
    state.counters["ours_ms"] = Median(ours);
    // The same operation by ImageMagick with the same threads (its rows above describe it).
    const char* row = c.command == ID_REPAIR ? "repair" : (c.command == ID_ROTATE ? "rotate30_nearest" : "brightness_contrast");
    MagickSide& magick = MagickSide::Get();
    if (magick.Ready()) {
        for (const MagickRow& r : kMagickRows) {
            if (std::string(r.name) != row)
                continue;
            std::vector<double> theirs;
            for (int i = 0; i < 3; ++i)
                theirs.push_back(magick.EffectMs(QString(r.magick).split(' ', Qt::SkipEmptyParts)));
            state.counters["magick_ms"] = Median(theirs);
            state.counters["ratio"] = Median(ours) / std::max(Median(theirs), 1e-3);
        }
    }
    state.SetLabel(std::string(c.name) + " on the whole photo, beside convert " + row);
}
BENCHMARK(BM_FullResult)
    ->DenseRange(0, int(std::size(kHeavyCases)) - 1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Photo Border on a photo as large as the page, placed on it: a slider step until painted
// (the border changes on the window's thread, so the step is also its stall), and OK until
// painted.
void BM_PhotoBorderStep(benchmark::State& state) {
    EditorWindow window;
    window.doc.AddPhoto(std::make_unique<CRaster>(Source(), true, false));
    window.view.OnUpdate(kHintLayersChanged);
    window.view.viewport()->repaint();  // both layers shown once before the dialog opens
    std::vector<double> oks;
    int width = 0;
    for (auto _ : state) {
        state.PauseTiming();
        imager::CPhotoBorderDlg dialog(window.doc, window.view, nullptr);
        // A user takes a moment to reach the slider; the dialog copies the photo for undo
        // meanwhile (a step sooner than that waits for the copy).
        QElapsedTimer reach;
        reach.start();
        while (reach.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        width = width % 200 + 20;
        dialog.Slider()->setValue(width);
        window.view.viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        clock.restart();
        dialog.accept();
        window.view.viewport()->repaint();
        oks.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    state.counters["ok_ms"] = Median(oks);
    state.SetLabel("slider step to painted; ok_ms: OK to painted");
}
BENCHMARK(BM_PhotoBorderStep)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("MNEMORA_BENCH_PPM"))
        return WritePpm(path) ? 0 : 1;
    if (const char* threads = std::getenv("MNEMORA_BENCH_THREADS"))
        g_threads = std::max(1, std::atoi(threads));
    SetEffectThreadLimit(g_threads);
    // Every output format works: the rows bring different counters.
    return bench::MainOffscreen(argc, argv);
}
