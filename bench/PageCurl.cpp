// One page-turn frame at the album view's usual size: a 1008-wide view (a 994 × 701 page,
// captured one row taller at the top and the bottom) turning with the strong effect's swing,
// light band and shadow, at the start, middle and end of a turn.
//
// MNEMORA_BENCH_PNG=folder writes the frames of a whole turn there as PNGs and exits, for a
// look at them: MNEMORA_BENCH_FLIP names the flip parameter file (defaults without),
// MNEMORA_BENCH_PAGE and MNEMORA_BENCH_UNDER the turning page and the page under it (pictures
// of any size, scaled to the page; synthetic ones without), MNEMORA_BENCH_BACKWARD=1 turns
// backward.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "albumview/FlipParameters.h"
#include "albumview/PageTurnRenderer.h"

namespace {

constexpr int kClientWidth = 1008;
constexpr int kPageWidth = 994;
constexpr int kPageHeight = 701 + 2;
constexpr int kSwing = 60;
constexpr int kPageLeft = 7;
constexpr int kPageTop = 80;

// Colour gradients with fine texture, so that averaging columns never meets one flat colour.
QImage SyntheticPage(int hue) {
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    uint32_t noise = 12345u + static_cast<uint32_t>(hue);
    for (int y = 0; y < kPageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < kPageWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 28) - 8;
            row[x] =
                qRgb((x * 255 / kPageWidth + hue + grain) & 255, (y * 255 / kPageHeight) & 255,
                     (128 + static_cast<int>(100 * std::sin(x * 0.01 + y * 0.02)) + grain) & 255);
        }
    }
    return page;
}

QImage PageFrom(const char* variable, int hue) {
    const char* path = std::getenv(variable);
    QImage image = path ? QImage(QString::fromLocal8Bit(path)) : QImage();
    if (image.isNull())
        return SyntheticPage(hue);
    return image.scaled(kPageWidth, kPageHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The view as drawn before the turn: a dark backdrop with the page showing.
QImage ScreenShowing(const QImage& page) {
    QImage screen(kClientWidth, kPageTop + kPageHeight + kSwing + 40, QImage::Format_RGB32);
    screen.fill(qRgb(40, 40, 48));
    QPainter painter(&screen);
    painter.drawImage(kPageLeft, kPageTop, page);
    return screen;
}

RECT AreaOfTurn(int swing) {
    return RECT{kPageLeft, kPageTop - swing, kPageLeft + kPageWidth,
                kPageTop + kPageHeight + swing};
}

RECT TurningPage(int fold) {
    return RECT{kPageLeft, kPageTop, kPageLeft + kPageWidth - fold, kPageTop + kPageHeight};
}

void BM_PageCurlFrame(benchmark::State& state) {
    const QImage page = SyntheticPage(0);
    const QImage under = SyntheticPage(90);
    const QImage screen = ScreenShowing(page);
    CPageTurnRenderer renderer;
    if (!renderer.Begin(screen, AreaOfTurn(kSwing), &page, kSwing, &under,
                        QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing))) {
        state.SkipWithError("Begin failed");
        return;
    }
    FlipParameters strong;
    strong.shadowWidth = 18;
    strong.shadowPower = 95;
    strong.shadowTop = strong.shadowBottom = kSwing + 2;
    strong.lightArc = 14;
    strong.lightLeft = 90;
    strong.lightRight = 290;
    strong.lightPower = 72;
    ApplyFlipParameters(renderer, strong, true);
    const int fold = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(renderer.DrawFrame(TurningPage(fold)));
}
BENCHMARK(BM_PageCurlFrame)
    ->Arg(36)
    ->Arg(483)
    ->Arg(930)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

bool WriteTurn(const std::string& folder) {
    const char* flip = std::getenv("MNEMORA_BENCH_FLIP");
    const FlipParameters p = ReadFlipParameters(flip ? flip : "", kClientWidth);
    const bool backward = std::getenv("MNEMORA_BENCH_BACKWARD") != nullptr;
    const QImage oldPage = PageFrom("MNEMORA_BENCH_PAGE", 0);
    const QImage newPage = PageFrom("MNEMORA_BENCH_UNDER", 90);
    // Forward the old page turns away over the new one; backward the new one turns in over it.
    const QImage screen = ScreenShowing(oldPage);
    CPageTurnRenderer renderer;
    const bool begun =
        backward ? renderer.Begin(screen, AreaOfTurn(p.swing), &newPage, p.swing)
                 : renderer.Begin(screen, AreaOfTurn(p.swing), &oldPage, p.swing, &newPage,
                                  QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, p.swing));
    if (!begun)
        return false;
    ApplyFlipParameters(renderer, p, true);
    for (int i = 0; i < p.total; ++i) {
        const QImage* frame = renderer.DrawFrame(TurningPage(p.folds[static_cast<size_t>(i)]));
        char name[32];
        std::snprintf(name, sizeof name, "/frame%02d.png", i);
        if (!frame || !frame->save(QString::fromStdString(folder + name)))
            return false;
    }
    const QImage* last =
        renderer.Finish(backward ? TurnDirection::Backward : TurnDirection::Forward);
    return last && last->save(QString::fromStdString(folder + "/last.png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* folder = std::getenv("MNEMORA_BENCH_PNG"))
        return WriteTurn(folder) ? 0 : 1;
    return bench::Main(argc, argv);
}
