/*
 * Writes append little-endian 16- and 32-bit values to a growing byte vector. Reads take them back
 * in order through Take, which marks the archive bad for good once a read comes up short.
 */
#include "albumview/Archive.h"

#include "platform/ByteOrder.h"

#include <cstring>

CArchive::CArchive(CZELDoc* document) : m_pDocument(document), m_mode(store) {}

CArchive::CArchive(std::vector<uint8_t> bytes, CZELDoc* document)
    : m_pDocument(document), m_mode(load), m_bytes(std::move(bytes)) {}

void CArchive::WriteWord(WORD value) {
    // Grows the vector by two bytes, then writes into the new tail.
    m_bytes.resize(m_bytes.size() + 2);
    le::Write16(m_bytes.data() + m_bytes.size() - 2, value);
}

void CArchive::WriteLong(uint32_t value) {
    m_bytes.resize(m_bytes.size() + 4);
    le::Write32(m_bytes.data() + m_bytes.size() - 4, value);
}

bool CArchive::Take(uint8_t* target, size_t count) {
    // The read position never passes the size, so the subtraction cannot wrap. Once failed, every
    // later read fails as well.
    if (!m_good || m_bytes.size() - m_readPosition < count) {
        m_good = false;
        // Zeroing the target makes a failed read yield 0.
        std::memset(target, 0, count);
        return false;
    }
    std::memcpy(target, m_bytes.data() + m_readPosition, count);
    m_readPosition += count;
    return true;
}

bool CArchive::ReadWord(WORD& value) {
    uint8_t bytes[2];
    bool ok = Take(bytes, sizeof bytes);
    value = le::Read16(bytes);
    return ok;
}

bool CArchive::ReadLong(uint32_t& value) {
    uint8_t bytes[4];
    bool ok = Take(bytes, sizeof bytes);
    value = le::Read32(bytes);
    return ok;
}
