/*
 * Builds the options panel: a fixed-size dialog with the skin's Options picture as background, a
 * close button and an update button, and skin image buttons. The number, ids, pictures, places and
 * tips of those buttons come from sections of the program folder's layout file. Clicking a skin
 * button runs OnCommand with its id, which posts or sends messages to the main frame or the owner,
 * changes the protector password, or opens help pages. The help page is the installed one when
 * present; otherwise the built-in page is written to a marked temp run folder and opened from
 * there.
 */
#include "zelapp/OptionsPanelDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include "core/files/FileUtils.h"
#include "core/files/TempFolder.h"
#include "core/image/DibPainters.h"
#include "core/ui/ImageButton.h"
#include "core/ui/SkinWords.h"
#include "core/ui/ToolbarTips.h"
#include "platform/DesktopOpen.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ReplacementFile.h"
#include "protector/ProtectorAccount.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"
#include "core/ui/UiText.h"

namespace zel {
namespace {

constexpr const char* kFaqPage = "https://mnemora.example.org/faq";
// Caps the btnnums value read from the layout: a larger value leaves the panel with no skin
// buttons at all, not just the first ones.
constexpr int kMaxButtonSections = 20;

// The help that comes with the program when no help folder was installed beside it.
constexpr const char* kBuiltInHelp = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Mnemora Help</title></head>
<body style="font-family: sans-serif; max-width: 44em; margin: 2em auto">
<h1>Mnemora</h1>
<p>Mnemora keeps your photos in the <b>Folder-Album</b>: the folder tree on the left shows its
three parts, <b>Photo Organizer</b>, <b>Photo Protector</b> and <b>Background Music</b>; the list
on the right shows the photos of the folder you open.</p>
<h2 id="tutorial">Getting started</h2>
<ol>
<li>Drag photos or folders from your file manager into the list, or use the file manager's
"Copy to Photo Organizer" action.</li>
<li>Arrange them by dragging rows; the order is the order of the album's pages.</li>
<li>Click <b>Album View</b> to turn the pages of the folder as a book.</li>
<li>Click <b>Create</b> to make an e-mail album, a self-playing album, a backup and more.</li>
</ol>
<h2>Photo Protector</h2>
<p>Click the Photo Protector folder to create your account or log in. While you are logged out
its photos are encrypted on disk (<code>.ejp</code> files); logging in decrypts them, logging
out and closing Mnemora encrypt them again. Photos deleted there are deleted for good, never
moved to the Trash.</p>
<h2>Descriptions, EXIF and search</h2>
<p>Click a photo's Description cell (or the description panel) to write its description; it is
stored inside the photo file. Right-click a photo and choose <b>Show EXIF</b> for the camera's
data. <b>Search</b> finds photos by name, description, keyword and dates.</p>
<h2>Options</h2>
<p>Here you set the default album settings and Mnemora's own, move the Folder-Album to another
drive, and change the Photo Protector password.</p>
</body></html>
)";

// A missing key reads as 0, which the button code treats as an unset id or a zero place.
int ReadInt(const std::string& section, const char* key, const std::string& file) {
    return static_cast<int>(platform::GetPrivateProfileInt(section, key, 0, file));
}

}  // namespace

COptionsPanelDlg::COptionsPanelDlg(QWidget* owner) : QDialog(owner), m_owner(owner) {
    setWindowTitle(UiText(62043, "Options"));
    setFixedSize(706, 419);
    // Without a running app, or without that skin entry, the background stays null and paintEvent
    // draws nothing.
    if (CZELApp* app = TheApp()) m_background = app->LoadSkinDib("bkimage\\Options.bmp");
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, 369, width(), 2);
    auto* close = new QPushButton(UiText(62044, "&Close"), this);
    close->setGeometry(310, 383, 87, 23);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_update = new QPushButton(UiText(62045, "Check for &Updates"), this);
    m_update->setGeometry(45, 383, 150, 23);
    connect(m_update, &QPushButton::clicked, this, [] {
        if (CZELApp* app = TheApp()) app->OpenUpdatePage();
    });
    CreateButtons();
}

COptionsPanelDlg::~COptionsPanelDlg() = default;

