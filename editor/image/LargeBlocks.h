#pragma once
// Memory for photo-sized blocks. A fresh block of tens of megabytes costs a page fault per 4 KB
// page when it is first written, which on a busy machine takes longer than the work done on it
// (copying a 4000 x 3000 photo took over a second, almost all of it faults). Large blocks come
// from platform/PictureMemory.h: huge pages, and the pages of the last picture freed.

#include <QImage>
#include <cstddef>

// A QImage whose pixels live in such a block when it is large.
QImage LargeImage(int width, int height, QImage::Format format);
