// The repair filter behind Repair, Remove Wrinkles and Text Effect: the picture is split into
// three channel images of a colour space, each is smoothed along its edges (a curvature flow),
// and the channels are combined again.
#include <cmath>

#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"
#include "editor/ops/PixelLoops.h"
#include "editor/ops/Resample.h"

namespace {

using Conversion = RGBQUAD (*)(RGBQUAD);

// The identity conversion: the RGB split, and any colour space number that ConversionsFor does not
// know, pass colours through it, so the channel images hold the red, green and blue bytes
// themselves.
RGBQUAD Unchanged(RGBQUAD colour) {
    return colour;
}

// Splits the picture into up to three 8-bit gray images holding the converted red, green and
// blue bytes.
bool SplitChannels(const CRaster& image, CRaster* first, CRaster* second, CRaster* third,
                   Conversion convert) {
    // Fails on an empty picture, or when there is no target to fill.
    if (image.IsEmpty() || (!first && !second && !third))
        return false;
    const int32_t width = image.Width(), height = image.Height();
    CRaster channels[3];
    // Every channel is built as a full-size 8-bit gray image before any target is touched. A
    // failed buffer returns early and leaves all targets unchanged.
    for (CRaster& channel : channels) {
        channel.CopyInfoBlock(image);
        if (!channel.CreateBuffer(width, height, 8, kImageUnknown))
            return false;
        channel.MakeGrayPalette();
    }
    // Each band writes only its own rows of the three channels. `convert` is called from several
    // threads at once.
    ParallelBands(height, width, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            uint8_t* out[3] = {channels[0].Row(y), channels[1].Row(y), channels[2].Row(y)};
            for (int32_t x = 0; x < width; ++x) {
                const RGBQUAD c = convert(image.ReadPixel(x, y));
                // The converted red byte goes to the first channel, green to the second and blue
                // to the third. CombineChannels packs them back in the same order.
                out[0][x] = c.rgbRed;
                out[1][x] = c.rgbGreen;
                out[2][x] = c.rgbBlue;
            }
        }
    });
    CRaster* targets[3] = {first, second, third};
    // Null targets are skipped, and their channel image is dropped with `channels`.
    for (int i = 0; i < 3; ++i) {
        if (targets[i])
            targets[i]->TakeOver(channels[i]);
    }
    return true;
}

// The conversions to and from a colour space; RGB for any other number.
struct SpaceConversions {
    Conversion to, back;
};

SpaceConversions ConversionsFor(int colourSpace) {
    // Each case pairs a forward conversion with its inverse. Repair splits with `to` and
    // CombineChannels rebuilds with `back` of the same number.
    switch (colourSpace) {
        case CRaster::kSpaceHsl:
            return {CRaster::RgbToHsl, CRaster::HslToRgb};
        case CRaster::kSpaceYuv:
            return {CRaster::RgbToYuv, CRaster::YuvToRgb};
        case CRaster::kSpaceYiq:
            return {CRaster::RgbToYiq, CRaster::YiqToRgb};
        case CRaster::kSpaceXyz:
            return {CRaster::RgbToXyz, CRaster::XyzToRgb};
        default:
            return {Unchanged, Unchanged};
    }
}

// The channel image at the size of the first one: itself, or a resampled copy kept in `spare`.
const CRaster* AtSize(const CRaster* channel, const CRaster& first, CRaster& spare) {
    // A null channel stays null, so a missing alpha passes through. A channel of the right size is
    // used as it is.
    if (!channel || (channel->Width() == first.Width() && channel->Height() == first.Height())) {
        return channel;
    }
    // Otherwise it is resampled by nearest sample into `spare`, and the result lives only as long
    // as `spare`.
    if (!ResampleInto(*channel, first.Width(), first.Height(), spare, ResampleFilter::kNearest)) {
        return nullptr;
    }
    return &spare;
}

}  // namespace

bool CRaster::SplitRgbChannels(CRaster* first, CRaster* second, CRaster* third) const {
    return SplitChannels(*this, first, second, third, Unchanged);
}
bool CRaster::SplitYuvChannels(CRaster* first, CRaster* second, CRaster* third) const {
    return SplitChannels(*this, first, second, third, RgbToYuv);
}
bool CRaster::SplitYiqChannels(CRaster* first, CRaster* second, CRaster* third) const {
    return SplitChannels(*this, first, second, third, RgbToYiq);
}
bool CRaster::SplitXyzChannels(CRaster* first, CRaster* second, CRaster* third) const {
    return SplitChannels(*this, first, second, third, RgbToXyz);
}
bool CRaster::SplitHslChannels(CRaster* first, CRaster* second, CRaster* third) const {
    return SplitChannels(*this, first, second, third, RgbToHsl);
}

