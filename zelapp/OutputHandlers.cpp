/*
 * Runs the main frame's creation outputs: the wallpaper, the screen saver, the video disc file,
 * the backup ZIP of one folder and the backup of the three working folders. The album is the
 * frame's m_PageList, and the album folder is the folder of its first page. Each output asks
 * through its dialog, checks Photo Protector membership or login and free space, runs its work
 * (long steps in a modal job with progress), lists files that failed, and ends with a done box. It
 * returns 0 when the flow ran through and a negative code where it stopped early.
 * InstallOutputHandlers routes the frame's messages to these functions.
 */
#include "zelapp/OutputHandlers.h"

#include <filesystem>

#include "core/files/DiskDrives.h"
#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/SystemReason.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/ui/LongJob.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "create/BackupFolderDlg.h"
#include "create/BackupZip.h"
#include "create/BackupZipDlg.h"
#include "create/CreateStrings.h"
#include "create/DestinationSpace.h"
#include "create/OutputDestination.h"
#include "create/OutputDoneDlg.h"
#include "create/PhotoVcdDlg.h"
#include "create/PlayerSettingsOutput.h"
#include "create/ScreenSaverBuild.h"
#include "create/ScreenSaverDlg.h"
#include "create/SetAlbumPasswordDlg.h"
#include "create/VcdProgressDlg.h"
#include "create/VideoDiscEstimate.h"
#include "create/WallpaperDlg.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"
#include "platform/XScreenSaver.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/ScreenSaverSettings.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "zelapp/MainFrame.h"
#include "zelapp/MainFrameAlbum.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

// A refusal of this file's outputs, in the "Warning!" box.
void WarnOfOutput(CMainFrame& frame, const std::string& text) {
    ZelMessageBox(&frame, text, UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING);
}

// Empty when no pages are listed; otherwise the parent of the first page, so "/a/Trip/p1.jpg"
// gives "/a/Trip".
std::string AlbumFolderOf(const CMainFrame& frame) {
    if (frame.m_PageList.isEmpty())
        return {};
    return fs::path(frame.m_PageList.front().toStdString()).parent_path().string();
}

// The Photo Protector folder or any folder below it, while its photos lie deciphered on disk.
bool IsLoggedInProtectorFolder(const std::string& folder) {
    // False without an app, while logged out, or when no Protector folder is set; IsWithinFolder
    // decides the remaining cases.
    CZELApp* app = TheApp();
    if (!app || !app->m_Account.m_bLoggedIn || app->m_szProtectorDir.empty())
        return false;
    return IsWithinFolder(folder, app->m_szProtectorDir);
}

// The Protector question of an output, its name filled in from the string table.
std::string ProtectorQuestion(uint32_t question, uint32_t outputName) {
    // The output-name strings are registered before the question text is built around the loaded
    // name.
    RegisterCreateStrings();
    return zel::ProtectorQuestion(question, LoadResString(outputName));
}

// At most 20 names are listed, then a "..." line: 25 failures show the first 20 names and "...".
void ShowFailures(CMainFrame& frame, const std::vector<std::string>& failed) {
    if (failed.empty())
        return;
    std::string names;
    for (size_t i = 0; i < failed.size() && i < 20; ++i)
        names += failed[i] + "\n";
    if (failed.size() > 20)
        names += "...\n";
    ZelMessageBox(&frame, BackupFailText(names), UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING);
}

}  // namespace

// Only the first page decides whether the whole album counts as inside the Protector.
bool AlbumIsInProtector(const CMainFrame& frame) {
    return !frame.m_PageList.isEmpty() && PhotoIsInProtector(frame.m_PageList.front().toStdString());
}

// Tests the folder that holds the file, not the file path itself; an empty path or an unset
// Protector folder gives false.
bool PhotoIsInProtector(const std::string& path) {
    CZELApp* app = TheApp();
    return app && !app->m_szProtectorDir.empty() && !path.empty() &&
           IsWithinFolder(fs::path(path).parent_path().string(), app->m_szProtectorDir);
}

