#pragma once
// Where a picture of width × height goes in a rectangle: shrunk to fit (never enlarged) with
// its proportions kept. Page photos are centred; previews keep the rectangle's top-left corner.

#include "platform/wintypes.h"

RECT FitPictureCentred(const RECT& rect, UINT width, UINT height);
RECT FitPictureAtCorner(const RECT& rect, UINT width, UINT height);
// Centred as well, but a picture smaller than the rectangle is enlarged until it touches it.
RECT FitPictureFilling(const RECT& rect, UINT width, UINT height);
