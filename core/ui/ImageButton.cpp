/*
 * Draws a skin button from up to four pictures, one per state, with an optional word drawn over
 * it. Mouse moves run through TrackImageButtonMove, which gives the next hover and state.
 * paintEvent then picks the picture with ImageButtonPictureFor, where a latched button looks
 * hovered, and ImageButtonPictureShown, where missing pictures fall back to hover, then normal.
 * The widget is wider than its picture by m_spill on each side so the word can spill past it, and
 * SetWord keeps the picture where it was.
 */
#include "core/ui/ImageButton.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/image/DibHelpers.h"
#include "core/image/DibPainters.h"
#include "core/image/PackedDibFile.h"
#include "platform/RegularFile.h"

ImageButtonTracking TrackImageButtonMove(ImageButtonTracking now, bool lostMouse, QPoint pos,
                                         QSize size) {
    // For example, a 20×10 button has the inner area x 2..17, y 2..7, so a point at x 1 lies in
    // the border.
    const QRect inner = QRect(QPoint(0, 0), size).adjusted(2, 2, -2, -2);
    const auto leave = [] { return ImageButtonTracking{}; };
    if (!now.hover && now.state == ImageButtonTracking::kNormal) {
        // Entering needs the inner area too: entering in the border that ends the hover look
        // would make the picture flicker with every move there.
        if (inner.contains(pos))
            return {ImageButtonTracking::kHover, true};
        return now;
    }
    if (lostMouse && now.state != ImageButtonTracking::kHover)
        return leave();
    // A hovered or pressed button moved off the inner area returns to the default tracking, so
    // dragging a pressed button out of it drops the pressed look.
    const bool hoverOrPressed =
        now.state == ImageButtonTracking::kHover || now.state == ImageButtonTracking::kPressed;
    if (hoverOrPressed && !inner.contains(pos))
        return leave();
    return now;
}

int ImageButtonPictureFor(int state, bool latched) {
    // A latched button at rest shows its hover picture.
    if (state == ImageButtonTracking::kNormal && latched)
        return ImageButtonTracking::kHover;
    return state;
}

int ImageButtonPictureShown(int picture, const std::array<bool, 4>& has) {
    // For example, with only normal and hover pictures, pressed shows hover and disabled shows
    // normal.
    if (!has[static_cast<size_t>(picture)] && picture == ImageButtonTracking::kPressed)
        picture = ImageButtonTracking::kHover;
    if (!has[static_cast<size_t>(picture)])
        picture = ImageButtonTracking::kNormal;
    return picture;
}

QImage MaskSkinTransparent(const QImage& picture) {
    // ARGB32 gives rows of 32-bit pixels to read as QRgb. Alpha is forced to full before
    // comparing, so a pixel matches kSkinTransparent whatever its alpha, and a match becomes fully
    // transparent.
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((row[x] | 0xFF000000) == kSkinTransparent)
                row[x] = 0;
    }
    return masked;
}

CImageButton::CImageButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CImageButton::StorePicture(int state, const QImage& picture) {
    m_pictures[state] = m_useImageList ? MaskSkinTransparent(picture) : picture;
    // m_pictureSize is that of the last picture stored and sets the widget's size in PlacePicture.
    m_pictureSize = picture.size();
}

BOOL CImageButton::LoadImages(const std::string& normal, const std::string& pressed,
                              const std::string& hover, const std::string& disabled) {
    // All four slots are cleared first, then filled in the order normal, pressed, hover, disabled;
    // an empty path leaves its slot empty.
    m_pictures = {};
    const std::string* paths[] = {&normal, &pressed, &hover, &disabled};
    for (int state = 0; state < 4; ++state) {
        if (paths[state]->empty())
            continue;
        // Skin pictures are BMP files; other formats Qt reads serve as well.
        QImage picture = DibToImage(ReadDibPath(*paths[state]));
        // With no format given, Qt guesses it from the file's content.
        if (QFile file; picture.isNull() && platform::OpenRegularFile(file, *paths[state]))
            picture.load(&file, nullptr);
        // An unreadable picture answers FALSE at once, keeping the slots filled before it and
        // leaving later ones empty.
        if (picture.isNull())
            return FALSE;
        StorePicture(state, picture);
    }
    update();
    return TRUE;
}

