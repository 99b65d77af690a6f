#pragma once
// A photo on a page (JPEG or TIFF): fitted into its rectangle without being enlarged, drawn
// stretched, smoothly for previews and framed photos, with a light grey frame on photo pages.
// Width and height have one meaning for every photo class, so one fit rule serves them all.

#include "albumview/DrawPicture.h"

class CDrawPhoto : public CDrawPicture {
public:
    UINT GetWidth() const { return m_width; }
    UINT GetHeight() const { return m_height; }
    bool IsSmooth() const { return m_bSmooth; }
    bool IsFramed() const { return m_bFrame; }
    // Photo pages frame their photo.
    void SetFrame(bool frame) { m_bFrame = frame; }

    void Draw(QPainter& dc) override;
    void DrawAt(QPainter& dc, int left, int top, int right, int bottom) override;
    // Takes the view's photo rectangle and fits into it, centred.
    void FitToView(const IAlbumView& view) override;

    // Whether a picture was decoded.
    virtual bool HasPicture() const = 0;

protected:
    CDrawPhoto() = default;
    CDrawPhoto(const RECT& position, std::string path) : CDrawPicture(position, std::move(path)) {}

    // Page form: centred in the rectangle. Preview form: top-left corner kept, drawn smoothly.
    void FitAfterLoad(bool preview);
    virtual void DrawPicture(QPainter& dc, const RECT& target, bool halftone) const = 0;

    UINT m_width = 0;
    UINT m_height = 0;
    bool m_bSmooth = false;
    bool m_bFrame = false;
};
