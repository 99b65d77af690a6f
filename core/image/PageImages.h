#pragma once
// Finished pictures for the album outputs, made from files: the page image (a photo fitted into
// the photo area of a background bitmap, cut to the page, saved as JPEG) and the wallpaper (a
// photo as a 24-bit BMP, optionally grey). Every call keeps its state to itself; the output jobs
// call these on worker threads.

#include "core/image/PackedDib.h"
#include "platform/wintypes.h"

#include <QRect>
#include <QRgb>

#include <string>

class IMessageSink;

// The photo area of a page background, in background pixels: 728 × 546 at (170, 39), the same
// rectangle the page hand-over to the image editor uses.
constexpr QRect kPagePhotoArea(170, 39, 728, 546);
// Columns of the composed picture that are not part of the page image.
constexpr int kPageCropColumns = 90;
constexpr QRgb kPageEdgeColor = 0xFF666666;

// Where a photo of width × height is drawn in the photo area: reduced to fit (never enlarged)
// and centred.
QRect FitPhotoIntoPageArea(int width, int height);

// The background with the photo (JPEG or page file) fitted into its photo area, written as a
// JPEG of the background's size (quality 100). TRUE when written.
BOOL ComposePageImage(const std::string& output, const std::string& photo, const std::string& background,
                      IMessageSink& sink);

// The JPEG less its left 90 columns, with a grey 0x666666 column along its new left edge,
// written as JPEG. TRUE only when the destination was written.
BOOL CropPageImage(const std::string& source, const std::string& destination, IMessageSink& sink);

// The page image of a photo (JPEG, page file or TIFF) on a background, as a JPEG. TRUE when
// written.
BOOL RenderPageJpeg(const std::string& background, const std::string& photo, const std::string& output,
                    IMessageSink& sink);

// The picture (JPEG, page file or TIFF) as a 24-bit BMP, in grey with `grey`. TRUE when written.
BOOL MakeWallpaperBmp(const std::string& source, const std::string& destination, BOOL grey,
                      IMessageSink& sink);

// A photo as a 24-bit DIB: a TIFF read straight through libtiff (no JPEG in between), anything
// else as JPEG or page file. Null when it cannot be read.
PackedDib ReadPictureToDib(const std::string& path, IMessageSink& sink);
// The same for a picture shown in a box of boxWidth × boxHeight: decoded no larger than needed
// to cover the box (the JPEG library's scaling, TIFF rows reduced as they are read), so a large
// picture never lies whole in memory.
PackedDib ReadPictureToDibForBox(const std::string& path, UINT boxWidth, UINT boxHeight, IMessageSink& sink);

// Makes the pixels of a 24-bit DIB grey in place: (30 red + 59 green + 11 blue) / 100.
void ConvertDibToGrey(PackedDib& dib);
