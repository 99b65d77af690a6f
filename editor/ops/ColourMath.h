#pragma once
// Colour arithmetic shared by the hue, saturation and red-eye effects.

#include "editor/image/Raster.h"

// The colour with its hue turned by `hueShift` (a full turn is 256) and its saturation scaled
// by `saturationFactor` (limited to 0..255, then truncated), through the HSL conversion. The
// fourth byte is kept.
RGBQUAD ShiftHueScaleSaturation(RGBQUAD colour, BYTE hueShift, double saturationFactor);
