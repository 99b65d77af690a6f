/*
 * Builds JPEG picture objects: each form decodes once, copies the decoded size into the photo's
 * width and height, and then lets CDrawPhoto fit the position.
 */
#include "albumview/DrawJpeg.h"

#include <algorithm>

namespace {

CDrawObj* MakeDrawJpeg() { return new CDrawJpeg; }

// A rectangle with right before left gives a box side of 0, not a wrapped unsigned value.
UINT BoxSide(LONG length) { return static_cast<UINT>(std::max<LONG>(length, 0)); }

}  // namespace

const CRuntimeClass CDrawJpeg::classCDrawJpeg{"CDrawJpeg", 0, MakeDrawJpeg};

CDrawJpeg::CDrawJpeg(const RECT& position) : CDrawPhoto(position, std::string()) {}

CDrawJpeg::CDrawJpeg(const std::string& path, const RECT& position, IMessageSink& sink)
    : CDrawPhoto(position, path) {
    if (!m_block.LoadForBox(path, BoxSide(position.right - position.left),
                            BoxSide(position.bottom - position.top), sink)) {
        // A failed decode skips the sizing and the fitting, so width and height stay 0.
        return;
    }
    TakeSize();
    FitAfterLoad(false);
}

CDrawJpeg::CDrawJpeg(const std::string& path, const RECT& position, int unused, IMessageSink& sink)
    : CDrawPhoto(position, path) {
    (void)unused;
    m_bSmooth = true;
    if (!m_block.Load(path, sink)) return;
    TakeSize();
    FitAfterLoad(true);
}

void CDrawJpeg::TakeSize() {
    m_width = m_block.Width();
    m_height = m_block.Height();
}
