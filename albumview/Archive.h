#pragma once
// A byte archive for the page objects: little-endian values written one after the other, or
// read back in the same order. Loading from a short archive fails without reading past its
// end.

#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CZELDoc;

class CArchive {
public:
    enum Mode { store, load };

    // Stores into an empty byte list.
    explicit CArchive(CZELDoc* document = nullptr);
    // Loads from the given bytes.
    CArchive(std::vector<uint8_t> bytes, CZELDoc* document);

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    // The document the archived objects belong to.
    CZELDoc* m_pDocument = nullptr;

    void WriteWord(WORD value);
    void WriteLong(uint32_t value);
    // False, and the value 0, once the archive has no more bytes.
    bool ReadWord(WORD& value);
    bool ReadLong(uint32_t& value);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // False after any read past the end.
    bool IsGood() const { return m_good; }

private:
    bool Take(uint8_t* target, size_t count);

    Mode m_mode = store;
    std::vector<uint8_t> m_bytes;
    size_t m_readPosition = 0;
    bool m_good = true;
};
