#pragma once
// Resampling a picture to a new size. Nearest sample keeps or drops whole rows and columns and
// keeps palette indices; smooth weighs the neighbouring samples (true-colour pictures; palette
// pictures fall back to nearest sample). Regions are scaled with the pixels, and so is the
// alpha channel.

#include <QRect>
#include <cstdint>

#include "editor/image/Raster.h"

enum class ResampleFilter { kNearest, kSmooth };

// Scales the image to width x height; the result replaces it, or goes to `destination` (the
// image then stays as it is). False when a size is 0 or below or the new image cannot be made.
bool ResampleImage(CRaster& image, int32_t width, int32_t height, CRaster* destination = nullptr,
                   ResampleFilter filter = ResampleFilter::kNearest);

// The part `box` of a true-colour picture without alpha, shrunk to width x height by averaging
// the pixels each target pixel covers, into `result`, with the regions moved and scaled alike.
// One pass over the box: quick enough to make a screen-sized copy of a photo at once. False
// (nothing made) for other pictures, a box outside the picture or a target larger than it.
bool ReduceInto(const CRaster& source, const QRect& box, int32_t width, int32_t height,
                CRaster& result);

// The scaled picture (with its regions) into `result`; the source is not changed.
bool ResampleInto(const CRaster& source, int32_t width, int32_t height, CRaster& result,
                  ResampleFilter filter);
