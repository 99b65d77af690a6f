// The main frame's album outputs: the Create chooser, the album program (Photo_Album.exe) and
// the build behind the "Processing!" window. Other outputs add their Create handlers with
// SetMessageHandler (the chooser sends each output's Create message to the frame).

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QShortcut>

#include <filesystem>
#include <memory>

#include "core/files/FileUtils.h"
#include "core/files/FolderDelete.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/TempFolder.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"
#include "core/formats/MediaTypes.h"
#include "core/formats/PlayerSettingsFile.h"
#include "core/image/DibHelpers.h"
#include "core/ui/LongJob.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "create/AlbumExeDlg.h"
#include "create/CreateChooserDlg.h"
#include "create/CreateStrings.h"
#include "create/DestinationSpace.h"
#include "create/FixedPageFiles.h"
#include "create/OutputDestination.h"
#include "create/OutputJob.h"
#include "create/OutputSupport.h"
#include "create/PackageBuildWorker.h"
#include "create/PlayerLanguageOutput.h"
#include "create/PlayerSettingsOutput.h"
#include "organizer/FolderContents.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OutputHandlers.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

// The "Processing!" window of each album program: its caption and its bar's steps beyond one
// per job file (the package list and the rest).
struct BuildWindow {
    // A string resource id, loaded with LoadResString unless the request brings a caption of its
    // own.
    uint32_t caption;
    // Added to the job file count to give the progress bar's maximum.
    int extraSteps;
};
// Email and autorun CD builds have their own caption and step count; every other output type gets
// the album program's values.
BuildWindow BuildWindowOf(int outputType) {
    switch (outputType) {
        case OutputJob::kAutorunCd: return {IDS_CREATE_CD_CAPTION, 48};
        case OutputJob::kEmailAlbum: return {IDS_CREATE_EMAIL_CAPTION, 27};
        default: return {IDS_CREATE_EXE_CAPTION, 43};
    }
}

// The Create message of each output of the chooser, in the chooser's order.
constexpr unsigned kCreateMessages[CCreateChooserDlg::kOutputCount] = {
    UM_CREATE_EMAIL_ALBUM, UM_CREATE_AUTORUN_CD,  UM_CREATE_PHOTO_VCD,  UM_CREATE_ALBUM_EXE,
    UM_CREATE_SCREENSAVER, UM_CREATE_WALLPAPER,   UM_CREATE_BACKUP_ZIP, UM_CREATE_BACKUP_FOLDER,
};

// What the build worker reports for the user: a "Warning!" box owned by the progress window,
// shown by the GUI thread while the worker waits.
class CWarningBoxSink : public IMessageSink {
public:
    // The sink does not own its widget; it is the progress dialog, which outlives the worker
    // because the build joins the worker only after that dialog closes.
    explicit CWarningBoxSink(QWidget* owner) : m_owner(owner) {}
    void Report(const std::string& text) override {
        ZelMessageBox(m_owner, text, LoadResString(IDS_WARNING_CAPTION), MB_OK | MB_ICONWARNING);
    }

private:
    QWidget* m_owner;
};

// The state of the one build that runs behind the "Processing!" window.
struct PackageBuild {
    // Started by OnBuildPackage and joined by BuildAlbumProgram once the progress window has
    // closed.
    CJobWorker worker;
    // Non-null only while BuildAlbumProgram shows the progress window; OnBuildPackage does nothing
    // while it is null.
    CProcessingDlg* dialog = nullptr;
    // Reset before each build, filled by the worker and read by BuildAlbumProgram after the join.
    PackageBuildResult result;
    // Replaced for each build so that warning boxes are owned by that build's progress window.
    std::unique_ptr<CWarningBoxSink> warnings;
};
// One function-local static, made on first use and shared by BuildAlbumProgram and the message
// handler, so there is a single build state.
PackageBuild& TheBuild() {
    static PackageBuild build;
    return build;
}

// The compile date and the given line number go into the log; callers pass __LINE__.
void LogCreateError(int line) {
    AppendLogLine("[%s] %s in %d lines is error", __DATE__, "MainFrm", line);
}