void COptionsPanelDlg::CreateButtons() {
    CZELApp* app = TheApp();
    const std::string layout = platform::ProgramFolder() + "zl_para.ini";
    // btnnums is the last section index, not a count: a value of 2 reads btnoptions0 through
    // btnoptions2, and a missing key still reads btnoptions0.
    const int last = ReadInt("btnoptions", "btnnums", layout);
    // Without an app no button is made, since the pictures are extracted through it.
    if (last > kMaxButtonSections || !app) return;
    // Sections beyond kSlots are ignored even when btnnums allows them, so m_buttons is never
    // indexed past its end.
    for (int b = 0; b <= last && b < kSlots; ++b) {
        const std::string section = "btnoptions" + std::to_string(b);
        const int id = ReadInt(section, "id", layout);
        const std::string on = platform::GetPrivateProfileString(section, "on", "", layout);
        const std::string off = platform::GetPrivateProfileString(section, "off", "", layout);
        // A section needs a nonzero id and both picture names; an incomplete one is skipped and
        // its slot stays null.
        if (id == 0 || on.empty() || off.empty()) continue;
        const std::string onPath = app->ExtractSkinImage("bkimage\\" + on + ".bmp");
        const std::string offPath = app->ExtractSkinImage("bkimage\\" + off + ".bmp");
        // A skin without the button's pictures leaves the panel without that button.
        if (onPath.empty() || offPath.empty()) continue;
        auto* button = new CImageButton(this);
        button->setObjectName(QString::number(id));
        // The off picture goes in first and the on picture third; on failure the button is deleted
        // at once, so no half-built child stays in the dialog.
        if (!button->LoadImages(offPath, "", onPath, "")) {
            delete button;
            continue;
        }
        // The button takes its picture's size and is placed at the section's xx and yy, which are
        // 0 when missing.
        button->setGeometry(ReadInt(section, "xx", layout), ReadInt(section, "yy", layout),
                            button->PictureSize().width(), button->PictureSize().height());
        const std::string tip =
            ToolbarTip(id, platform::GetPrivateProfileString(section, "tip", "", layout));
        if (!tip.empty()) button->SetTooltipText(tip, true);
        button->SetWord(SkinButtonWord(id), SkinWordLook::OptionLabel);
        button->setCursor(Qt::PointingHandCursor);
        // OnCommand finds the slot as id minus kFirstCommand, so its reset reaches this button
        // only when section b's id is kFirstCommand plus b.
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
        m_buttons[static_cast<size_t>(b)] = button;
    }
    // Runs only after the loop, once every LoadImages call has read its pictures.
    app->DeleteSkinTemp();
}

void COptionsPanelDlg::OnCommand(int id) {
    // The clicked button's state is reset before any dialog the command opens; ids outside the
    // slot range, or with an empty slot, skip the reset.
    const int slot = id - kFirstCommand;
    if (slot >= 0 && slot < kSlots && m_buttons[static_cast<size_t>(slot)])
        m_buttons[static_cast<size_t>(slot)]->ResetState();
    CZELApp* app = TheApp();
    if (!app) return;
    switch (id) {
    case 1850:
        platform::PostUserMessage(app->MainFrame(), UM_ALBUM_SETTINGS, 1, 0);
        break;
    case 1851:
        // lParam carries this dialog as a QWidget pointer; because the message is posted, the
        // dialog must still exist when the frame handles it.
        platform::PostUserMessage(app->MainFrame(), UM_ALBUM_SETTINGS, 2,
                                  reinterpret_cast<LPARAM>(static_cast<QWidget*>(this)));
        break;
    case 1852: {
        // The old root is copied before SetupAlbumRoot may change it. The message is sent, not
        // posted, because it passes a pointer into this local string, which is valid only until
        // the case ends.
        const std::string previous = app->AlbumRoot();
        if (app->SetupAlbumRoot(false))
            platform::SendUserMessage(m_owner, UM_ALBUM_ROOT_CHANGED, 0,
                                      reinterpret_cast<LPARAM>(previous.c_str()));
        break;
    }
    case 1853:
        // A temporary account object is built on the app's account and protector folder just for
        // this password change.
        CProtectorAccount(app->m_Account, app->m_szProtectorDir).ChangePassword(this);
        break;
    case 1854:
        // The tutorial is the help page's first steps.
        platform::OpenWithDesktop("file://" + HelpPagePath() + "#tutorial");
        break;
    case 1855:
        platform::OpenWithDesktop(HelpPagePath());
        break;
    case 1856:
        platform::OpenWithDesktop(kFaqPage);
        break;
    default:
        break;
    }
}

std::string COptionsPanelDlg::HelpPagePath() {
    const std::string installed = platform::ProgramFolder() + "help/index.html";
    if (FileAttrKind(installed) == 0) return installed;
    // In a run folder of its own, marked as the suite's: the next start or the uninstaller
    // removes it, and nothing of the user's in the temp folder is taken for it.
    std::string temp;
    // Each step that fails returns the installed path, even though that file is absent.
    if (!GetTempFolder(temp)) return installed;
    const std::string folder = temp + kOutputRunPrefix + "help";
    // The folder is created with owner-only permissions only when it lacks the mark; an existing
    // unmarked folder makes mkdir fail and is rejected by the check below.
    if (!HasRunFolderMark(folder) && mkdir(folder.c_str(), 0700) == 0) {
        const int mark = WriteRunFolderMark(folder);
        if (mark >= 0) ::close(mark);
    }
    if (!HasRunFolderMark(folder)) return installed;
    const std::string written = folder + "/mnemora-help.html";
    // The built-in page is rewritten on every call, without forcing it to disk.
    platform::ReplaceFileContents(written, kBuiltInHelp, {.durable = false});
    return written;
}

void COptionsPanelDlg::paintEvent(QPaintEvent*) {
    // The picture and the cover words share the 45, 38 offset; without a background neither is
    // drawn.
    if (m_background.IsNull()) return;
    QPainter painter(this);
    DrawDibAt(painter, m_background, 45, 38);
    DrawOptionsCoverWords(painter, QPointF(45, 38));
}

}  // namespace zel
