/*
 * Sets up the picture base and copies pictures through the subclass's NewBlank.
 */
#include "albumview/DrawPicture.h"

#include "albumview/ZELDoc.h"

CDrawPicture::CDrawPicture(const RECT& position, std::string path)
    : CDrawObj(position), m_path(std::move(path)) {
    m_bPen = TRUE;
    m_bBrush = FALSE;
}

CDrawObj* CDrawPicture::CloneInto(CZELDoc* document) const {
    CDrawPicture* copy = NewBlank(m_position);
    if (!copy) return CDrawObj::CloneInto(document);
    CopyPenAndBrushTo(*copy);
    copy->m_path = m_path;
    if (document) document->Add(copy);
    // The copy is repainted after it joins the document, so that document's views show it.
    copy->Invalidate();
    return copy;
}
