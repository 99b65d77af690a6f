/*
 * Holds the uninstall steps as free functions that a caller runs in order: the first question, the
 * count of enciphered Protector photos, a confirmation, the desktop link to the root and the
 * removal with its final message. Each step stands alone and passes nothing to the next, so the
 * caller decides which to skip. Every message box here has no owner and carries kTopmost. The
 * confirmations go through RunConfirmation, so an installed answerer takes the dialog's place.
 * Texts come by the ids of UninstallStrings.h, and their "%s" places are filled by
 * FillPlaceholders in order.
 */
#include "uninstall/UninstallSteps.h"

#include <filesystem>

#include "core/account/AccountRecord.h"
#include "core/account/WorkingFolders.h"
#include "core/files/FolderTree.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/Shortcuts.h"
#include "core/files/TextHelpers.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/CaseFold.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/ShellFolders.h"
#include "uninstall/UninstallStrings.h"

namespace uninst {
namespace {

namespace fs = std::filesystem;

// The uninstaller has no window of its own: its boxes stand alone, above the desktop.
constexpr uint32_t kTopmost = MB_TOPMOST | MB_SETFOREGROUND;

// The sentence naming the Folder-Album twice, one text for a language file; a language file of
// earlier versions gives it in three pieces around the name, and still reaches it through them.
std::string MovedAndLinkedText() {
    // The fallback keeps both quoted "%s" places, so ConfirmUninstall fills the same two values
    // whichever form is used.
    return UiString(IDS_MOVED_AND_LINKED, LoadResString(IDS_MOVED_TO_FOLDER) + " \"%s\" " +
                                              LoadResString(IDS_SHORTCUT_LINK_TO) + " \"%s\" " +
                                              LoadResString(IDS_CREATED_ON_DESKTOP));
}

// A photo the Protector holds enciphered: the walk names each one ".ejp".
bool IsEnciphered(const std::string& path) {
    // The size test keeps a bare ".ejp" from counting; the suffix is compared without case, so
    // "a.EJP" counts.
    return path.size() > 4 && platform::EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".ejp");
}

// Each path is followed by a newline, so the list reads one per line inside the warning; an empty
// list gives "".
std::string Listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + "\n";
    return text;
}

}  // namespace

// Cancel, closing the box and the preselected No all answer false alike.
bool AskUninstallNow() {
    return zel::ZelMessageBox(nullptr, LoadResString(IDS_UNINSTALL_NOW_QUESTION),
                              LoadResString(IDS_CAPTION_QUESTION),
                              MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION | kTopmost) == IDYES;
}

// Trailing separators are dropped first: "/home/u/Mnemora/Folder-Album/" gives "Folder-Album".
// With no separator find_last_of answers npos, and npos + 1 wraps to 0, so the whole text is
// returned; an empty root gives "".
std::string RootFolderName(const std::string& root) {
    std::string trimmed = root;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    return trimmed.substr(trimmed.find_last_of('/') + 1);
}

std::string ProtectorFolderOf(const std::string& root) {
    // A default AccountRecord is passed, so only `root` decides which folder is found.
    return FindWorkingFolders(AccountRecord(), root).protector;
}

int CountProtectorFiles(const std::string& root) {
    if (root.empty())
        return 0;
    int count = 0;
    std::error_code error;
    const std::string folder = ProtectorFolderOf(root);
    // Any error ends the walk and the count so far is returned; a folder that does not exist
    // counts 0.
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // is_regular_file follows links, so links are excluded on their own to count only the
        // files themselves.
        if (it->is_regular_file(error) && !it->is_symlink(error) && IsEnciphered(it->path().string()))
            ++count;
    }
    return count;
}

bool ConfirmUninstall(const std::string& rootName) {
    ConfirmTexts texts;
    // Before ZELapp ever ran there is no root: nothing to move and no link to leave.
    texts.text = rootName.empty()
                     ? LoadResString(IDS_NO_FOLDER_ALBUM)
                     : FillPlaceholders(MovedAndLinkedText(), {rootName, rootName});
    texts.question = LoadResString(IDS_STILL_UNINSTALL);
    return RunConfirmation(CUninstallConfirmDlg::IDD, texts);
}

bool ConfirmWithoutDecryption(bool forgottenAccount) {
    ConfirmTexts texts;
    texts.text = LoadResString(IDS_NOT_DECRYPTED_WARNING);
    // Only the forgotten-account case fills the second text, and it alone is shown in the
    // three-text template IDD_EX.
    if (forgottenAccount)
        texts.secondText = LoadResString(IDS_FORGOTTEN_ACCOUNT);
    texts.question = LoadResString(IDS_STILL_UNINSTALL);
    // The button reads "&OK" here rather than the default "&Uninstall Now".
    texts.actionButton = LoadResString(IDS_OK_BUTTON);
    return RunConfirmation(forgottenAccount ? CUninstallConfirmDlg::IDD_EX
                                            : CUninstallConfirmDlg::IDD,
                           texts);
}

void LeaveRootShortcut(const std::string& root) {
    // The name test ignores case, so a root of another name gets no link.
    if (root.empty() || !ContainsNoCase(root, "Folder-Album"))
        return;
    // The link is named after the root's last part, e.g. "Folder-Album.lnk", in the desktop
    // folder.
    CreateShortcut(root, "", RootFolderName(root) + ".lnk", "", "", CSIDL_DESKTOPDIRECTORY, 0);
}

void Warn(const std::string& text) {
    zel::ZelMessageBox(nullptr, text, LoadResString(IDS_CAPTION_WARNING),
                       MB_OK | MB_ICONWARNING | kTopmost);
}

void Inform(const std::string& text) {
    zel::ZelMessageBox(nullptr, text, LoadResString(IDS_CAPTION_INFORMATION),
                       MB_OK | MB_ICONINFORMATION | kTopmost);
}

void TellNotAnInstallation(const std::string& programFolder) {
    Warn(FillPlaceholders(LoadResString(IDS_NOT_AN_INSTALLATION), {programFolder}));
}

RemovalReport RemoveAndReport(const std::string& programFolder,
                              void (*logWriter)(const std::string& line)) {
    RemovalReport report = RemoveInstallation(programFolder, logWriter);
    // Three outcomes: the folder turned out to be no installation, all was removed, or the
    // failures are listed one per line.
    if (!report.installation)
        TellNotAnInstallation(programFolder);
    else if (report.failures.empty())
        Inform(LoadResString(IDS_UNINSTALLED));
    else
        Warn(FillPlaceholders(LoadResString(IDS_NOT_ALL_REMOVED), {Listed(report.failures)}));
    return report;
}

}  // namespace uninst
