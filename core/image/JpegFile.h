#pragma once
// The only road between JPEG files and pixels: photos and album page files (a JPEG whose first
// three bytes read "X9K") to RGB buffers, whole, reduced or as fast thumbnails; RGB buffers to
// JPEG files; lossless rotation.
//
// Every reader turns the picture upright by its EXIF orientation, as the editor shows it: sizes
// and boxes are those of the upright picture.
//
// Every call keeps its state to itself (library objects, file, recovery point), so these run on
// the UI thread and on workers at once. Failures meant for the user go to the sink; a library
// error ends the one call, never the process.

#include "core/image/RgbRows.h"
#include "platform/wintypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class IMessageSink;

// Full picture as an RGB buffer (red, green, blue; rows top-down; unpadded). Width and height
// are set to 0 first, then to the picture's size. Null when the file is missing, empty, no JPEG
// or page file, or cannot be decoded.
RgbBuffer ReadJpegToRgb(const std::string& path, UINT& width, UINT& height, IMessageSink& sink);

// As ReadJpegToRgb, reduced by the library's DCT scaling (1/2, 1/4 or 1/8: the largest power of
// two not above the ratio of picture to box) when the picture is at least twice the box. A box
// side of 0 turns the reduction off. Width and height give the decoded size.
RgbBuffer ReadJpegToRgbScaled(const std::string& path, UINT& width, UINT& height, UINT boxWidth,
                              UINT boxHeight, IMessageSink& sink);

// As ReadJpegToRgbScaled, from the bytes of a file held in memory (an archive's entry).
RgbBuffer ReadJpegBytesToRgbScaled(std::string_view bytes, UINT& width, UINT& height, UINT boxWidth,
                                   UINT boxHeight, IMessageSink& sink);

// As ReadJpegToRgb, decoded by the library's DCT scaling at the smallest of its scales (1/8,
// 2/8, ... 8/8) whose picture is still at least minWidth × minHeight and whose sides come out
// whole, with the library's full-quality settings: for a picture about to be scaled down to
// that size it gives the same look for a fraction of the work. The whole picture when no
// smaller scale fits.
RgbBuffer ReadJpegToRgbCovering(const std::string& path, UINT& width, UINT& height, UINT minWidth,
                                UINT minHeight, IMessageSink& sink);

// Reduced like ReadJpegToRgbScaled with the library's fastest settings, delivered as the pixel
// part of a 24-bit bottom-up DIB: blue, green, red, rows padded to a multiple of 4 bytes.
RgbBuffer ReadJpegThumbnailRgb(const std::string& path, UINT& width, UINT& height, UINT boxWidth,
                               UINT boxHeight, IMessageSink& sink);

// TRUE with the header's size (sides exchanged when the EXIF orientation turns the picture a
// quarter); FALSE (width and height untouched) for a missing, empty or
// unreadable file and for a file that is no JPEG.
BOOL ReadJpegSize(const std::string& path, UINT& width, UINT& height, IMessageSink& sink);

// Writes the RGB buffer as a JPEG of the given quality (0-100), in colour or as one grey
// component. The file is written beside the target and renamed into place: FALSE leaves no
// partial file and any old file whole.
BOOL WriteRgbToJpeg(const std::string& path, const uint8_t* rgb, UINT width, UINT height, BOOL color,
                    int quality, IMessageSink& sink);

// Turns the JPEG (or page file) by 90, 180 or 270 degrees clockwise without re-compressing it,
// keeping its EXIF, comment and other segments; any other angle copies the picture unturned.
// The turn starts from the picture as shown: the stored EXIF orientation is applied with it and
// the copy says orientation 1, so every viewer shows what the user saw turned.
// Source and destination may be one path. FALSE when the source is no readable JPEG or the
// destination was not written (then no partial file is left).
BOOL RotateJpegLossless(const std::string& source, int angle, const std::string& destination);

// Takes a turned file's bytes in order; false stops the turn (the writer keeps why).
using JpegByteWriter = std::function<bool(const void* bytes, size_t length)>;

// The same turn handed to `write` a piece at a time as it is made, for a writer of its own (a
// photo keeps its description after the picture). False when the source is no readable JPEG, too
// large to turn, failed to read (an I/O error; a file merely cut short turns as every viewer shows
// it, grey below the cut), or the writer refused: what was written then is no picture.
bool WriteTurnedJpeg(const std::string& source, int angle, const JpegByteWriter& write);

// The "X9K" that opens an album page file in place of a JPEG's start-of-image marker.
constexpr char kPageFileSignature[] = "X9K";
