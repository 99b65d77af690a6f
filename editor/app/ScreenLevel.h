#pragma once
// One level of a layer's screen copy made straight from the layer's rows: level 0 is the
// picture in the colours the screen takes, level k the mean of each 2^k x 2^k block of it. A
// fitted view of a large photo needs only a small level, so the first paint reads the rows once
// and writes a sixteenth of the bytes a full-size copy would take.

#include <QImage>

#include <atomic>
#include <cstdint>

class CRaster;

// The picture in the colours the screen takes; a transparent colour becomes see-through.
QImage ScreenPixels(const CRaster& layer);

// The part `area` (picture pixels, clipped to the picture) of ScreenPixels(layer), made
// without the rest: what a view at 1:1 or closer shows of a large picture. With `buffer`, made
// in its memory when it is large enough (else in a new one it keeps): a paint's part of the
// window's size would otherwise cost fresh pages at every paint. The answer then shares the
// buffer's memory and lives no longer than the buffer's next use.
QImage ScreenPart(const CRaster& layer, const QRect& area, QImage* buffer = nullptr);

// The level `level` of the screen copy of `layer` (0: ScreenPixels); each pixel the rounded
// mean of its block, a see-through pixel counting as nothing. `withHelpers` shares the rows
// among helper threads, which the caller then waits for.
QImage ScreenLevel(const CRaster& layer, int level, bool withHelpers = true);

// A level (1 or more) made a band of its rows at a time, on whichever thread has the layer's
// rows at hand: the decoder's, as it finishes them, or the workers of ScreenLevel.
class CLevelRows {
public:
    // The empty level of `layer`: its size, format and way of summing. A null Image() when
    // there is no memory for it. `evenGreys` false leaves out the way of a grey page.
    CLevelRows(const CRaster& layer, int level, bool evenGreys = true);
    CLevelRows(const CLevelRows&) = delete;
    CLevelRows& operator=(const CLevelRows&) = delete;

    // Makes rows [begin, end) of the level from `layer` (the one it was begun for, or one with
    // its pixels); threads may make rows apart at once. False once any row held an index past
    // the even greys the level was begun for: the level is then to be made without them.
    bool Make(const CRaster& layer, int32_t begin, int32_t end);
    int Level() const { return m_level; }
    const QImage& Image() const { return m_image; }
    QImage Take() {
        m_pixels = nullptr;
        return std::move(m_image);
    }

private:
    enum class Way { Greys, Palette, Straight, Colours };
    void MakeGreys(const CRaster& layer, int32_t begin, int32_t end);
    void MakePalette(const CRaster& layer, int32_t begin, int32_t end);
    void MakeColours(const CRaster& layer, int32_t begin, int32_t end);
    uint8_t* LevelRow(int32_t y) const { return m_pixels + size_t(y) * size_t(m_image.bytesPerLine()); }

    int m_level;
    Way m_way = Way::Colours;
    bool m_keyed = false;
    int m_greyFirst = 0, m_greyStep = 0, m_greyCount = 0;
    std::atomic<bool> m_outside{false};
    QImage m_image;
    uint8_t* m_pixels = nullptr;
};
