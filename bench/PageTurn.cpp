// A whole page turn of the album view, the way a user sees it: the view's next-page command with
// the shipped flip parameter files, at the largest album window (1008 x 701, which is also the
// usual one on a large screen) and at the default 800 x 572.
//
// BM_WholeTurn runs turns through the engine with the view shown, timer and painting included,
// and reports what a user sees: the slowest frame (max_frame_ms), timed on the user-interface
// thread from the timer's step to the frame repainted on the view and the corner below it,
// including any wait for a frame whose drawing ahead had not finished, with that thread's
// processor time beside it (max_frame_cpu_ms: a frame far slower than its processor time was
// kept waiting by a busy machine); a 60 Hz display leaves 16.7 ms a frame, and a frame must take
// under half of that (8 ms). It also reports the turn from its first frame (the command's
// building of the new page and the first frame's drawing come before it) to its end, beside the
// time its flip file asks for (frames times the frame period) and the deviation in percent,
// which must stay within 5.
//
// BM_TurnFrames draws every frame of one turn with the renderer alone, on the calling thread and
// its helpers, and reports the mean and the slowest drawing (mean_frame_ms, max_frame_ms), with
// the processor time of every thread of the process for the slowest (max_frame_cpu_ms): the
// work the engine does on its drawing thread while the frame before is on show.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/ScratchFolder.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "albumview/FlipParameters.h"
#include "albumview/PageGeometry.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/PageTurnPlan.h"
#include "albumview/PageTurnRenderer.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "data/DataSet.h"

namespace {

// The shipped flip file of the effect and speed, forward, written to the scratch folder.
std::string FlipFile(int effect, int speed) {
    datagen::DataSet set;
    datagen::AddFlipFiles(set);
    const std::string entry = "flip/qiv" + std::to_string(effect) + std::to_string(speed) + "1.ini";
    const std::string path = bench::RunScratch().Path() + "/qiv" + std::to_string(effect) +
                             std::to_string(speed) + "1.ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(set.skin[entry].data(), 1, set.skin[entry].size(), file);
        std::fclose(file);
    }
    return path;
}

// A textured photo, so the averaging of columns never meets one flat colour.
std::string Photo(const char* name, int hue) {
    const int w = 1024, h = 768;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / w + hue);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.01 + y * 0.02));
        }
    const std::string path = bench::RunScratch().Path() + "/" + name;
    CSilentSink sink;
    WriteRgbToJpeg(path, rgb.data(), w, h, TRUE, 90, sink);
    return path;
}

class Album : public IAlbumPageSource {
public:
    std::vector<std::string> pages{Photo("a.jpg", 0), Photo("b.jpg", 90), Photo("c.jpg", 180)};
    int PageCount() const override { return static_cast<int>(pages.size()); }
    std::string PagePath(int index) const override { return pages.at(static_cast<size_t>(index)); }
    int StartPage() const override { return 0; }
    std::string CoverPageFile(int) override { return {}; }
    std::string InsideTheme() const override { return "Special Plain"; }
    PackedDib LoadInsidePageImage() override { return {}; }
    COLORREF InsideThemeColor() const override { return RGB(240, 236, 228); }
    PackedDib LoadHeaderImage() override { return {}; }
    const PackedDib* FrameSkin() const override { return nullptr; }
    int SkinLeft() const override { return 0; }
};

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Arguments: client width, client height, effect, speed.
void Sizes(benchmark::internal::Benchmark* b) {
    for (const auto& size : {std::pair{1008, 701}, std::pair{800, 572}})
        for (const auto& flip : {std::pair{1, 1}, std::pair{2, 2}, std::pair{0, 0}})
            b->Args({size.first, size.second, flip.first, flip.second});
}

void BM_TurnFrames(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const FlipParameters p = ReadFlipParameters(
        FlipFile(static_cast<int>(state.range(2)), static_cast<int>(state.range(3))), width);
    const RECT pageRect = ComputePageGeometry(width, height).page;
    const TurnAreas areas = MakeTurnAreas(pageRect, p.swing);
    QImage screen(width, height, QImage::Format_RGB32);
    screen.fill(qRgb(40, 40, 48));
    QImage page(areas.animated.Width(), areas.animated.Height(), QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    // Each iteration is one turn as the engine runs it: Begin captures, the frames are drawn,
    // and the buffers stay for the next turn, as the engine keeps them while the album is open.
    // The first iteration's Begin makes them, so the slowest frame includes an album's first turn.
    CPageTurnRenderer renderer;
    double slowest = 0, slowestCpu = 0, sum = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (!renderer.Begin(screen, areas.captured, &page, p.swing, &screen,
                            ToQRect(areas.animated), QPoint(0, p.swing))) {
            state.SkipWithError("Begin failed");
            break;
        }
        ApplyFlipParameters(renderer, p, true);
        for (int i = 0; i < p.total; ++i) {
            QElapsedTimer clock;
            const double cpuStart = ProcessCpuMs();
            clock.start();
            benchmark::DoNotOptimize(renderer.DrawFrame(
                TurningPageRect(areas.animated, p.folds[static_cast<size_t>(i)])));
            const double ms = clock.nsecsElapsed() / 1e6;
            if (ms > slowest) {
                slowest = ms;
                slowestCpu = ProcessCpuMs() - cpuStart;
            }
            sum += ms;
            ++frames;
        }
        renderer.Finish(TurnDirection::Forward);
    }
    state.counters["max_frame_cpu_ms"] = slowestCpu;
    state.counters["frames"] = p.total;
    state.counters["mean_frame_ms"] = frames ? sum / static_cast<double>(frames) : 0;
    state.counters["max_frame_ms"] = slowest;
}
BENCHMARK(BM_TurnFrames)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeTurn(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::string flip =
        FlipFile(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    const FlipParameters p = ReadFlipParameters(flip, width);
    CZELDoc document;
    CSilentSink sink;
    CZELView view(document, std::make_unique<Album>(), sink);
    view.resize(width, height);
    document.AddView(&view);
    view.OnActivateView(true);
    // Shown, so that every frame's repaint paints as it does for a user.
    view.show();
    QCoreApplication::processEvents();
    CPageTurnEngine engine(view, [&](TurnDirection) { return PageTurnFiles{flip, ""}; });
    double total = 0, slowest = 0, slowestCpu = 0;
    int turns = 0;
    for (auto _ : state) {
        engine.OnNextPage();
        while (engine.IsTurning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // From the turn's first frame to its end: the command builds the new page before it.
        total += engine.LastTurnNs() / 1e6;
        ++turns;
        if (engine.SlowestFrameNs() / 1e6 > slowest) {
            slowest = engine.SlowestFrameNs() / 1e6;
            slowestCpu = engine.SlowestFrameCpuNs() / 1e6;
        }
        state.PauseTiming();
        view.OnCommand(ID_FIRST_PAGE);  // back to photo 0 without a turn
        view.ShowNextPage();
        state.ResumeTiming();
    }
    const double requested = static_cast<double>(p.total) * p.sleep;
    const double turn = turns ? total / turns : 0;
    state.counters["max_frame_ms"] = slowest;
    state.counters["max_frame_cpu_ms"] = slowestCpu;
    state.counters["requested_ms"] = requested;
    state.counters["turn_ms"] = turn;
    state.counters["deviation_pct"] = requested > 0 ? 100.0 * (turn - requested) / requested : 0;
}
BENCHMARK(BM_WholeTurn)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::MainOffscreen(argc, argv);
}
