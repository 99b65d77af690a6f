#pragma once
// What a decoder tells of the rows it finishes, so that a reduced copy of a large picture can be
// made band by band on the decoder's threads while each band's rows are still in the cache,
// instead of in a second pass over the whole picture after it.

#include <cstdint>

class CRaster;

class IRowsWatcher {
public:
    virtual ~IRowsWatcher() = default;
    // The picture is made: its size, depth and palette are final, its rows not yet written.
    // Called once, before any rows are ready, on the decoding thread.
    virtual void RowsStarting(const CRaster& picture) = 0;
    // Rows [begin, end) of `picture` hold their final pixels. Called from the decoder's threads
    // at once, for ranges that never overlap.
    virtual void RowsReady(const CRaster& picture, int32_t begin, int32_t end) = 0;
};
