/*
 * Builds the wallpaper dialog and carries out its OK. The photo list sits on the left; the
 * preview, the selected name, the content and style choices and the grey box sit on the right; the
 * destination, install and OK/Cancel rows run underneath. Changing the current row refreshes the
 * name and the preview. OK checks the destination and the photo, then hands the choices to
 * WriteWallpaper. Only a written bitmap goes on to the background setter and accept(). The caller
 * reads InstallAsked and BackgroundWasSet afterwards and can turn them into text with
 * WallpaperDoneNote.
 */
#include "create/WallpaperDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "albumview/PhotoFileList.h"
#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/image/DibHelpers.h"
#include "core/image/PageImages.h"
#include "core/ui/ZelMessageBox.h"
#include "create/OutputDestination.h"
#include "create/OutputDialogRows.h"
#include "create/WallpaperOutput.h"
#include "platform/DesktopBackground.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

namespace {

// The preview label's fixed size, also used as the box the preview picture is decoded into, so no
// more of the photo is read than 160 × 120 needs.
const QSize kPreviewSize(160, 120);

}  // namespace

// Three texts. Set, for example, counts only when it was also asked for: backgroundSet true with
// installAsked false still gets the last, advice-only text.
std::string WallpaperDoneNote(bool installAsked, bool backgroundSet) {
    if (installAsked && backgroundSet)
        return UiString(62329, "The Vazodizoz Aredevuro is now the background of your desktop.");
    if (installAsked)
        return UiString(62330, "Your desktop could not be told to show it. Choose this bitmap as the background in "
                               "your desktop's settings.");
    return UiString(62331, "To use it, choose this bitmap as the background in your desktop's settings.");
}

CWallpaperDlg::CWallpaperDlg(QWidget* owner, const std::string& folder,
                             const std::string& callerPath, FileListSource photos)
    : QDialog(owner) {
    setWindowTitle(UiText(62202, "Create: Vazodizoz Aredevuro"));
    setFont(QFont("Arial", 8));
    // The default setter turns the style button's id into the platform's style through
    // WallpaperStyleFor; SetBackgroundSetter replaces it.
    m_setBackground = [](const std::string& path, int style) {
        return platform::SetDesktopBackground(path, WallpaperStyleFor(style));
    };
    auto* layout = new QGridLayout(this);

    m_list = new CPhotoFileList(this);
    m_list->setObjectName("1009");
    m_list->setMinimumWidth(400);
    layout->addWidget(m_list, 0, 0, 4, 1);

    m_preview = new QLabel(this);
    m_preview->setObjectName("1050");
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_preview, 0, 1);

    auto* selectedRow = new QHBoxLayout;
    selectedRow->addWidget(new QLabel(UiText(62203, "Selected Photo:"), this));
    m_selected = new QLineEdit(this);
    m_selected->setObjectName("1038");
    m_selected->setReadOnly(true);
    selectedRow->addWidget(m_selected);
    layout->addLayout(selectedRow, 1, 1);

    auto* contentBox = new QGroupBox(this);
    auto* contentLayout = new QVBoxLayout(contentBox);
    m_content = new QButtonGroup(this);
    const QString contents[] = {UiText(62322, "Photo Only"), UiText(62323, "Album Page")};
    // The button ids 0 and 1 are what OnOK reads: checkedId() == 1 asks for the album page.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(contents[i], contentBox);
        button->setObjectName(QString::number(900 + i));
        m_content->addButton(button, i);
        contentLayout->addWidget(button);
    }
    m_content->button(0)->setChecked(true);
    layout->addWidget(contentBox, 2, 1);

    auto* styleBox = new QGroupBox(this);
    auto* styleLayout = new QVBoxLayout(styleBox);
    m_style = new QButtonGroup(this);
    const QString styles[] = {UiText(62304, "Resize Image To Best Fit Desktop"),
                              UiText(62306, "Tile Image That Do Not Fit Desktop"), UiText(62305, "Center Image To Desktop")};
    // Ids 0, 1 and 2 go unchanged to the background setter, where WallpaperStyleFor reads 0 as
    // fit, 1 as tile and 2 as centre, matching the labels' order.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(styles[i], styleBox);
        button->setObjectName(QString::number(1045 + i));
        m_style->addButton(button, i);
        styleLayout->addWidget(button);
    }
    m_style->button(0)->setChecked(true);
    m_grey = new QCheckBox(UiText(62204, "Set Image In Grey Scale"), styleBox);
    m_grey->setObjectName("1048");
    m_grey->setChecked(true);
    styleLayout->addWidget(m_grey);
    layout->addWidget(styleBox, 3, 1);

    layout->addWidget(new QLabel(UiText(62205, "Destination for Vazodizoz Aredevuro (*.bmp):"), this), 4, 0, 1, 2);
    layout->addLayout(MakeDestinationRow(this, "1029", m_destination, [this] { OnBrowse(); }), 5, 0, 1, 2);

    m_installBox = new QCheckBox(UiText(62206, "Add created Vazodizoz Aredevuro to the desktop and activate it automatically."), this);
    m_installBox->setObjectName("1049");
    layout->addWidget(m_installBox, 6, 0, 1, 2);

    layout->addLayout(MakeOkCancelRow(this, "1017", "2", [this] { OnOK(); }), 7, 0, 1, 2);

    // The proposed destination is the first free name of that form on the desktop, so an existing
    // bitmap there is not proposed.
    m_destination->setText(QString::fromStdString(
        FirstFreeDestination(platform::DesktopFolder(), UiString(57652, "Vazodizoz Aredevuro"), ".bmp", false)));
    // Connected before the list is filled and a row chosen, so the row ChooseFirstRow makes
    // current fills the name and preview.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { OnRowChanged(); });
    m_list->Init(folder, std::move(photos));
    ChooseFirstRow(callerPath);
}

