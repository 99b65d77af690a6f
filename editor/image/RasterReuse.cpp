// Copying into an image's existing memory: the undo stack copies the working image before
// every change, and filling fresh memory costs far more than the copy itself.
#include <cstring>

#include "editor/image/Raster.h"

bool CRaster::CopyReusing(const CRaster& source) {
    if (&source == this)
        return true;
    const bool sameLayout = m_dib && source.m_dib && !m_sharingOwner && Width() == source.Width() &&
                            Height() == source.Height() && BitCount() == source.BitCount() &&
                            ColorsUsed() == source.ColorsUsed();
    if (!sameLayout) {
        FreeContents();
        CopyFrom(source, true, true);
        return source.IsEmpty() || !IsEmpty();
    }
    m_info = source.m_info;
    m_exifBlock = source.m_exifBlock;
    m_header = source.m_header;
    std::memcpy(m_dib, source.m_dib, source.DibSize());
    if (source.m_alpha) {
        if (!m_alpha && !CreateAlpha())
            return false;
        std::memcpy(m_alpha, source.m_alpha, size_t(Width()) * size_t(Height()));
    } else {
        DeleteAlpha();
    }
    m_selection = source.m_selection;
    m_shape = source.m_shape;
    m_inner = source.m_inner ? std::make_unique<CRaster>(*source.m_inner, true, true) : nullptr;
    m_placement = source.m_placement;
    m_borderWidth = source.m_borderWidth;
    m_borderColor = source.m_borderColor;
    return true;
}
