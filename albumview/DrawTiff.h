#pragma once
// A TIFF photo on a page or in a preview, read whole through libtiff into a 32-bit surface.

#include "albumview/DrawPhoto.h"

#include <memory>

class CDibSection;

class CDrawTiff : public CDrawPhoto {
public:
    static const CRuntimeClass classCDrawTiff;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDrawTiff; }

    CDrawTiff();
    explicit CDrawTiff(const RECT& position);
    // Page form: fitted and centred. A TIFF that cannot be read has no surface; with no size
    // known the rectangle collapses at its centre.
    CDrawTiff(const std::string& path, const RECT& position);
    // Preview form: fitted with the top-left corner kept, drawn smoothly. The number is not
    // used; callers pass 0.
    CDrawTiff(const std::string& path, const RECT& position, int unused);
    ~CDrawTiff() override;

    bool HasPicture() const override { return m_surface != nullptr; }
    const CDibSection* Surface() const { return m_surface.get(); }

protected:
    CDrawPicture* NewBlank(const RECT& position) const override { return new CDrawTiff(position); }
    void DrawPicture(QPainter& dc, const RECT& target, bool halftone) const override;

private:
    void Load(const std::string& path);

    std::unique_ptr<CDibSection> m_surface;
};
