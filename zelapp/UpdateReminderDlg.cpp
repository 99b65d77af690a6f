/*
 * Shows a fixed-size notice with an information icon, two lines of text, and "Update Now" and
 * "Cancel" buttons. OnUpdateNow opens the update page, through the given callback or else the
 * application object, then closes with OK. Cancel rejects.
 */
#include "zelapp/UpdateReminderDlg.h"

#include <QPushButton>

#include "zelapp/NoticePictures.h"
#include "zelapp/NoticeTexts.h"
#include "zelapp/ZELApp.h"

namespace zel {

CUpdateReminderDlg::CUpdateReminderDlg(QWidget* parent, std::function<void()> openUpdatePage)
    : QDialog(parent), m_openUpdatePage(std::move(openUpdatePage)) {
    setWindowTitle(notice_text::Shown(notice_text::kUpdateCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    UseNoticeFont(this);
    setFixedSize(320, 116);
    PlaceNoticeIcon(this, QStyle::SP_MessageBoxInformation);
    PlaceNoticeText(this, 0, notice_text::kUpdateRecommended, {60, 18});
    PlaceNoticeText(this, 0, notice_text::kUpdateFree, {60, 40});
    QPushButton* update =
        PlaceNoticeButton(this, IDC_UPDATE_NOW, notice_text::kUpdateNow, width() / 2 - 54);
    QPushButton* cancel =
        PlaceNoticeButton(this, IDC_CANCEL, notice_text::kCancel, width() / 2 + 54);
    update->setDefault(true);
    connect(update, &QPushButton::clicked, this, [this] { OnUpdateNow(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CUpdateReminderDlg::OnUpdateNow() {
    // With no callback and no application object, no page opens, but the dialog still closes with
    // OK.
    if (m_openUpdatePage) {
        m_openUpdatePage();
    } else if (CZELApp* app = TheApp()) {
        app->OpenUpdatePage();
    }
    accept();
}

}  // namespace zel
