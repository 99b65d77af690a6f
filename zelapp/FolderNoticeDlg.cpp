/*
 * Builds fixed-size notice dialogs whose closing remark shows two skin pictures set between its
 * words. The base constructor reads the pictures' places from a section of the notice layout file,
 * given default places, and loads both pictures from a skin archive. It then sizes the dialog from
 * the default picture row and places the icon, the text labels and an OK button that accepts the
 * dialog. paintEvent draws each loaded picture at its place. The three subclasses only supply the
 * caption, section, default places, lines and icon; the starting notice also moves itself relative
 * to the main window.
 */
#include "zelapp/FolderNoticeDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "zelapp/MainFrame.h"
#include "zelapp/NoticePictures.h"
#include "zelapp/NoticeTexts.h"
#include "zelapp/ZELApp.h"

namespace zel {
namespace {

constexpr int kTextLeft = 60;
constexpr int kLineHeight = 18;

// The parent's top-level window, else the application's main frame; null when there is neither.
QWidget* MainFrameWindow(QWidget* parent) {
    if (parent)
        return parent->window();
    CZELApp* app = TheApp();
    return app ? app->MainFrame() : nullptr;
}

}  // namespace

CFolderNoticeDlg::CFolderNoticeDlg(const Layout& layout, QWidget* parent, CSkinArchive* skins)
    : QDialog(parent) {
    setWindowTitle(notice_text::Shown(layout.caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    UseNoticeFont(this);
    m_places = ReadNoticePicturePlaces(layout.layoutSection, layout.defaults, NoticeLayoutFile());
    if (!skins)
        skins = AppSkinArchive();
    m_pictures[0] = LoadNoticePicture(skins, "list_f3.bmp", kPictureSize);
    m_pictures[1] = LoadNoticePicture(skins, "list_a1.bmp", kPictureSize);

    // The remark's last line is laid around the pictures wherever the skin puts them.
    const int pictureRow = layout.defaults.first.y();
    const int rowMiddle = m_places.first.y() + kPictureSize / 2;
    // With the places equal to the defaults {278,88} and {328,88}, this gives max(480, 408) = 480
    // by 88 + 76 = 164.
    setFixedSize(std::max(480, m_places.second.x() + 80), pictureRow + 76);
    PlaceNoticeIcon(this, layout.icon);
    PlaceNoticeText(this, IDC_TEXT1, layout.firstLine, {kTextLeft, 16});
    if (layout.secondLine)
        PlaceNoticeText(this, IDC_TEXT2, layout.secondLine, {kTextLeft, 16 + kLineHeight});
    PlaceNoticeText(this, 0, notice_text::kRemark, {kTextLeft, pictureRow - 2 * kLineHeight - 4});
    PlaceNoticeText(this, IDC_REMARK1, notice_text::kRemarkLine1,
                    {kTextLeft, pictureRow - kLineHeight - 2});
    // This line ends one pixel left of the first picture, centred on the picture row. It gets the
    // IDC_REMARK2 number as its object name, since it is placed without an id.
    PlaceNoticeTextEndingAt(this, notice_text::kRemarkLine2, m_places.first.x() - 1, rowMiddle)
        ->setObjectName(QString::number(IDC_REMARK2));
    // "} to {" sits in the middle of the gap between the two pictures.
    QLabel* between = PlaceNoticeText(this, 0, notice_text::kRemarkBetween, {});
    // Middle of the space between the first picture's right edge and the second's left edge: (278
    // + 16 + 328) / 2 = 311 for the default places.
    const int gapMiddle = (m_places.first.x() + kPictureSize + m_places.second.x()) / 2;
    between->move(gapMiddle - between->width() / 2, rowMiddle - between->height() / 2);
    QLabel* end = PlaceNoticeText(this, 0, notice_text::kRemarkEnd, {});
    // Starts one pixel right of the second picture, centred vertically on the picture row.
    end->move(m_places.second.x() + kPictureSize + 1, rowMiddle - end->height() / 2);
    QPushButton* ok = PlaceNoticeButton(this, IDOK_BUTTON, notice_text::kOk, width() / 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CFolderNoticeDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // A picture the skin lacks is skipped, leaving its place empty.
    if (!m_pictures[0].isNull())
        painter.drawPixmap(m_places.first, m_pictures[0]);
    if (!m_pictures[1].isNull())
        painter.drawPixmap(m_places.second, m_pictures[1]);
}

COpenAlbumFirstDlg::COpenAlbumFirstDlg(QWidget* parent, CSkinArchive* skins)
    : CFolderNoticeDlg({notice_text::kWarningCaption, "MSGB", {{278, 88}, {328, 88}},
                        notice_text::kOpenAlbumFirst, nullptr, QStyle::SP_MessageBoxWarning},
                       parent, skins) {}

CStartingNoticeDlg::CStartingNoticeDlg(QWidget* parent, CSkinArchive* skins)
    : CFolderNoticeDlg({notice_text::kStartingCaption, "MSGB2", {{278, 110}, {328, 110}},
                        notice_text::kSampleFolders, notice_text::kSampleFoldersDeletable,
                        QStyle::SP_MessageBoxInformation},
                       parent, skins) {
    // Keeps its size; moved explicitly, so showing it does not centre it again.
    if (QWidget* frame = MainFrameWindow(parent))
        move(StartingNoticePosition(frame->geometry().topLeft()));
}

COpenAlbumOrFolderFirstDlg::COpenAlbumOrFolderFirstDlg(QWidget* parent, CSkinArchive* skins)
    : CFolderNoticeDlg({notice_text::kWarningCaption, "MSGB3", {{278, 88}, {328, 88}},
                        notice_text::kOpenAlbumOrFolderFirst, nullptr,
                        QStyle::SP_MessageBoxWarning},
                       parent, skins) {}

}  // namespace zel