BOOL CImageButton::LoadImages(const PackedDib* normal, const PackedDib* pressed,
                              const PackedDib* hover, const PackedDib* disabled) {
    m_pictures = {};
    const PackedDib* dibs[] = {normal, pressed, hover, disabled};
    for (int state = 0; state < 4; ++state) {
        if (dibs[state] == nullptr || dibs[state]->IsNull())
            continue;
        const QImage picture = DibToImage(*dibs[state]);
        if (picture.isNull())
            return FALSE;
        StorePicture(state, picture);
    }
    update();
    return TRUE;
}

void CImageButton::SetLatched(bool latched) {
    m_latched = latched;
    update();
}

void CImageButton::ResetState() {
    m_tracking = {};
    repaint();
}

void CImageButton::SetTooltipText(const std::string& text, bool activate) {
    // An empty text keeps the previous tooltip; with activate false the text is stored but no
    // tooltip is shown.
    if (text.empty())
        return;
    m_tooltip = QString::fromStdString(text);
    setToolTip(activate ? m_tooltip : QString());
}

void CImageButton::paintEvent(QPaintEvent*) {
    const int state = isEnabled() ? m_tracking.state : int(ImageButtonTracking::kDisabled);
    const std::array<bool, 4> has{!m_pictures[0].isNull(), !m_pictures[1].isNull(), !m_pictures[2].isNull(),
                                  !m_pictures[3].isNull()};
    const int shown = ImageButtonPictureShown(ImageButtonPictureFor(state, m_latched), has);
    const QImage& picture = m_pictures[static_cast<size_t>(shown)];
    // A button without pictures draws nothing: what lies under it stays.
    if (picture.isNull())
        return;
    QPainter painter(this);
    // Shifting by the spill draws the picture in the middle, leaving room for the word on both
    // sides.
    painter.translate(m_spill, 0);
    DrawBitmap(painter, picture);
    const bool lit = shown == ImageButtonTracking::kHover || shown == ImageButtonTracking::kPressed;
    DrawSkinButtonWord(painter, m_pictureSize, m_wordLook, m_word, lit, m_spill);
}

void CImageButton::SetWord(const QString& word, SkinWordLook look, int spill) {
    m_word = word;
    m_wordLook = look;
    // The place is computed with the old spill so the picture stays put while the width changes.
    // At pos (100, 50), going from spill 0 to 8 moves the widget to x 92 and widens it by 16.
    const QPoint place = pos() + QPoint(m_spill, 0);
    m_spill = word.isEmpty() ? 0 : spill;
    PlacePicture(place);
    update();
}

void CImageButton::PlacePicture(QPoint place) {
    setGeometry(QRect(place - QPoint(m_spill, 0), m_pictureSize + QSize(2 * m_spill, 0)));
}

void CImageButton::Leave() {
    m_tracking = {};
    repaint();
}

void CImageButton::mouseMoveEvent(QMouseEvent* e) {
    QAbstractButton::mouseMoveEvent(e);
    const ImageButtonTracking next =
        TrackImageButtonMove(m_tracking, false, e->position().toPoint(), size());
    if (next.state != m_tracking.state || next.hover != m_tracking.hover) {
        m_tracking = next;
        repaint();
    }
}

void CImageButton::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    if (m_tracking.state != ImageButtonTracking::kNormal || m_tracking.hover)
        Leave();
}

void CImageButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Pressed is shown before the base class handles the press.
        m_tracking.state = ImageButtonTracking::kPressed;
        repaint();
    }
    QAbstractButton::mousePressEvent(e);
}

void CImageButton::mouseReleaseEvent(QMouseEvent* e) {
    // Released over the button it is hovered again (the command of the click may reset it);
    // released beside it, it is left.
    if (e->button() == Qt::LeftButton && m_tracking.state == ImageButtonTracking::kPressed) {
        // Tracking restarts from rest, so the inner area decides: inside gives hover, anywhere
        // else gives rest.
        m_tracking = TrackImageButtonMove({}, false, e->position().toPoint(), size());
        repaint();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void CImageButton::keyPressEvent(QKeyEvent* e) {
    // The space bar never presses a skin button.
    if (e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void CImageButton::keyReleaseEvent(QKeyEvent* e) {
    // The release is swallowed too, so the base class sees neither half of a space press.
    if (e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(e);
}
