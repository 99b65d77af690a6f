/*
 * Builds the parts of the notice dialogs: pictures cut from the skin archive with pure blue masked
 * out, and labels, an icon and buttons created as children at fixed pixel places. Labels and
 * buttons take their text through notice_text::Shown, so each appears in the loaded language. Each
 * widget is parented to the dialog, which owns it.
 */
#include "zelapp/NoticePictures.h"
#include "zelapp/NoticeTexts.h"

#include <QBitmap>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "core/formats/SkinArchive.h"
#include "zelapp/ZELApp.h"

namespace zel {

CSkinArchive* AppSkinArchive() {
    CZELApp* app = TheApp();
    return app ? &app->m_SkinArchive : nullptr;
}

QPixmap LoadNoticePicture(CSkinArchive* skins, const char* file, int size) {
    if (!skins)
        return {};
    const QImage image = skins->LoadSkinImage(std::string("bkimage\\") + file);
    if (image.isNull())
        return {};
    // Only the top-left size x size square is kept, the first picture of the bitmap's strip.
    QPixmap picture = QPixmap::fromImage(image.copy(0, 0, size, size));
    // Only pixels of exactly 0,0,255 become transparent; near-blue pixels stay visible.
    picture.setMask(picture.createMaskFromColor(QColor(0, 0, 255), Qt::MaskInColor));
    return picture;
}

void UseNoticeFont(QWidget* dialog) {
    QFont font("Arial");
    font.setPixelSize(11);  // 8 points at the 96 dpi the places were laid out for
    dialog->setFont(font);
}

QLabel* PlaceNoticeText(QWidget* dialog, int id, const char* text, QPoint at) {
    auto* label = new QLabel(notice_text::Shown(text), dialog);
    if (id != 0)
        label->setObjectName(QString::number(id));
    label->adjustSize();
    label->move(at);
    return label;
}

QLabel* PlaceNoticeTextEndingAt(QWidget* dialog, const char* text, int rightEdge, int middleY) {
    QLabel* label = PlaceNoticeText(dialog, 0, text, {});
    // The label is first sized to its text, then moved so its right edge meets rightEdge and its
    // middle meets middleY: a 60 x 14 label with rightEdge 200 and middleY 50 lands at 140, 43.
    label->move(rightEdge - label->width(), middleY - label->height() / 2);
    return label;
}

void PlaceNoticeIcon(QWidget* dialog, QStyle::StandardPixmap icon) {
    auto* label = new QLabel(dialog);
    label->setPixmap(dialog->style()->standardIcon(icon).pixmap(32, 32));
    label->setGeometry(14, 14, 32, 32);
}

QPushButton* PlaceNoticeButton(QWidget* dialog, int id, const char* text, int middleX) {
    auto* button = new QPushButton(notice_text::Shown(text), dialog);
    button->setObjectName(QString::number(id));
    const int width = 96, height = 26;
    // The button sits 12 pixels above the bottom edge, so the dialog needs its final height before
    // this call. With height 150 and middleX 100, the button spans 52 to 148 across and 112 to 138
    // down.
    button->setGeometry(middleX - width / 2, dialog->height() - height - 12, width, height);
    return button;
}

}  // namespace zel
