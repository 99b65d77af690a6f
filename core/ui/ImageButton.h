#pragma once
// The skinned push button: one picture per state (normal, pressed, hover, disabled) from the
// skin's image files, the hover picture while the mouse is over it, a latch that keeps the
// hover picture on to show a mode that is on, and an optional tooltip. Clicks reach the owner
// as the ordinary clicked() signal.

#include <QAbstractButton>
#include <QImage>
#include <array>

#include "core/image/PackedDib.h"
#include "core/ui/SkinWords.h"
#include "platform/wintypes.h"

// Where the mouse tracking of a button stands.
struct ImageButtonTracking {
    enum : int { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3 };
    int state = kNormal;
    bool hover = false;
};

// One mouse move over the button (pos in its client coordinates): a normal button enters
// hover; a hovered or pressed one leaves when the cursor reaches the outer 2 pixels or leaves
// it. A button that lost the mouse outside the hover state leaves too.
ImageButtonTracking TrackImageButtonMove(ImageButtonTracking now, bool lostMouse, QPoint pos,
                                         QSize size);

// Which state's picture is drawn: pressed, hover and disabled their own; normal the hover
// picture when latched.
int ImageButtonPictureFor(int state, bool latched);
// The picture drawn when that state's own is missing (`has` tells which were loaded): pressed
// shows the hover picture, as the button looked under the pointer; any state the normal one.
int ImageButtonPictureShown(int picture, const std::array<bool, 4>& has);

// Pure blue marks the parts of a skin picture where the owner's skin shows through.
constexpr QRgb kSkinTransparent = 0xFF0000FF;
QImage MaskSkinTransparent(const QImage& picture);

class CImageButton : public QAbstractButton {
public:
    explicit CImageButton(QWidget* parent = nullptr);

    // Set before loading: draw the pictures with their pure-blue parts left out.
    void SetUseImageList(bool use) { m_useImageList = use; }

    // Deletes all four pictures, then loads the given ones in the order normal, pressed,
    // hover, disabled (an empty path skips that state). Answers 0 at the first that fails;
    // the pictures after it are not loaded.
    BOOL LoadImages(const std::string& normal, const std::string& pressed, const std::string& hover,
                    const std::string& disabled);
    // The same from packed DIBs already in memory (a null DIB skips that state).
    BOOL LoadImages(const PackedDib* normal, const PackedDib* pressed, const PackedDib* hover,
                    const PackedDib* disabled);

    void SetLatched(bool latched);
    // After acting on a click: back to the normal picture, so the hover look does not stay
    // after a dialog or a section change.
    void ResetState();
    // An empty text does nothing; otherwise sets the text and turns the tooltip on or off.
    void SetTooltipText(const std::string& text, bool activate);
    // The word drawn over every picture (the skin's pictures hold none); empty draws none. A
    // word under its picture may take `spill` pixels more on each side: the button is that much
    // wider than its picture, which stands in its middle (place it with PlacePicture).
    void SetWord(const QString& word, SkinWordLook look, int spill = 0);
    // Puts the picture's top left corner at `place` (parent coordinates).
    void PlacePicture(QPoint place);
    const QString& Word() const { return m_word; }

    int State() const { return m_tracking.state; }
    bool IsHover() const { return m_tracking.hover; }
    bool IsLatched() const { return m_latched; }
    QSize PictureSize() const { return m_pictureSize; }
    bool HasTooltip() const { return !m_tooltip.isEmpty(); }

    QSize sizeHint() const override { return m_pictureSize + QSize(2 * m_spill, 0); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void StorePicture(int state, const QImage& picture);
    void Leave();

    std::array<QImage, 4> m_pictures;
    QSize m_pictureSize;
    bool m_useImageList = false;
    bool m_latched = false;
    ImageButtonTracking m_tracking;
    QString m_tooltip;
    QString m_word;
    SkinWordLook m_wordLook = SkinWordLook::DiscLabel;
    int m_spill = 0;
};