// True means go on and false means abandon. The question is skipped when a password is already set
// or the album is outside the Protector. No goes on with no password; Yes opens the password
// dialog, and declining it abandons; any other answer abandons.
bool OfferAlbumPassword(CMainFrame& frame, uint32_t outputName, std::string& password, std::string& description) {
    if (!password.empty() || !AlbumIsInProtector(frame))
        return true;
    const int answer =
        ZelMessageBox(&frame, ProtectorQuestion(IDS_PROTECTOR_PASSWORD_QUESTION, outputName),
                      LoadResString(IDS_QUESTION_CAPTION), MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    CSetAlbumPasswordDlg dialog(&frame);
    if (dialog.DoModal() != IDOK)
        return false;
    password = dialog.Password();
    description = dialog.Description();
    return true;
}

// Registers the output names before the string-based overload loads one by its id.
bool ConfirmPlainProtectorOutput(QWidget* owner, uint32_t outputName) {
    RegisterCreateStrings();
    return ConfirmPlainProtectorOutput(owner, LoadResString(outputName));
}

// Renders the working inside theme as an editor background, copies it into a new unique file in
// the given folder, then removes the rendered file whatever the copy did. It returns the copy's
// path, or empty when rendering, the temp name or the copy failed.
std::string RenderPageModel(CMainFrame& frame, const std::string& folder) {
    const std::string background = frame.MakeEditorBackground(frame.m_WorkingSettings.insideTheme);
    if (background.empty())
        return {};
    std::string model;
    if (std::optional<std::string> file = platform::MakeUniqueTempFile(folder, "qivmodel", ".bmp")) {
        std::error_code error;
        fs::copy_file(background, *file, fs::copy_options::overwrite_existing, error);
        if (!error)
            model = *file;
    }
    RemoveFileNormal(background);
    return model;
}

// Without album pages the dialog starts in the organizer folder. Returns -2 when the dialog is not
// accepted, else 0 after the done box.
int CreateWallpaper(CMainFrame& frame, const std::string& callerPath) {
    std::string folder = AlbumFolderOf(frame);
    if (folder.empty()) {
        if (CZELApp* app = TheApp())
            folder = app->m_szOrganizerDir;
    }
    CWallpaperDlg dialog(&frame, folder, callerPath, MakeFileListSource());
    dialog.SetPageModelMaker([&frame](const std::string& runFolder) { return RenderPageModel(frame, runFolder); });
    // The photo is chosen in the dialog, from any folder: it is asked about once it is known.
    dialog.SetPictureCheck([&dialog](const std::string& picture) {
        return !PhotoIsInProtector(picture) || ConfirmPlainProtectorOutput(&dialog, IDS_OUTPUT_NAME_WALLPAPER);
    });
    if (dialog.exec() != QDialog::Accepted)
        return -2;
    ShowOutputDone(&frame, UiString(62050, "Create: Vazodizoz Aredevuro"),
                   UiString(62053, "The Vazodizoz Aredevuro is successfully created as follows! "),
                   dialog.Destination(),
                   WallpaperDoneNote(dialog.InstallAsked(), dialog.BackgroundWasSet()));
    return 0;
}

// Lists the cover file, then the pages in order, then the back file, all in the first page's
// folder. Each extra file is taken only when FileAttrKind reports 0 for it: 10 pages with both
// files give 12 frames, and with neither they give 10.
std::vector<std::string> VideoDiscFrameList(const QStringList& pages) {
    std::vector<std::string> frames;
    if (pages.isEmpty())
        return frames;
    const std::string folder = fs::path(pages.front().toStdString()).parent_path().string() + "/";
    if (FileAttrKind(folder + "qiv_cvpg.x9k") == 0)
        frames.push_back(folder + "qiv_cvpg.x9k");
    for (const QString& page : pages)
        frames.push_back(page.toStdString());
    if (FileAttrKind(folder + "qiv_bkpg.x9k") == 0)
        frames.push_back(folder + "qiv_bkpg.x9k");
    return frames;
}

// Returns -1 with no pages, after the estimate question, or on too little space; -3 when the
// Protector confirmation or the dialog is declined, or setup fails; 0 once encoding has run, with
// any failure shown.
int CreatePhotoVcd(CMainFrame& frame) {
    const int pictures = static_cast<int>(frame.m_PageList.size());
    if (pictures == 0)
        return -1;
    // Said before the user spends time on the dialog: nothing in it can protect the photos.
    if (AlbumIsInProtector(frame) && !ConfirmPlainProtectorOutput(&frame, IDS_OUTPUT_NAME_VCD))
        return -3;
    const std::string albumFolder = AlbumFolderOf(frame);
    CPhotoVcdDlg dialog(&frame, fs::path(albumFolder).filename().string(), ShownAlbumPath(albumFolder));
    if (dialog.exec() != QDialog::Accepted)
        return -3;
    // The cover and back pages count only when the album has them.
    const std::vector<std::string> frames = VideoDiscFrameList(frame.m_PageList);
    // The estimate counts the frames, cover and back included, not just the pages.
    const VideoDiscEstimate estimate = EstimateVideoDisc(static_cast<int>(frames.size()), dialog.SecondsPerImage());
    // Only an answer of 6 goes on; every other answer returns -1.
    if (ZelMessageBox(&frame, VideoDiscEstimateQuestion(estimate), LoadResString(IDS_QUESTION_CAPTION),
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != 6)
        return -1;
    // Said now, not after minutes of encoding.
    if (FreeBytesAtDestination(dialog.OutputPath()) <= uint64_t(estimate.bytes)) {
        ZelMessageBox(&frame, NotEnoughSpaceText(dialog.OutputPath()), UiString(57810, "Warning!"),
                      MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return -1;
    }
    COutputRunFolder run;
    if (!run.IsValid()) {
        WarnOfOutput(
            frame,
            UiString(62054, "The Zedaz EDE File could not be made: there is no temporary folder."));
        return -3;
    }
    VideoDiscParams params;
    params.frames = frames;
    params.secondsPerImage = dialog.SecondsPerImage();
    params.albumPages = dialog.AlbumPages();
    params.outputPath = dialog.OutputPath();
    params.audioPath = platform::ProgramFolder() + "vcd_def0.mp2";
    params.runFolder = run.Path();
    // value_or leaves a library path empty when the file is not found.
    params.encoderLibrary = platform::OwnFilePath("Mpegenc.dll").value_or("");
    params.multiplexerLibrary = platform::OwnFilePath("Mplex.dll").value_or("");
    // A page model is needed only for album pages; a theme that cannot be rendered stops with -3.
    if (params.albumPages) {
        params.pageModel = RenderPageModel(frame, run.Path());
        if (params.pageModel.empty()) {
            WarnOfOutput(
                frame,
                UiString(62055,
                         "The album pages could not be made: the album's page theme is missing."));
            return -3;
        }
    }
    CVcdProgressDlg progress(&frame, params);
    const int result = progress.Run();
    if (result == QDialog::Accepted) {
        ShowOutputDone(
            &frame, UiString(62056, "Create: Zedaz EDE"),
            UiString(62057, "The Zedaz EDE File is successfully created as follows! "),
            params.outputPath,
            UiString(62058,
                     "Note:\nBurn this file onto a CD in VCD format. The disc plays on PAL "
                     "television systems."));
        return 0;
    }
    switch (progress.Outcome()) {
    case VideoDiscOutcome::Cancelled:
        break;
    case VideoDiscOutcome::NoLibrary:
        WarnOfOutput(
            frame, UiString(62059,
                            "The Zedaz EDE File could not be made: the MPEG libraries are missing "
                            "from the program folder."));
        break;
    case VideoDiscOutcome::NotWritten:
        // This warning appears only while the run folder still has more free space than pictures ×
        // kVideoDiscBytesPerPicture, using the page count. Otherwise no warning is shown.
        if (FreeBytesAtDestination(run.Path()) > uint64_t(pictures) * kVideoDiscBytesPerPicture)
            WarnOfOutput(
                frame,
                FillPlaceholders(UiString(62060, "The Zedaz EDE File could not be written to %s."),
                                 {params.outputPath}));
        break;
    default:
        WarnOfOutput(
            frame,
            UiString(
                62061,
                "The Zedaz EDE File could not be made: the MPEG encoder failed (mjpegtools)."));
        break;
    }
    return 0;
}

namespace {

// Why the saver could not be installed, in the language file's words.
std::string SaverInstallReason(const platform::SaverInstallFailure& failure) {
    using Step = platform::SaverInstallFailure::Step;
    // NotWritten, and any step value the switch does not return for, falls through to the write
    // message below.
    switch (failure.step) {
    case Step::NoXScreenSaver:
        return UiString(62095, "xscreensaver is not installed on this desktop.");
    case Step::UnquotablePath:
        return FillPlaceholders(
            UiString(62096, "the path %s holds a character xscreensaver cannot be given."),
            {failure.path});
    case Step::NotRead:
        return FillPlaceholders(UiString(62097, "%s could not be read: %s."),
                                {failure.path, SystemReasonText(failure.errorNumber)});
    case Step::NotWritten:
        break;
    }
    return FillPlaceholders(UiString(62098, "%s could not be written: %s."),
                            {failure.path, SystemReasonText(failure.errorNumber)});
}

}  // namespace

// Three notes: install asked and done, install asked but failed with the reason, or install not
// asked.
std::string ScreenSaverDoneNote(bool installAsked, bool installed,
                                const platform::SaverInstallFailure& whyNot) {
    if (installAsked && installed)
        return UiString(62062,
                        "Note:\nIt is now the screen saver of xscreensaver on this computer.");
    if (installAsked)
        return FillPlaceholders(
            UiString(62063,
                     "Note:\nIt could not be installed as the system's screen saver: %s"
                     "\nYou can run the file by hand: it shows the album until you "
                     "press a key or move the mouse."),
            {SaverInstallReason(whyNot)});
    return UiString(62064, "Note:\nRun the file to show the album; a key or a mouse move ends it.");
}

// Returns -1 with no pages, -2 when the Protector confirmation or the dialog is declined, -3 when
// the file was not written, and 0 after the done box.
int CreateScreenSaver(CMainFrame& frame) {
    if (frame.m_PageList.isEmpty())
        return -1;
    if (AlbumIsInProtector(frame) && !ConfirmPlainProtectorOutput(&frame, IDS_OUTPUT_NAME_SAVER))
        return -2;
    std::vector<std::string> pages;
    for (const QString& page : frame.m_PageList)
        pages.push_back(page.toStdString());
    CScreenSaverDlg dialog(&frame, pages, fs::path(AlbumFolderOf(frame)).filename().string());
    if (dialog.exec() != QDialog::Accepted)
        return -2;
    COutputRunFolder run;
    ScreenSaverJob job;
    job.pages = pages;
    job.albumPages = dialog.AlbumPages();
    job.runFolder = run.Path();
    job.outputPath = dialog.Destination();
    job.saverProgram = platform::OwnFilePath("ZelSaver.scr").value_or("");
    // The album's settings file of the program folder with this saver's keys, made for this run.
    job.settingsFile = CopyPlayerSettingsIntoRun(platform::ProgramFolder(), run.Path(), PlayerKind::Zelcab).value_or("");
    // Without a written settings file no build runs. The page model is made only when album pages
    // are wanted and the settings exist.
    const bool settingsWritten = !job.settingsFile.empty() && WriteScreenSaverSettings(job.settingsFile, dialog.Settings());
    if (job.albumPages && settingsWritten)
        job.pageModel = RenderPageModel(frame, run.Path());
    ScreenSaverBuildResult result;
    if (settingsWritten) {
        CProcessingDlg progress(&frame);
        progress.SetCaption(UiString(62065, "Create: Rezov Avadud Avedo ..."));
        progress.SetText(LoadResString(IDS_HANDING_DATA));
        // One step per page plus three more for the remaining build steps.
        progress.SetMaximum(static_cast<int>(pages.size()) + 3);
        // The job is copied so the reporter hook belongs to this run only; result is written by
        // reference and read after RunModalJob returns.
        RunModalJob(progress, [&job, &result](const CProgressReporter& reporter) {
            ScreenSaverJob steps = job;
            steps.progressStep = [&reporter](const std::string& name) { reporter.Step(name); };
            result = ScreenSaverBuildThread(steps);
        });
    }
    ShowFailures(frame, result.failed);
    if (!result.written) {
        WarnOfOutput(
            frame,
            FillPlaceholders(UiString(62066, "The Rezov Avadud Avedo could not be written to %s."),
                             {job.outputPath}));
        return -3;
    }
    platform::SaverInstallFailure whyNot;
    // Installing is tried only when the dialog asked for it; whyNot is what the note reports when
    // it fails.
    const bool installed = dialog.Install() && platform::InstallXScreenSaver(job.outputPath, &whyNot);
    ShowOutputDone(&frame, UiString(62067, "Create: Rezov Avadud Avedo"),
                   UiString(62068, "The Rezov Avadud Avedo is successfully created as follows! "),
                   job.outputPath, ScreenSaverDoneNote(dialog.Install(), installed, whyNot));
    return 0;
}

// counts is reset first, so every early return reports zeros. Returns -1 on too little space, -3
// when no ZIP path can be made or the file is not written, and 0 once it is written, even with
// some files failed and counted.
int StartBackupZip(CMainFrame& frame, const std::string& folder, const std::string& name,
                   const std::string& destinationFolder, bool wholeBackup, BackupZipCounts& counts) {
    counts = BackupZipCounts{};
    const FolderTotals totals = CountFolderTotals(folder);
    if (!BackupFits(FreeBytesAtDestination(destinationFolder), totals.bytes)) {
        ZelMessageBox(&frame, NotEnoughSpaceText(destinationFolder), UiString(57810, "Warning!"),
                      MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return -1;
    }
    std::string zipPath;
    if (!MakeZipPath(destinationFolder, zipPath, name)) {
        ZelMessageBox(&frame, BackupFailText(destinationFolder), UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING);
        return -3;
    }
    BackupZipJob job;
    job.source = folder;
    job.zipPath = zipPath;
    // The encipher hook is set only for a logged-in Protector folder; it refers to the app's
    // account record, which outlives the job.
    if (IsLoggedInProtectorFolder(folder)) {
        // While the user is logged in the folder lies deciphered on disk; the backup takes the
        // files enciphered for the account, as they are kept when logged out.
        const AccountRecord& account = TheApp()->m_Account;
        job.encipher = [&account](const std::string& plain, const std::string& ejp) {
            return EncryptToFile(account, plain, ejp) == kEjpDone;
        };
    }
    CProcessingDlg dialog(&frame);
    dialog.SetCaption(
        wholeBackup ? UiString(62069, "Create: Mnemora Backup Folder ...")
                    : FillPlaceholders(UiString(62070, " Create: %s ..."), {GetFileName(zipPath)}));
    dialog.SetText(LoadResString(IDS_HANDING_DATA));
    // Files plus six steps, capped at 2^30 so the value fits an int: 100 files give a maximum of
    // 106.
    dialog.SetMaximum(static_cast<int>(std::min<uint64_t>(totals.files + 6, 1u << 30)));
    BackupZipResult result;
    RunModalJob(dialog, [&job, &result](const CProgressReporter& reporter) {
        BackupZipJob steps = job;
        steps.progressStep = [&reporter](const std::string& entry) { reporter.Step(entry); };
        result = BackupZipThread(steps);
    });
    ShowFailures(frame, result.failed);
    counts.enciphered = result.enciphered;
    counts.failed = result.failed.size();
    if (!result.written) {
        WarnOfOutput(frame,
                     FillPlaceholders(UiString(62071, "The backup file %s could not be written."),
                                      {zipPath}));
        return -3;
    }
    return 0;
}

// Trailing slashes are removed only from the shown path, keeping at least one character: "/a/b//"
// shows "/a/b", and "/" stays "/". The dialog and the ZIP still get the folder as given.
int CreateBackupZip(CMainFrame& frame, const std::string& folder) {
    std::string shown = folder;
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    CBackupZipDlg dialog(&frame, folder, ShownAlbumPath(shown));
    if (dialog.exec() != QDialog::Accepted)
        return -2;
    // The chosen destination is split into the ZIP's base name and its folder.
    const BackupZipTarget target = BackupZipTargetOf(dialog.Destination());
    BackupZipCounts counts;
    const int code = StartBackupZip(frame, folder, target.baseName, target.folder, false, counts);
    if (code != 0)
        return code;
    // Completeness is claimed only when it is true; the files left out were named just before.
    std::string note =
        counts.failed == 0
            ? UiString(62072,
                       "Remark:\nAll photos and album pages of the folder are in this ZIP file.")
            : UiString(62073,
                       "Remark:\nThe files named before could not be packed; all other photos and "
                       "album pages of the folder are in this ZIP file.");
    if (counts.enciphered > 0)
        note += "\n" + UiString(62074, "The Photo Protector files are in it enciphered (*.ejp).");
    ShowOutputDone(
        &frame, UiString(62051, "Create: Album Backup File (*.zip)"),
        UiString(62075, "The Album Backup File (*.zip) is successfully created as follows! "),
        target.Path(), note);
    return 0;
}

// Zips each working folder into the destination under its string-table name. The first nonzero
// code from StartBackupZip is returned at once, and ZIPs already written stay. Returns -3 without
// an app.
int CreateBackupFolder(CMainFrame& frame, const std::string& destination) {
    CZELApp* app = TheApp();
    if (!app)
        return -3;
    const std::pair<int, const std::string*> rows[] = {
        {57833, &app->m_szOrganizerDir}, {57835, &app->m_szMusicDir}, {57834, &app->m_szProtectorDir}};
    int enciphered = 0;
    size_t failed = 0;
    std::string empty;
    // The counts of all zipped folders are summed for the final note.
    for (const auto& [nameId, folder] : rows) {
        // An empty working folder (no music yet) has nothing to keep; it never stops the backup.
        if (CountFolderTotals(*folder).files == 0) {
            empty += "\n" + FillPlaceholders(UiString(62076, "%s is empty: it has no ZIP file."),
                                             {LoadResString(nameId)});
            continue;
        }
        BackupZipCounts counts;
        const int code = StartBackupZip(frame, *folder, LoadResString(nameId), destination, true, counts);
        if (code != 0)
            return code;
        enciphered += counts.enciphered;
        failed += counts.failed;
    }
    // Empty folders add their own lines after the failure line and before the enciphered line.
    std::string note = UiString(
        62077,
        "Note:\nPhoto Organizer, Background Music and Photo Protector are in it as ZIP files.");
    if (failed > 0)
        note += "\n" + UiString(62078, "The files named before could not be packed.");
    note += empty;
    if (enciphered > 0)
        note +=
            "\n" +
            UiString(62079, "The Photo Protector files are in its ZIP file enciphered (*.ejp).");
    ShowOutputDone(
        &frame, UiString(62052, "Create: Mnemora Backup Folder"),
        UiString(62080, "The Mnemora Backup Folder is successfully created as follows! "),
        destination, note);
    return 0;
}

// Returns -4 unless logged in, -2 when the dialog is declined, otherwise the backup's own code.
int RunBackupFolderOutput(CMainFrame& frame) {
    CZELApp* app = TheApp();
    if (!app || !app->m_Account.m_bLoggedIn) {
        ZelMessageBox(
            &frame,
            UiString(62081, "You need to log in Photo Protector before using Mnemora Backup!"),
            UiString(57810, "Warning!"), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return -4;
    }
    CBackupFolderDlg dialog(&frame, {app->m_szOrganizerDir, app->m_szMusicDir, app->m_szProtectorDir});
    if (dialog.exec() != QDialog::Accepted)
        return -2;
    return CreateBackupFolder(frame, dialog.Destination());
}

// Each handler returns its output's code as the message result. The wallpaper takes an optional
// caller path in lParam, with null read as empty; the backup ZIP needs a folder pointer, and null
// gives -2.
void InstallOutputHandlers(CMainFrame& frame) {
    frame.SetMessageHandler(UM_CREATE_WALLPAPER, [&frame](WPARAM, LPARAM lParam) -> LRESULT {
        const char* path = reinterpret_cast<const char*>(lParam);
        return CreateWallpaper(frame, path ? path : "");
    });
    frame.SetMessageHandler(UM_CREATE_SCREENSAVER,
                            [&frame](WPARAM, LPARAM) -> LRESULT { return CreateScreenSaver(frame); });
    frame.SetMessageHandler(UM_CREATE_PHOTO_VCD,
                            [&frame](WPARAM, LPARAM) -> LRESULT { return CreatePhotoVcd(frame); });
    frame.SetMessageHandler(UM_CREATE_BACKUP_ZIP, [&frame](WPARAM, LPARAM lParam) -> LRESULT {
        const char* folder = reinterpret_cast<const char*>(lParam);
        return folder ? CreateBackupZip(frame, folder) : -2;
    });
    frame.SetMessageHandler(UM_CREATE_EMAIL_ALBUM,
                            [&frame](WPARAM, LPARAM) -> LRESULT { return CreateEmailAlbum(frame); });
    frame.SetMessageHandler(UM_CREATE_AUTORUN_CD,
                            [&frame](WPARAM, LPARAM) -> LRESULT { return CreateAutorunCD(frame); });
    frame.SetMessageHandler(UM_CREATE_BACKUP_FOLDER,
                            [&frame](WPARAM, LPARAM) -> LRESULT { return RunBackupFolderOutput(frame); });
}

}  // namespace zel
