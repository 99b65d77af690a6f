// The change of the Photo Protector password (CProtectorAccount's second half).
#include <QDialog>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "core/account/AccountRecord.h"
#include "core/files/FolderTree.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/ZelMessageBox.h"
#include "keyguard/IdleUI.h"
#include "platform/MessageBoxFlags.h"
#include "protector/AccountDialogRunner.h"
#include "protector/ChangePasswordDlg.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorAccount.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorNotices.h"
#include "protector/ProtectorStrings.h"
#include "protector/ProtectorWalk.h"

namespace {

void Tell(QWidget* owner, uint32_t textId, uint32_t captionId, uint32_t icon) {
    zel::ZelMessageBox(owner, LoadResString(textId), LoadResString(captionId),
                       MB_OK | MB_TOPMOST | icon);
}

void Warn(QWidget* owner, uint32_t textId) { Tell(owner, textId, 57810, MB_ICONWARNING); }

}  // namespace

void CProtectorAccount::ChangePassword(QWidget* owner) {
    if (!m_account.m_bLoggedIn) {
        Warn(owner, 57614);
        return;
    }
    // The guard keeps other programs' keyboard hooks from the three passwords, and stays until
    // the folder is re-enciphered and the outcome is shown.
    const bool guarded = IdleUIInit() != 0;
    if (!guarded)
        AppendLogLine("Error initializing IDle DLL -- Aborting");
    CChangePasswordDlg dialog(owner);
    if (RunAccountDialog(dialog) == QDialog::Accepted) {
        if (dialog.OldPassword() != m_account.m_szPassword)
            Warn(owner, 57795);
        else if (dialog.NewPassword().empty() || dialog.NewPassword() != dialog.Confirmation())
            Warn(owner, 57796);
        else
            ApplyNewPassword(dialog.NewPassword(), owner);
    }
    if (guarded)
        IdleUITerm();
}

void CProtectorAccount::ApplyNewPassword(const std::string& newPassword, QWidget* owner) {
    const std::string oldPassword = m_account.m_szPassword;
    int undeciphered = 0;
    if (ReencryptProtector(oldPassword, newPassword, owner, &undeciphered))
        Tell(owner, 57805, 57809, MB_ICONINFORMATION);
    else if (undeciphered > 0)
        zel::ZelMessageBox(owner,
                           FillPlaceholders(LoadResString(IDS_PROTECTOR_UNDECIPHERED_PASSWORD),
                                            {std::to_string(undeciphered)}),
                           LoadResString(57810), MB_OK | MB_TOPMOST | MB_ICONWARNING);
    else
        Warn(owner, 57794);
}

bool CProtectorAccount::ReencryptProtector(const std::string& oldPassword,
                                           const std::string& newPassword, QWidget* owner,
                                           int* undeciphered) {
    if (undeciphered)
        *undeciphered = 0;
    // The folder may carry the name of any language it was made under.
    const bool inPlace = !m_protectorDir.empty();
    // Everything is deciphered under the old password first, so that nothing stays enciphered
    // under a password the account no longer knows. As at a login, the disk must have room for
    // it: a short disk is named, and nothing is touched.
    m_account.m_szPassword = oldPassword;
    int workers = 0;
    if (inPlace && !RoomForWalk(m_protectorDir, false).largest.empty()) {
        workers = WalkWorkersWithRoom(m_protectorDir, false, owner);
        if (workers == 0) {
            AppendLogLine("Password change refused: no room to decrypt [%s]",
                          m_protectorDir.c_str());
            return false;
        }
    }
    uint64_t bytes = 0;
    const int files = CountFilesInFolder(m_protectorDir, bytes);
    std::unique_ptr<QObject> progress =
        CreateProcessingWindow(owner, LoadResString(57808), LoadResString(57807), files + 6, 0);
    std::vector<RenamedPhoto> renamed;
    std::vector<WalkFailure> failures;
    if (inPlace)
        ProtectFolderTree(m_account, m_protectorDir, false, progress.get(), &renamed, workers, &failures);
    progress.reset();
    TellRenamedPhotos(owner, m_protectorDir, renamed);
    // A file the old password could not open (another account's, or one of the account's own
    // that the walk could not finish) would be stranded under a password no login knows any
    // more: the old password stays until every file is open.
    const std::vector<std::string> left = FindUndecipheredFiles(m_protectorDir);
    if (!left.empty()) {
        AppendLogLine("Password change refused: %d file(s) not decrypted",
                      static_cast<int>(left.size()));
        const EjpCipher cipher = LoggedInCipher(m_account);
        std::vector<std::string> own;
        std::copy_if(left.begin(), left.end(), std::back_inserter(own),
                     [&](const std::string& path) { return IsEjpOf(cipher, path); });
        if (!own.empty()) {
            zel::ZelMessageBox(owner,
                               LeftFilesBox(IDS_PROTECTOR_UNDECIPHERED_NAMED, own, failures,
                                            RoomLeftText(failures, false)),
                               LoadResString(57810), MB_OK | MB_TOPMOST | MB_ICONWARNING);
        }
        if (undeciphered)
            *undeciphered = static_cast<int>(left.size() - own.size());
        return false;
    }
    m_account.m_szPassword = newPassword;
    const bool saved = m_account.SaveOptionBlock();
    // The stored account still knows only the old password: the next logout must encipher
    // under that one, or no later login could decipher the folder again.
    if (!saved)
        m_account.m_szPassword = oldPassword;
    return saved;
}
