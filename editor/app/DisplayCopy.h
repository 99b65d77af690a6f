#pragma once
// CDisplayCopy: what the view keeps of one layer for the screen: the levels its draws have
// asked for (level k halves the picture k times), each made once from the layer's rows when
// first asked, and every paint scales only the part of one that lands inside the painter's clip. Converting and rescaling the
// whole picture on every paint would cost a full pass over it per frame and, at large zooms,
// memory far beyond the window's size.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/WindowSurfaceWarmUp.h"
#include "editor/app/ScreenLevel.h"

class CRaster;
class QPainter;

class CDisplayCopy {
public:
    // A layer of this many pixels or more is large: a level made from its rows is a pass over
    // the picture longer than a frame, made by helpers the maker waits for.
    static constexpr int64_t kLargeLayerPixels = int64_t{1} << 20;
    static bool IsLarge(const CRaster& layer);

    // The level a draw at `zoom` samples (the others left empty, made when a draw asks), made
    // where the caller likes (the effect runner makes it on its worker, off the window's thread).
    static std::vector<QImage> MakeLevels(const CRaster& layer, double zoom);

    // The copy no longer shows the layer; the next draw makes its level again.
    void Invalidate() { m_source = nullptr; }
    // Drops the levels when the copy is not of `layer`.
    void Refresh(const CRaster& layer);
    // Takes levels made by MakeLevels as the copy of `layer` as it is now.
    void Adopt(const CRaster& layer, std::vector<QImage> levels);
    // Whether the copy shows `layer` (its pixels as they were converted).
    bool Shows(const CRaster& layer) const { return m_source == &layer; }
    // `layer` replaced the one the copy shows and looks the same on the screen: the copy stays.
    void Carry(const CRaster& layer);
    // Draws the layer stretched onto `target` (painter coordinates), only where `visible` (also
    // painter coordinates) lets it show. Zooms below 1 sample a halved copy smoothly; zooms
    // of 1 and above show each pixel as a block.
    void Draw(QPainter& painter, const CRaster& layer, const QRectF& target, const QRect& visible);
    // The halving a draw at `zoom` samples, for a picture of `width` x `height`.
    static int LevelFor(double zoom, int width, int height);
    // A level a draw would have to make by a pass over a large picture: from the layer's rows
    // (`from` -1), or by halving the larger level `from` at hand (`source`), large itself.
    struct LargeLevel {
        int index = 0;
        int from = -1;
        QImage source;
    };
    // The large level a draw of `layer` `drawnWidth` pixels wide would make; nothing when the
    // level is at hand or cheap to make.
    std::optional<LargeLevel> LargeLevelToMake(const CRaster& layer, int drawnWidth);
    // Makes that level, on whichever thread: it reads only the layer and the source given.
    static QImage MakeLevel(const CRaster& layer, const LargeLevel& level);
    // Takes `level`, made elsewhere (on a worker), as level `index` of `layer` when the copy
    // still shows the layer as it was when it was asked for.
    void Provide(const CRaster& layer, int index, QImage level);
    // While on, a draw whose level is not at hand shows the nearest level that is, scaled, or
    // draws nothing, instead of making its own: the level is being made on a worker.
    void SetStandIn(bool on) { m_standIn = on; }
    bool StandIn() const { return m_standIn; }
    // Whether a draw of `layer` at `zoom` finds the level it samples made for the layer's pixels
    // as they are, so that it converts no more than the part it shows; for tests and benchmarks.
    bool ReadyFor(const CRaster& layer, double zoom) const;
    // Makes the memory a draw at 1:1 or closer converts the part shown in, `size` pixels (the
    // view's), and has a worker map its pages: the first such draw, often long after, would
    // otherwise take the page faults of a window's worth of fresh memory on the window's thread.
    void ReservePart(QSize size);
    // The memory of the part a draw at 1:1 converts; for tests.
    const QImage& PartBuffer() const { return m_partBuffer; }
    // Bytes held, for the benchmarks.
    size_t MemoryBytes() const;

private:
    // Whether the level `index` is at hand.
    bool Made(int index) const;
    // The level `index` of the layer shown, made when first asked.
    const QImage& Level(int index);
    // The made level nearest to `index`, larger ones first; null when none is made.
    const QImage* NearestMade(int index) const;

    const CRaster* m_source = nullptr;
    const void* m_sourcePixels = nullptr;
    std::vector<QImage> m_levels;
    QImage m_partBuffer;  // the part a close zoom converts at each paint
    std::unique_ptr<CPageWarmUp> m_partWarmUp;  // of m_partBuffer: after it, gone before it
    bool m_standIn = false;
};
