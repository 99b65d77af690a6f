/*
 * Shows a fixed-size tip that loads the Edit and Setting pictures from the skin archive when built
 * and draws them over the normal painting. OnOK copies the check box into m_bDontShow and calls
 * SwitchOffViewingTip when it is ticked, then accepts.
 */
#include "zelapp/ViewingTipDlg.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>

#include "zelapp/NoticeDecisions.h"
#include "zelapp/NoticePictures.h"
#include "zelapp/NoticeTexts.h"

namespace zel {
namespace {

// Top-left corners of the two 22-pixel pictures, 30 pixels apart on one row.
const QPoint kEditPicture(70, 70);
const QPoint kSettingPicture(100, 70);

}  // namespace

CViewingTipDlg::CViewingTipDlg(QWidget* parent, CSkinArchive* skins) : QDialog(parent) {
    setWindowTitle(notice_text::Shown(notice_text::kInformationCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    UseNoticeFont(this);
    // A null archive falls back to AppSkinArchive before either picture is loaded.
    if (!skins)
        skins = AppSkinArchive();
    m_pictures[0] = LoadNoticePicture(skins, "edit.bmp", kPictureSize);
    m_pictures[1] = LoadNoticePicture(skins, "setting.bmp", kPictureSize);

    setFixedSize(470, 170);
    PlaceNoticeIcon(this, QStyle::SP_MessageBoxInformation);
    PlaceNoticeText(this, 0, notice_text::kViewingSequence, {60, 16});
    PlaceNoticeText(this, 0, notice_text::kViewingCover, {60, 40});
    m_dontShowBox = new QCheckBox(notice_text::Shown(notice_text::kDontShowAgain), this);
    m_dontShowBox->setObjectName(QString::number(IDC_DONT_SHOW));
    m_dontShowBox->adjustSize();
    m_dontShowBox->move(60, 104);
    QPushButton* ok = PlaceNoticeButton(this, IDC_OK, notice_text::kOk, width() / 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

void CViewingTipDlg::OnOK() {
    // The check box's state becomes 1 or 0.
    m_bDontShow = m_dontShowBox->isChecked() ? 1 : 0;
    if (m_bDontShow)
        SwitchOffViewingTip();
    accept();
}

void CViewingTipDlg::paintEvent(QPaintEvent* event) {
    // The base painting runs first, so the pictures land on top of it.
    QDialog::paintEvent(event);
    QPainter painter(this);
    // A picture that failed to load is null and is skipped, leaving its spot blank.
    if (!m_pictures[0].isNull())
        painter.drawPixmap(kEditPicture, m_pictures[0]);
    if (!m_pictures[1].isNull())
        painter.drawPixmap(kSettingPicture, m_pictures[1]);
}

}  // namespace zel
