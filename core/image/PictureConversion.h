#pragma once
// The picture pipeline between files and packed DIBs: BMP and JPEG files as DIBs, a JPEG made
// smaller, a BMP resized, a DIB saved as JPEG. Every call keeps its state to itself and runs on
// the caller's thread (UI or worker); messages meant for the user go to the sink.
//
// Every writer builds its output beside the target and renames it into place, so FALSE always
// means the target was not (re)written and no partial file is left under its name.

#include "core/image/PackedDib.h"
#include "core/image/RgbRows.h"
#include "platform/wintypes.h"

#include <string>
#include <vector>

class IMessageSink;

// A BMP file as a packed DIB. A file that does not open answers null silently; one that is no
// BMP we can read reports "Insufficient Memory! The bmp image cannot be loaded!".
PackedDib LoadBmpFile(const std::string& path, IMessageSink& sink);

// A JPEG photo or album page file as a 24-bit packed DIB; null when the path is no file or the
// picture cannot be decoded.
PackedDib ReadJpegToDib(const std::string& path, IMessageSink& sink);
// The same decoded no larger than needed to cover minWidth × minHeight (ReadJpegToRgbCovering);
// a side of 0 decodes the whole picture.
PackedDib ReadJpegToDibCovering(const std::string& path, UINT minWidth, UINT minHeight, IMessageSink& sink);

// A JPEG of the source at width × height and the given quality. With `fit` the picture keeps
// its proportions inside the box, and one that already fits is copied byte for byte (failing
// when the destination exists). TRUE only when the destination was written.
BOOL ConvertToJpeg(const std::string& source, const std::string& destination, int width, int height,
                   BOOL fit, int quality, IMessageSink& sink);

// The BMP scaled to exactly width × height (smoothly with `halftone`) and saved as a 24-bit BMP.
BOOL ResizeBmpFile(const std::string& source, const std::string& destination, int width, int height,
                   BOOL halftone, IMessageSink& sink);

// The DIB as a JPEG of quality 100; takes the DIB over. TRUE only when the file was written;
// otherwise "Write Error" is reported.
BOOL SaveDibAsJpeg(const std::string& path, PackedDib dib, IMessageSink& sink);

// `rows` zero-filled rows of `length` bytes; empty when memory is short (never ends the process).
std::vector<RgbBuffer> AllocRowTable(UINT rows, UINT length);