void CWallpaperDlg::ChooseFirstRow(const std::string& callerPath) {
    // The organizer's selected photo when it is listed, else the first photo; the ".." row and
    // sub-folders are never chosen.
    int chosen = -1;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        const std::string path = m_list->RowPath(row);
        if (m_list->IsUpRow(row) || FileAttrKind(path) != 0)
            continue;
        if (chosen < 0)
            chosen = row;
        if (!callerPath.empty() && path == callerPath) {  // "Pic.jpg" is not "pic.jpg"
            chosen = row;
            break;
        }
    }
    // When the list holds no photo row, nothing is made current; OK then warns that no photo is
    // chosen.
    if (chosen >= 0)
        SelectRow(chosen);
}

// A row outside the list gives no item and answers false. Otherwise the row becomes current, which
// runs OnRowChanged through the connection.
bool CWallpaperDlg::SelectRow(int row) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item)
        return false;
    m_list->setCurrentItem(item);
    return true;
}

int CWallpaperDlg::RowCount() const {
    return m_list->topLevelItemCount();
}

// Empty when no row is current.
std::string CWallpaperDlg::SelectedPicture() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->RowPath(m_list->indexOfTopLevelItem(item)) : std::string();
}

// The field shows the path in its shown form; PathOfShownText turns it back into the path that is
// written.
std::string CWallpaperDlg::Destination() const {
    return platform::PathOfShownText(m_destination->text());
}

void CWallpaperDlg::SetDestination(const std::string& path) {
    m_destination->setText(QString::fromStdString(path));
}

// A style with no button (say 5) leaves the style choice as it was, because button() gives null.
void CWallpaperDlg::SetChoices(bool albumPage, bool grey, int style, bool install) {
    m_content->button(albumPage ? 1 : 0)->setChecked(true);
    m_grey->setChecked(grey);
    if (QAbstractButton* button = m_style->button(style))
        button->setChecked(true);
    m_installBox->setChecked(install);
}

// Any row that FileAttrKind does not report as a plain file (the ".." row, a folder) clears both
// the name and the preview. A photo that cannot be decoded keeps its name but shows an empty
// preview.
void CWallpaperDlg::OnRowChanged() {
    const std::string path = SelectedPicture();
    if (FileAttrKind(path) != 0) {
        m_selected->clear();
        m_preview->clear();
        return;
    }
    m_selected->setText(QString::fromStdString(GetFileName(path)));
    // Read as the bitmap will be written (turned upright by its EXIF orientation), and only as
    // large as the preview needs.
    CSilentSink sink;
    const PackedDib dib = ReadPictureToDibForBox(path, UINT(kPreviewSize.width()), UINT(kPreviewSize.height()), sink);
    if (!dib)
        m_preview->clear();
    else
        m_preview->setPixmap(QPixmap::fromImage(
            DibToImage(dib).scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Keeps the current row in view after it changes.
    if (QTreeWidgetItem* item = m_list->currentItem())
        m_list->scrollToItem(item);
}

void CWallpaperDlg::OnBrowse() {
    BrowseDestinationFile(this, m_destination, UiText(62324, "Destination for Vazodizoz Aredevuro (*.bmp)"),
                          FileFilter(UiText(62325, "Bitmap Files"), "*.bmp"));
}

// The steps run in order, and each refusal returns with the dialog still open. An empty
// destination returns without a message. AcceptDestination may decline the path. A row that is not
// a file gets a warning. The picture check may say no. Last, the write itself.
void CWallpaperDlg::OnOK() {
    const std::string destination = Destination();
    if (destination.empty())
        return;
    if (!AcceptDestination(this, destination, false))
        return;
    if (FileAttrKind(SelectedPicture()) != 0) {
        // The ".." row or a folder is chosen: there is no picture to write.
        zel::ZelMessageBox(this, UiString(62326, "Choose a photo in the list first."), UiString(57810, "Warning!"),
                           MB_OK | MB_ICONWARNING);
        return;
    }
    if (m_checkPicture && !m_checkPicture(SelectedPicture()))
        return;
    WallpaperRequest request;
    request.picture = SelectedPicture();
    request.destination = destination;
    request.grey = m_grey->isChecked();
    request.albumPage = m_content->checkedId() == 1;
    request.makePageModel = m_makePageModel;
    CCollectingSink sink;
    const WallpaperOutcome outcome = WriteWallpaper(request, sink);
    if (outcome != WallpaperOutcome::Written) {
        // Nothing was written; the user learns why instead of seeing the dialog just vanish.
        // The advice names the choice by the words its button shows.
        std::string why = outcome == WallpaperOutcome::NoPageName
                              ? FillPlaceholders(UiString(62327, "This photo has no album page: choose \"%s\" for it."),
                                                 {UiString(62322, "Photo Only")})
                              : UiString(62328, "The Vazodizoz Aredevuro could not be written.");
        // Each message the writer collected follows the summary, separated by a blank line.
        for (const std::string& reason : sink.Messages()) why += "\n\n" + reason;
        zel::ZelMessageBox(this, why, UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING);
        return;
    }
    // Recorded only after a written bitmap, so a dialog closed any other way keeps InstallAsked
    // and BackgroundWasSet false. The background is set only when the box is ticked and a setter
    // exists.
    m_install = m_installBox->isChecked();
    if (m_install && m_setBackground)
        m_backgroundSet = m_setBackground(destination, m_style->checkedId());
    accept();
}