// Unlike the worker's warnings, these boxes are top-most and may be owned by the frame itself.
void ShowWarning(QWidget* owner, const std::string& text) {
    ZelMessageBox(owner, text, LoadResString(IDS_WARNING_CAPTION), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

// Why a build wrote no album program, in the user's words.
std::string BuildFailureText(const PackageBuildResult& result, const std::string& outputPath) {
    // Each failure outcome maps to its own text and NoRoom gives the worker's reason unchanged;
    // Built falls through to the general message, used when the outcome is fine but the build code
    // is not.
    switch (result.outcome) {
        case PackageBuildOutcome::NoPackageList:
            return UiString(
                62500,
                "The file list of the album program (qivdata.dat) is missing from the program "
                "folder.");
        case PackageBuildOutcome::NoPageList:
        case PackageBuildOutcome::NoBuildFolder:
            return UiString(62501,
                            "The album's working files could not be made in the temporary folder.");
        case PackageBuildOutcome::NoArchive:
            return UiString(62502, "The album's photos could not be packed.");
        case PackageBuildOutcome::NoEncryption:
            return UiString(
                62503,
                "The album could not be protected: this system's ZIP library cannot encrypt it.");
        case PackageBuildOutcome::NoPlayer:
            return UiString(62504, "The album player program is missing from the program folder.");
        case PackageBuildOutcome::NoRoom:
            return result.reason;
        case PackageBuildOutcome::Built:
            break;
    }
    // With an empty reason and build code 3, the message names the output path and ends in error
    // 3.
    const std::string reason =
        result.reason.empty()
            ? FillPlaceholders(UiString(62505, "error %s"), {std::to_string(result.buildCode)})
            : result.reason;
    return FillPlaceholders(UiString(62506, "The album program could not be written to %s:\n\n%s"),
                            {outputPath, reason});
}

std::vector<std::string> PageListOf(const QStringList& pages) {
    std::vector<std::string> list;
    for (const QString& page : pages) list.push_back(page.toStdString());
    return list;
}

}  // namespace

// Installs handlers only for the album program and the build message, plus a Ctrl+Shift+C shortcut
// for the chooser.
void CMainFrame::InstallCreateHandlers() {
    RegisterCreateStrings();
    SetMessageHandler(UM_CREATE_ALBUM_EXE, [this](WPARAM w, LPARAM l) { return CreateAlbumExe(w, l); });
    SetMessageHandler(UM_BUILD_PACKAGE, [this](WPARAM w, LPARAM l) { return OnBuildPackage(w, l); });
    // Until the organizer's Create button is there, the frame's own key opens the chooser.
    // The album view's backdrop is a window of its own; the key works from any of ours, but
    // never over an open dialog.
    auto* create = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    // ApplicationShortcut lets the key fire while another of our windows, such as the backdrop,
    // has focus; the frame as parent owns the shortcut.
    create->setContext(Qt::ApplicationShortcut);
    connect(create, &QShortcut::activated, this, [this] {
        if (!QApplication::activeModalWidget())
            OnCreateChooser();
    });
}

// Lets the user pick a folder, starting at the organizer folder; on success its JPEG and TIFF
// files, in listing order, replace the page list.
bool CMainFrame::ChooseAlbumForCreate() {
    CZELApp* app = TheApp();
    const std::string start = app ? app->m_szOrganizerDir : std::string();
    const QString folder = QFileDialog::getExistingDirectory(
        this, UiText(62507, "Select Album"), QString::fromStdString(start),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // A cancelled folder dialog gives an empty string and leaves everything unchanged.
    if (folder.isEmpty())
        return false;
    CFolderContents contents;
    contents.Load(folder.toStdString(), kCategoryOrganizerPhotos);
    QStringList pages;
    for (int i = 0; i < contents.GetCount(); ++i) {
        const CFileItem* item = contents.GetAt(i);
        if (!item)
            continue;
        // The album's pages are its photos; its videos and folders are no pages.
        const std::string extension = GetFileExtension(item->GetPath());
        if (IsJpegExt(extension) || IsTiffExt(extension))
            pages << QString::fromStdString(item->GetPath());
    }
    // The page list is left untouched when the folder holds no photo.
    if (pages.isEmpty()) {
        ShowWarning(this, FillPlaceholders(UiString(62508, "The folder holds no photos:\n\n%s"),
                                           {folder.toStdString()}));
        return false;
    }
    m_PageList = pages;
    return true;
}

// Opens the Create chooser for the album on show or the tree folder, then sends the chosen
// output's Create message to the frame.
void CMainFrame::OnCreateChooser(const std::string& selectedItem, const std::string& treeFolder) {
    // The album on show, or the organizer's folder; from the frame's own key the user picks one.
    if (m_PageList.isEmpty() && treeFolder.empty() && !ChooseAlbumForCreate())
        return;
    // A shown album wins over the tree folder; the From text is the last path part with a leading
    // space, so /x/Trip shows " Trip".
    const std::string fromFolder = !m_PageList.isEmpty() ? AlbumFolder() : treeFolder;
    CCreateChooserDlg chooser(this);
    chooser.SetFromText(" " + fs::path(fromFolder).filename().string());
    if (CZELApp* app = TheApp())
        chooser.SetIconStrip(DibToImage(app->LoadSkinDib("bkimage\\btn_create.bmp")));
    if (chooser.DoModal() != IDOK)
        return;
    // Choice() indexes kCreateMessages, so it must lie below kOutputCount.
    const unsigned message = kCreateMessages[chooser.Choice()];
    // An output with no installed handler gets a notice naming it instead of a message nothing
    // answers.
    if (m_handlers.count(message) == 0) {
        ZelMessageBox(this,
                      FillPlaceholders(
                          UiString(62509, "\"%s\" cannot be created with this version of Mnemora."),
                          {CCreateChooserDlg::OutputLabel(chooser.Choice())}),
                      LoadResString(57812), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        return;
    }
    // The backups pack folders, a folder of albums too; every other output shows pages.
    const bool backup = message == UM_CREATE_BACKUP_ZIP || message == UM_CREATE_BACKUP_FOLDER;
    // This happens when a tree folder was given but no album is shown.
    if (!backup && m_PageList.isEmpty()) {
        COpenAlbumFirstDlg notice(this);
        notice.exec();
        return;
    }
    // The backups pack the tree folder when one is given, else the shown album's folder.
    const std::string backupFolder = treeFolder.empty() ? AlbumFolder() : treeFolder;
    // Only the zip backup and, when an item is selected, the wallpaper get a string pointer as
    // parameter; every other message gets 0.
    LPARAM parameter = 0;
    if (message == UM_CREATE_BACKUP_ZIP)
        parameter = reinterpret_cast<LPARAM>(backupFolder.c_str());
    else if (message == UM_CREATE_WALLPAPER && !selectedItem.empty())
        parameter = reinterpret_cast<LPARAM>(selectedItem.c_str());
    platform::SendUserMessage(this, message, 0, parameter);
}

// Shows a folder with a working-folder prefix replaced by that folder's resource name, otherwise
// relative to the album root.
std::string ShownAlbumPath(const std::string& folder) {
    CZELApp* app = TheApp();
    if (!app)
        return folder;
    const std::pair<uint32_t, const std::string*> workingFolders[] = {
        {57833, &app->m_szOrganizerDir}, {57834, &app->m_szProtectorDir}, {57835, &app->m_szMusicDir}};
    for (const auto& [nameId, working] : workingFolders) {
        // The prefix must end at a path boundary: with organizer folder /d/Org, /d/Org/Trip
        // becomes the name plus /Trip, while /d/Org2 does not match.
        if (working->empty() || folder.rfind(*working, 0) != 0)
            continue;
        const std::string below = folder.substr(working->size());
        if (below.empty() || below.front() == '/')
            return LoadResString(nameId) + below;
    }
    std::string relative = folder;
    // A folder outside every working folder and the album root is returned whole.
    if (relative.rfind(app->AlbumRoot() + "/", 0) == 0)
        relative.erase(0, app->AlbumRoot().size() + 1);
    return relative;
}

// Builds the album program dialog's heading from the first page: name and icon, the shown path and
// a settings button that asks the frame for the album settings.
AlbumHeader AlbumHeaderOf(CMainFrame& frame) {
    AlbumHeader header;
    CZELApp* app = TheApp();
    // With no pages or no application the header keeps its defaults.
    if (frame.m_PageList.isEmpty() || !app)
        return header;
    const std::string firstPage = frame.m_PageList.front().toStdString();
    const std::string albumPath = ShownAlbumPath(fs::path(firstPage).parent_path().string());
    const AlbumIconAndName album = GetAlbumIconAndName(firstPage, app->m_szOrganizerDir, app->m_szProtectorDir);
    header.name = album.name;
    header.path = albumPath;
    header.icon = DibToImage(app->LoadSkinDib(album.icon));
    header.settingsImage = DibToImage(app->LoadSkinDib("bkimage\\btn_set_on.bmp"));
    // The command keeps a reference to frame, so the frame must outlive any use of the header.
    header.openSettings = [&frame] { platform::SendUserMessage(&frame, UM_ALBUM_SETTINGS, 0, 0); };
    return header;
}

// Returns -1 without pages, -3 when the dialog or the password offer is cancelled,
// kAlbumProgramNotWritten when space is short, the build's code when the build fails, and 0 after
// the done notice.
LRESULT CMainFrame::CreateAlbumExe(WPARAM, LPARAM) {
    if (m_PageList.isEmpty())
        return -1;
    CAlbumExeDlg dialog(this);
    dialog.SetPageList(PageListOf(m_PageList));
    const AlbumHeader header = AlbumHeaderOf(*this);
    dialog.SetAlbum(header.name, header.path, header.icon);
    dialog.SetSettingsButtonImage(header.settingsImage);
    dialog.SetSettingsCommand(header.openSettings);
    if (dialog.DoModal() != IDOK)
        return -3;
    const std::string destination = dialog.Destination();
    // The space check comes before the password offer, so a full drive stops the request before
    // anything else is asked.
    if (RefuseAlbumProgramWithoutRoom(*this, OutputJob::kAlbumExe, destination))
        return kAlbumProgramNotWritten;
    std::string password = dialog.Password();
    std::string description = dialog.Description();
    if (!OfferAlbumPassword(*this, IDS_OUTPUT_NAME_EXE, password, description))
        return -3;
    // A fresh account may have no desktop folder yet; the program goes where the user said.
    std::error_code madeError;
    fs::create_directories(fs::path(destination).parent_path(), madeError);

    const int code = BuildAlbumProgram(
        *this, AlbumProgramRequest{.outputType = OutputJob::kAlbumExe,
                                     .outputPath = destination,
                                     .password = password,
                                     .description = description});
    if (code != 0)
        return code;
    CAlbumExeDoneDlg done(this, destination);
    done.DoModal();
    return 0;
}

// Returns true, after a warning, when the destination's free bytes are not above the least size
// for the job files; equal amounts count as too little.
bool RefuseAlbumProgramWithoutRoom(CMainFrame& frame, int outputType, const std::string& outputPath) {
    // The job files are laid out against the program folder here, since no run folder exists yet.
    const std::vector<std::string> files = PackageJobFiles(PageListOf(frame.m_PageList), platform::ProgramFolder());
    if (FreeBytesAtDestination(outputPath) > AlbumProgramLeastBytes(outputType, files))
        return false;
    ShowWarning(&frame, NotEnoughSpaceText(outputPath));
    return true;
}

int BuildAlbumProgram(CMainFrame& frame, const AlbumProgramRequest& request) {
    CZELApp* app = TheApp();
    const std::vector<std::string> pages = PageListOf(frame.m_PageList);
    if (pages.empty())
        return -1;
    // A folder of our own for one build: the album archive, the page list, the password file and
    // the converted copies; removed whatever happens.
    std::optional<COutputRunFolder> ownRun;
    // A caller's run folder is used as given; only a folder made here belongs to ownRun and goes
    // when it is destroyed on return.
    if (request.runFolder.empty())
        ownRun.emplace(kAlbumBuildRunPrefix);
    const std::string runFolder = ownRun ? ownRun->Path() : request.runFolder;
    if (runFolder.empty()) {
        LogCreateError(__LINE__);
        ShowWarning(
            &frame,
            UiString(62510, "The album program could not be made: there is no temporary folder."));
        return -4;
    }
    OutputJob& job = TheOutputJob();
    // TheOutputJob is shared between builds, so the previous build's password, password file and
    // settings file are cleared before anything is set.
    job.passwordFilePath.clear();
    job.archivePassword.clear();
    job.settingsFile.clear();
    if (!request.password.empty()) {
        // The password record is made in the run folder, so it goes away with that folder.
        auto passwordFile = platform::MakeUniqueTempFile(runFolder, "qiv_pwd");
        if (!passwordFile || !WriteAlbumPasswordRecord(*passwordFile, request.password, request.description)) {
            LogCreateError(__LINE__);
            ShowWarning(
                &frame,
                UiString(62511,
                         "The album's password could not be stored; no album program was made."));
            return -5;
        }
        job.passwordFilePath = *passwordFile;
        job.archivePassword = request.password;
    }

    // The fixed page files and the player's settings, made in the run's folder: the album's
    // pages (photos of the Photo Protector too) never stay in the program folder. The album
    // settings as the user may just have changed them.
    const bool email = request.outputType == OutputJob::kEmailAlbum;
    // The sources use the frame's default settings and the music folder, which is empty without an
    // application.
    const FixedPageSources current =
        FixedPageSourcesForAlbum(pages, frame.m_DefaultSettings, app ? app->m_szMusicDir : std::string());
    FixedPageOptions options;
    options.email = request.email;
    options.quality = request.quality;
    options.withMusic = request.withMusic;
    CCollectingSink fixedProblems;
    const FixedPageFilesResult fixed =
        app ? MakeFixedPageFiles(runFolder, current, app->m_SkinArchive, options, fixedProblems)
            : FixedPageFilesResult{};
    // Without an application no fixed pages are made, so the build stops here as well.
    if (!fixed.PagesMade()) {
        LogCreateError(__LINE__);
        job.archivePassword.clear();
        ShowWarning(&frame,
                    UiString(62512,
                             "The album's back or inside page could not be made from the skin; no "
                             "album program was made."));
        return -7;
    }
    // Without an email request the player's photo width is 240.
    const int photoWidth = request.email ? request.email->photoWidth : 240;
    const std::optional<std::string> settingsFile =
        WriteRunPlayerSettings(platform::ProgramFolder(), runFolder, email ? PlayerKind::Pocketreel : PlayerKind::Zelcab,
                               current.settings, photoWidth);
    // A missing settings file is only logged; the job gets an empty settings path and the build
    // goes on.
    if (!settingsFile)
        LogCreateError(__LINE__);
    job.settingsFile = settingsFile.value_or("");
    const std::optional<PlayerAlbumLanguage> language =
        PlayerLanguageForAlbum(platform::ProgramFolder(), email ? PlayerKind::Pocketreel : PlayerKind::Zelcab);
    job.languageFile = language ? language->file : std::string();

    CProcessingDlg progress(&frame);
    const BuildWindow window = BuildWindowOf(request.outputType);
    progress.SetCaption(request.caption.empty() ? LoadResString(window.caption) : request.caption);
    progress.SetText(LoadResString(IDS_HANDING_DATA));
    job.files = PackageJobFiles(pages, runFolder);
    // For an autorun CD with 20 job files the bar's maximum is 20 + 48 = 68.
    progress.SetMaximum(static_cast<int>(job.files.size()) + window.extraSteps);
    // The archive is written inside the run folder and is removed after the build whatever its
    // outcome.
    job.archivePath = runFolder + "/$$$tmp";
    job.outputPath = request.outputPath;
    job.outputType = request.outputType;
    if (request.email) {
        job.photoWidth = request.email->photoWidth;
        job.photoHeight = request.email->photoHeight;
        job.quality = request.quality;
        job.effect = current.settings.flipEffect;
        job.speed = current.settings.flipSpeed;
    }
    job.progressDialog = &progress;

    // The build state is filled before the message is posted, so OnBuildPackage finds the dialog;
    // posting lets the progress window's modal loop start before the worker does.
    PackageBuild& build = TheBuild();
    build.dialog = &progress;
    build.result = PackageBuildResult{};
    build.warnings = std::make_unique<CWarningBoxSink>(&progress);
    platform::PostUserMessage(&frame, UM_BUILD_PACKAGE, 0, 0);
    progress.DoModal();
    // The shared pointers and the password are cleared only after the join, so they stay in place
    // for as long as the worker runs.
    build.worker.Join();
    build.dialog = nullptr;
    job.progressDialog = nullptr;
    job.archivePassword.clear();
    job.passwordFilePath.clear();
    job.settingsFile.clear();
    job.languageFile.clear();
    RemoveFileNormal(job.archivePath);
    // The run folder goes with everything else of the album made in it.

    // Only a written program is reported as made.
    if (build.result.outcome != PackageBuildOutcome::Built || build.result.buildCode != kAlbumPackageDone) {
        ShowWarning(&frame, BuildFailureText(build.result, request.outputPath));
        return kAlbumProgramNotWritten;
    }
    return 0;
}

// Handles the message posted by BuildAlbumProgram: starts the worker on the progress dialog with
// the shared job, the skin archive, the warning sink and the result slot.
LRESULT CMainFrame::OnBuildPackage(WPARAM, LPARAM) {
    PackageBuild& build = TheBuild();
    // A message that arrives with no build under way is ignored.
    if (!build.dialog)
        return 0;
    CZELApp* app = TheApp();
    if (!app)
        return 0;
    // Each worker log line is passed through "%s", so percent signs in it are not read as format
    // codes.
    build.worker.Start(*build.dialog,
                       AlbumPackageBuildWork(TheOutputJob(), app->m_SkinArchive, *build.warnings, &build.result,
                                             [](const std::string& line) { AppendLogLine("%s", line.c_str()); }));
    return 0;
}

}  // namespace zel