bool CRaster::CombineChannels(const CRaster* first, const CRaster* second, const CRaster* third,
                              const CRaster* alpha, int colourSpace) {
    // The first channel sets the size of the result, so it must not be empty.
    if (!first || !second || !third || first->IsEmpty())
        return false;
    CRaster spares[3];
    second = AtSize(second, *first, spares[0]);
    third = AtSize(third, *first, spares[1]);
    alpha = AtSize(alpha, *first, spares[2]);
    // Only the colour channels are required. An alpha that fails to resample comes back null, and
    // the picture is built without alpha.
    if (!second || !third)
        return false;
    const int32_t width = first->Width(), height = first->Height();
    if (!CreateBuffer(width, height, 24, kImageUnknown))
        return false;
    if (alpha && !CreateAlpha())
        return false;
    const Conversion back = ConversionsFor(colourSpace).back;
    ParallelBands(height, width, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            if (begin == 0)
                SetProgress(100 * y / height);
            uint8_t* out = Row(y);
            for (int32_t x = 0; x < width; ++x) {
                // The first channel is packed into rgbRed and the third into rgbBlue, the reverse
                // of SplitChannels' order. Each gray image's index byte is the channel value.
                const RGBQUAD packed{third->ReadPixelIndex(x, y), second->ReadPixelIndex(x, y),
                                     first->ReadPixelIndex(x, y), 0};
                StoreColour(out + size_t(x) * 3, back(packed));
                if (alpha)
                    SetAlphaAt(x, y, alpha->ReadPixelIndex(x, y));
            }
        }
    });
    return true;
}

bool CRaster::SmoothChannel(CRaster* channel, float radius) {
    if (!channel || channel->IsEmpty())
        return false;
    const int32_t width = channel->Width(), height = channel->Height();
    // A channel under 3x3 has no inner pixel, so it is left as it is and counts as success.
    if (width < 3 || height < 3)
        return true;
    CRaster smoothed(*channel, true, false);
    if (smoothed.IsEmpty())
        return false;
    const double r = radius;
    const CRaster& before = *channel;
    // Only the height-2 inner rows are banded, so band row i is picture row i+1. The outer ring of
    // `smoothed` is never written.
    ParallelBands(height - 2, width, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin + 1; y < end + 1; ++y) {
            const uint8_t* up = before.Row(y - 1);
            const uint8_t* mid = before.Row(y);
            const uint8_t* down = before.Row(y + 1);
            uint8_t* out = smoothed.Row(y);
            for (int32_t x = 1; x < width - 1; ++x) {
                // Central differences give the derivatives. For example, a pixel of 0 with every
                // neighbour at 100 has ix=iy=ixy=0 and ixx=iyy=200, so num=400 and den=1. With
                // radius 0.5 the pixel becomes 200. Flat areas have num=0 and do not change.
                const double p = mid[x];
                const double ix = (mid[x + 1] - mid[x - 1]) / 2.0;
                const double iy = (down[x] - up[x]) / 2.0;
                const double ixx = mid[x + 1] - 2 * p + mid[x - 1];
                const double iyy = down[x] - 2 * p + up[x];
                const double ixy = (down[x + 1] + up[x - 1] - down[x - 1] - up[x + 1]) / 4.0;
                const double num = (1 + iy * iy) * ixx - ix * iy * ixy + (1 + ix * ix) * iyy;
                const double den = 1 + ix * ix + iy * iy;
                out[x] = BYTE(std::trunc(std::clamp(p + r * num / den, 0.0, 255.0)));
            }
        }
    });
    // Every value is read from the unchanged channel, so the result goes to a copy that replaces
    // the channel only at the end.
    channel->TakeOver(smoothed);
    return true;
}

bool CRaster::Repair(float radius, int iterations, int colourSpace) {
    if (!m_dib)
        return false;
    // Saved here and restored after CombineChannels rebuilds the buffer, so the repaired picture
    // keeps its selection and shape.
    const std::optional<QRegion> selection = m_selection;
    const std::optional<QRegion> shape = m_shape;
    CRaster channels[3];
    const bool split = SplitChannels(*this, &channels[0], &channels[1], &channels[2],
                                     ConversionsFor(colourSpace).to);
    if (!split)
        return false;
    for (int pass = 0; pass < iterations; ++pass) {
        // Cancelling is checked only between passes. The channels smoothed so far are still
        // combined back into the picture.
        if (IsCancelled())
            break;
        for (CRaster& channel : channels) SmoothChannel(&channel, radius);
    }
    CRaster alpha;
    // The alpha is carried through as a gray image. Without one, or if AlphaToImage fails, the
    // picture is rebuilt without alpha.
    const bool hasAlpha = m_alpha && AlphaToImage(&alpha);
    if (!CombineChannels(&channels[0], &channels[1], &channels[2], hasAlpha ? &alpha : nullptr,
                         colourSpace)) {
        return false;
    }
    m_selection = selection;
    m_shape = shape;
    return true;
}
