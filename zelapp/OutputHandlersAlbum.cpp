// The self-playing album outputs beside the album program: the e-mail album, packed into a ZIP
// to mail, and the autorun CD folder.

#include <QDialog>

#include <cerrno>
#include <filesystem>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "create/AutorunCdDlg.h"
#include "create/AutorunCdFiles.h"
#include "create/CreateStrings.h"
#include "create/EmailAlbumDlg.h"
#include "create/EmailAlbumOutput.h"
#include "create/OutputDestination.h"
#include "create/OutputDoneDlg.h"
#include "create/OutputJob.h"
#include "create/ReceiverRemarks.h"
#include "platform/MailComposer.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OutputHandlers.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

void Warn(CMainFrame& frame, const std::string& text) {
    ZelMessageBox(&frame, text, UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

// Builds the e-mail album with the dialog's choices and packs it into a new ZIP at zipPath,
// behind a "Processing!" window with the caption (empty: the output's own). 0 when the ZIP was
// written; otherwise the user has been told why not.
int MakeEmailAlbumZip(CMainFrame& frame, const CEmailAlbumDlg& choices, const std::string& zipPath,
                      const std::string& caption) {
    // A fresh run folder holds the built program, which is then packed into the ZIP.
    COutputRunFolder run;
    if (!run.IsValid()) {
        Warn(frame,
             UiString(
                 62084,
                 "The Email-Sized Photo Album could not be made: there is no temporary folder."));
        return -4;
    }
    AlbumProgramRequest request;
    request.outputType = OutputJob::kEmailAlbum;
    // No password is set: the e-mail album is built without one.
    request.outputPath = run.Path() + "/" + kEmailProgramName;
    request.email = ComputeEmailAlbumSizes(choices.AlbumWidth());
    request.quality = choices.Quality();
    request.withMusic = choices.WithMusic();
    request.caption = caption;
    request.runFolder = run.Path();
    const int code = BuildAlbumProgram(frame, request);
    // BuildAlbumProgram has already told the user; its code (-1, -4, -5, -7 or
    // kAlbumProgramNotWritten) passes through.
    if (code != 0)
        return code;
    if (!WriteEmailAlbumZip(request.outputPath, zipPath)) {
        Warn(frame, FillPlaceholders(
                        UiString(62085, "The Email-Sized Photo Album could not be written to %s."),
                        {zipPath}));
        return -4;
    }
    return 0;
}

// The size the album's ZIP would have, measured by building it once into a file of its own.
std::optional<uint64_t> MeasureEmailAlbum(CMainFrame& frame, const CEmailAlbumDlg& choices) {
    // A run folder of its own keeps the measuring ZIP away from the user's destination;
    // MakeEmailAlbumZip builds in yet another one.
    COutputRunFolder measuring;
    if (!measuring.IsValid())
        return std::nullopt;
    const std::string zipPath = measuring.Path() + "/Email_Album.zip";
    // The evaluating caption tells the user this run only measures.
    if (MakeEmailAlbumZip(frame, choices, zipPath, LoadResString(IDS_EVALUATING_SIZE)) != 0)
        return std::nullopt;
    std::error_code error;
    // The error_code form does not throw; any failure gives no size.
    const uintmax_t size = fs::file_size(zipPath, error);
    if (error)
        return std::nullopt;
    return size;
}

void OfferMail(CMainFrame& frame, const std::string& zipPath) {
    std::error_code error;
    // The mail program gets an absolute path; when that cannot be formed, the path as given is
    // used.
    const std::string absolute = fs::absolute(zipPath, error).string();
    // The subject of the message the mail program opens.
    const std::string subject = UiString(62086, "Email-Sized Photo Album");
    if (!platform::ComposeMailWithAttachment(error ? zipPath : absolute, subject))
        Warn(frame, FillPlaceholders(
                        UiString(62087,
                                 "No mail program could be started on this desktop (xdg-email "
                                 "is missing). Attach %s to a message in your mail program."),
                        {zipPath}));
}

}  // namespace

int CreateEmailAlbum(CMainFrame& frame) {
    // An empty album ends before any question or dialog.
    if (frame.m_PageList.isEmpty())
        return -1;
    RegisterCreateStrings();
    // Said before the user spends time on the dialog: nothing in it can protect the photos.
    if (AlbumIsInProtector(frame) && !ConfirmPlainProtectorOutput(&frame, IDS_OUTPUT_NAME_EMAIL))
        return -3;
    CEmailAlbumDlg dialog(&frame, AlbumHeaderOf(frame), frame.GetMusicPath());
    // Each call of the measurer builds and packs the whole album once, with the choices the dialog
    // holds at that moment.
    dialog.SetMeasurer([&frame](const CEmailAlbumDlg& choices) { return MeasureEmailAlbum(frame, choices); });
    if (dialog.exec() != QDialog::Accepted)
        return -3;
    const std::string zipPath = dialog.Destination();
    std::error_code madeError;
    // A failure here is not reported on its own: MakeEmailAlbumZip then cannot write the ZIP and
    // warns with its path.
    fs::create_directories(fs::path(zipPath).parent_path(), madeError);
    const int code = MakeEmailAlbumZip(frame, dialog, zipPath, "");
    if (code != 0)
        return code;
    ShowOutputDone(
        &frame, UiString(62082, "Create: Email-Sized Photo Album"),
        UiString(62088, "The Email-Sized Photo Album is successfully created as follows! "),
        zipPath,
        EmailAlbumRemarkText(),
        OutputDoneAction{UiString(62090, "Send by &E-mail..."),
                         [&frame, zipPath] { OfferMail(frame, zipPath); }});
    return 0;
}

int CreateAutorunCD(CMainFrame& frame) {
    if (frame.m_PageList.isEmpty())
        return -1;
    RegisterCreateStrings();
    CAutorunCdDlg dialog(&frame, AlbumHeaderOf(frame));
    if (dialog.exec() != QDialog::Accepted)
        return -3;
    const std::string folder = dialog.Destination();
    // Checked before the password question and before any folder is made, so a refusal leaves
    // nothing behind.
    if (RefuseAlbumProgramWithoutRoom(frame, OutputJob::kAutorunCd, folder + "/" + kCdProgramName))
        return kAlbumProgramNotWritten;
    std::string password = dialog.Password();
    std::string description = dialog.Description();
    // May replace password and description with the album's own; false means the user chose to
    // make nothing.
    if (!OfferAlbumPassword(frame, IDS_OUTPUT_NAME_CD, password, description))
        return -3;
    std::error_code error;
    // Noted before MakeCdExePath, which may create the folder, so the clean-up can tell a folder
    // it made from one that was already there.
    const bool folderWasThere = fs::is_directory(folder, error);
    std::string programPath;
    if (!MakeCdExePath(folder, programPath)) {
        Warn(frame,
             FillPlaceholders(UiString(62091,
                                       "The folder %s could not be made. Please choose a folder "
                                       "whose parent folder exists."),
                              {folder}));
        return -4;
    }
    // A failed CD leaves no folder of its making behind, empty or half-filled.
    const auto removeMadeFolder = [&] {
        if (folderWasThere)
            return;
        // Only the three files this output writes are removed; with the error_code form a missing
        // file is no failure.
        for (const char* name : {kCdProgramName, "autorun.inf", "autorun.sh"})
            fs::remove(fs::path(folder) / name, error);
        // Removing a directory fails while it is not empty, so any other files keep the folder.
        fs::remove(folder, error);  // only when nothing else came into it meanwhile
    };
    // The other fields keep their defaults: quality 79, music on, the output's own caption and an
    // empty runFolder.
    const int code = BuildAlbumProgram(
        frame, AlbumProgramRequest{.outputType = OutputJob::kAutorunCd,
                                     .outputPath = programPath,
                                     .password = password,
                                     .description = description});
    if (code != 0) {
        removeMadeFolder();
        return code;
    }
    if (!WriteAutorunFiles(folder)) {
        // errno is read before the clean-up, whose file calls may change it.
        const std::string reason = SystemReasonText(errno);
        removeMadeFolder();
        Warn(frame, FillPlaceholders(
                        UiString(62092,
                                 "The files that start the CD (autorun.inf, autorun.sh) could "
                                 "not be written to %s:\n\n%s"),
                        {folder, reason}));
        return -4;
    }
    ShowOutputDone(
        &frame, UiString(62083, "Create: Autorun Photo Album CD"),
        UiString(62093, "The Destination Folder is successfully created as follows! "), folder,
        AutorunCdRemarkText());
    return 0;
}

}  // namespace zel
