#pragma once
// The whole-picture coefficient arrays of a lossless turn, kept by us instead of the library's
// memory manager. A turn holds every block of the picture twice (tens of megabytes each for a
// camera photo); the library takes them from the heap in small pages, and faulting those in and
// zeroing them cost a third of the turn. Here each side's arrays come in one block of
// platform/PictureMemory (huge pages, and the block a turn just gave back serves the next turn).
//
// The library reaches the arrays only through its memory manager's methods, which an object
// given to Serve() gets from here; client_data points at this object meanwhile.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cstdint>
#include <memory>
#include <vector>

class CJpegCoefficientMemory {
public:
    CJpegCoefficientMemory();
    ~CJpegCoefficientMemory();
    // The arrays may take `budget` bytes together (none until it is set); asking for more fails
    // the library call (JERR_OUT_OF_MEMORY) or answers null.
    void Limit(uint64_t budget) { m_budget = budget; }
    CJpegCoefficientMemory(const CJpegCoefficientMemory&) = delete;
    CJpegCoefficientMemory& operator=(const CJpegCoefficientMemory&) = delete;

    // The object's block arrays (those it asks for, and those handed to it) are this memory's
    // from now on, for as long as both live.
    void Serve(j_common_ptr cinfo);

    // A realized array of `rows` rows of `blocksPerRow` blocks, contents unspecified, for a
    // writer's jpeg_write_coefficients; null beyond the budget or when memory is short.
    jvirt_barray_ptr Make(JDIMENSION blocksPerRow, JDIMENSION rows);

    // The rows of an array of this memory, for the caller's own reading and writing.
    static JBLOCKARRAY Rows(jvirt_barray_ptr array);

private:
    struct Array;
    struct Block;

    // Gives memory to every array asked for and not yet realized; false beyond the budget or
    // when memory is short.
    bool RealizeWaiting();

    static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr cinfo);
    static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION firstRow, JDIMENSION rowCount,
                              boolean writable);

    uint64_t m_budget = 0;
    uint64_t m_used = 0;
    std::vector<std::unique_ptr<Array>> m_arrays;
    std::vector<std::unique_ptr<Block>> m_blocks;
    // The library's own method, still called for the sample arrays it keeps itself.
    void (*m_libraryRealize)(j_common_ptr) = nullptr;
};
