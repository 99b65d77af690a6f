#pragma once
// A finished page image (the cover, the back page or a photo's album page file) stretched over
// the whole page rectangle, whatever its proportions.

#include "albumview/DrawPicture.h"
#include "albumview/JpegPixelBlock.h"

class IMessageSink;

class CDrawCover : public CDrawPicture {
public:
    static const CRuntimeClass classCDrawCover;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDrawCover; }

    CDrawCover() = default;
    // Decodes the page image at full size; the rectangle stays as given.
    CDrawCover(const std::string& path, const RECT& position, IMessageSink& sink);

    void Draw(QPainter& dc) override { m_block.Draw(dc, m_position, true); }
    // A page image shows no handles.
    void DrawSelection(QPainter& dc, TrackerState state) override { (void)dc, (void)state; }
    // Takes the view's page rectangle.
    void FitToView(const IAlbumView& view) override;

    bool HasPicture() const { return !m_block.IsNull(); }
    const CJpegPixelBlock& Block() const { return m_block; }

private:
    CJpegPixelBlock m_block;
};
