#pragma once
// A BMP picture copied 1:1 into its rectangle: cut at the right and bottom edges when larger,
// leaving the rest of the rectangle untouched when smaller.

#include "albumview/DrawPicture.h"
#include "core/image/PackedDib.h"

class CDrawBmp : public CDrawPicture {
public:
    static const CRuntimeClass classCDrawBmp;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDrawBmp; }

    CDrawBmp() = default;
    explicit CDrawBmp(const RECT& position);
    // Loads the file; one that is missing or no BMP leaves the object blank.
    CDrawBmp(const std::string& path, const RECT& position);

    void Draw(QPainter& dc) override;

    bool HasPicture() const { return !m_bitmap.IsNull(); }

protected:
    CDrawPicture* NewBlank(const RECT& position) const override { return new CDrawBmp(position); }

private:
    PackedDib m_bitmap;
};
