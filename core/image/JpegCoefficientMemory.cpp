/*
 * Keeps the library's whole-picture coefficient arrays in blocks of picture memory. Serve swaps in
 * static request, realize and access methods, which find this object through client_data. Request
 * only records an array's size, and Realize, after the library's own realize, gives every waiting
 * array its rows from one fresh block. Make records an array and realizes it at once for a writer.
 * Arrays and blocks live until the object is destroyed, and the bytes counted as used only grow.
 */
#include "core/image/JpegCoefficientMemory.h"

#include "platform/PictureMemory.h"

#include <jerror.h>

#include <cstring>
#include <new>

// One array: its size, whether the library asked for it zeroed, and row pointers into a Block once
// realized. The handle given to the library is a pointer to this.
struct CJpegCoefficientMemory::Array {
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rowCount = 0;
    bool preZero = false;
    std::vector<JBLOCKROW> rows;  // empty until realized

    // Counted in 64 bits so a large picture cannot wrap: 500 blocks a row by 375 rows of 128-byte
    // blocks is 24,000,000 bytes.
    uint64_t Bytes() const { return uint64_t{blocksPerRow} * rowCount * sizeof(JBLOCK); }
};

struct CJpegCoefficientMemory::Block {
    // Freed through platform::PictureBlockRelease when the object is destroyed.
    std::unique_ptr<void, platform::PictureBlockRelease> memory;
};

CJpegCoefficientMemory::CJpegCoefficientMemory() = default;
CJpegCoefficientMemory::~CJpegCoefficientMemory() = default;

void CJpegCoefficientMemory::Serve(j_common_ptr cinfo) {
    cinfo->client_data = this;
    jpeg_memory_mgr* mem = cinfo->mem;
    // If Serve runs twice on one library object, Realize must not be stored as the library's
    // method, or Realize would call itself.
    if (mem->realize_virt_arrays != Realize) {
        m_libraryRealize = mem->realize_virt_arrays;
        mem->realize_virt_arrays = Realize;
    }
    mem->request_virt_barray = Request;
    mem->access_virt_barray = Access;
}

bool CJpegCoefficientMemory::RealizeWaiting() {
    uint64_t bytes = 0;
    for (const auto& array : m_arrays)
        if (array->rows.empty()) bytes += array->Bytes();
    if (bytes == 0) return true;
    // Checked in two steps so that budget minus used cannot wrap. With a budget of 100 MB, 60 MB
    // used and 50 MB waiting, 50 > 40 fails.
    if (m_used > m_budget || bytes > m_budget - m_used) return false;
    // Everything here is the callers' to free: no exception may cross the library's frames.
    try {
        auto block = std::make_unique<Block>();
        block->memory.reset(platform::AcquirePictureBlock(static_cast<size_t>(bytes)));
        // A failed acquire leaves every waiting array unrealized and m_used unchanged.
        if (!block->memory) return false;
        auto* next = static_cast<JBLOCK*>(block->memory.get());
        // Waiting arrays are carved from the block in their order in m_arrays, and each row starts
        // blocksPerRow blocks past the one before.
        for (const auto& array : m_arrays) {
            if (!array->rows.empty()) continue;
            array->rows.resize(array->rowCount);
            // Only arrays the library asked to pre-zero are cleared; the others keep whatever the
            // block held.
            if (array->preZero) std::memset(next, 0, static_cast<size_t>(array->Bytes()));
            for (JBLOCKROW& row : array->rows) {
                row = next;
                next += array->blocksPerRow;
            }
        }
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_used += bytes;
    return true;
}

jvirt_barray_ptr CJpegCoefficientMemory::Make(JDIMENSION blocksPerRow, JDIMENSION rows) {
    try {
        m_arrays.push_back(std::make_unique<Array>(Array{blocksPerRow, rows, false, {}}));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // This also realizes any array still waiting from the library. On failure only the new array
    // is dropped, and the others stay waiting.
    if (!RealizeWaiting()) {
        m_arrays.pop_back();
        return nullptr;
    }
    // The handle is the Array itself, which Rows and Access cast back.
    return reinterpret_cast<jvirt_barray_ptr>(m_arrays.back().get());
}

JBLOCKARRAY CJpegCoefficientMemory::Rows(jvirt_barray_ptr array) {
    return reinterpret_cast<Array*>(array)->rows.data();
}

// The pool and max-access arguments are ignored: the array is only sized here and gets its memory
// later in Realize.
jvirt_barray_ptr CJpegCoefficientMemory::Request(j_common_ptr cinfo, int, boolean preZero, JDIMENSION blocksPerRow,
                                                 JDIMENSION rows, JDIMENSION) {
    auto* self = static_cast<CJpegCoefficientMemory*>(cinfo->client_data);
    bool kept = true;
    try {
        self->m_arrays.push_back(std::make_unique<Array>(Array{blocksPerRow, rows, preZero != FALSE, {}}));
    } catch (const std::bad_alloc&) {
        kept = false;
    }
    // Outside the handler: the library's error exit does not return.
    if (!kept) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
    return reinterpret_cast<jvirt_barray_ptr>(self->m_arrays.back().get());
}

void CJpegCoefficientMemory::Realize(j_common_ptr cinfo) {
    auto* self = static_cast<CJpegCoefficientMemory*>(cinfo->client_data);
    // The library's own realize runs first, for the arrays it keeps itself.
    if (self->m_libraryRealize) self->m_libraryRealize(cinfo);
    if (!self->RealizeWaiting()) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 2);
}

JBLOCKARRAY CJpegCoefficientMemory::Access(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION firstRow,
                                           JDIMENSION rowCount, boolean) {
    auto* array = reinterpret_cast<Array*>(handle);
    // The range is checked without wrapping. firstRow 10 with rowCount 5 on a 12-row array fails,
    // because 5 > 2. An array not yet realized fails too.
    if (array->rows.empty() || firstRow > array->rowCount || rowCount > array->rowCount - firstRow)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    return array->rows.data() + firstRow;
}
