#pragma once
// A JPEG photo (or album page file) on a page or in a preview.

#include "albumview/DrawPhoto.h"
#include "albumview/JpegPixelBlock.h"

class IMessageSink;

class CDrawJpeg : public CDrawPhoto {
public:
    static const CRuntimeClass classCDrawJpeg;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDrawJpeg; }

    CDrawJpeg() = default;
    explicit CDrawJpeg(const RECT& position);
    // Page form: decoded reduced when the photo is at least twice the rectangle, then fitted
    // and centred. A photo that cannot be decoded leaves the rectangle as it was.
    CDrawJpeg(const std::string& path, const RECT& position, IMessageSink& sink);
    // Preview form: decoded at full size, fitted with the top-left corner kept, drawn smoothly.
    // The number is not used; callers pass 0.
    CDrawJpeg(const std::string& path, const RECT& position, int unused, IMessageSink& sink);

    bool HasPicture() const override { return !m_block.IsNull(); }
    const CJpegPixelBlock& Block() const { return m_block; }

protected:
    CDrawPicture* NewBlank(const RECT& position) const override { return new CDrawJpeg(position); }
    void DrawPicture(QPainter& dc, const RECT& target, bool halftone) const override {
        m_block.Draw(dc, target, halftone);
    }

private:
    void TakeSize();

    CJpegPixelBlock m_block;
};
