#pragma once
// The fixed-size thumbnails of the organizer's file list: a box-sized picture, black, with the
// photo scaled to fit and centred and a 1-pixel white frame along the box edge.

#include "platform/wintypes.h"

#include <QImage>

#include <string>

class IMessageSink;

// TRUE with the thumbnail in `bitmap`; FALSE when the JPEG or page file cannot be decoded. A
// large photo is decoded already reduced (1/2, 1/4, 1/8), so this costs little beyond the
// decoding itself.
BOOL MakeJpegThumbnail(const std::string& path, int boxWidth, int boxHeight, QImage& bitmap,
                       IMessageSink& sink);

// FALSE when the file does not open as TIFF; otherwise TRUE, with the thumbnail in `bitmap` when
// the TIFF has a size above 0 and its pixels could be read (else `bitmap` is left null).
BOOL MakeTiffThumbnail(const std::string& path, int boxWidth, int boxHeight, QImage& bitmap);
