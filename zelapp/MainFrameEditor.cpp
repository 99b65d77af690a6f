// The main frame's side of the image editor: starting it, waiting with the frame hidden and
// composing the background a new album page starts from.

#include <system_error>
#include <filesystem>

#include "core/files/ChildWait.h"
#include "core/files/FileUtils.h"
#include "core/formats/EditorHandOver.h"
#include "core/formats/ThemeTables.h"
#include "core/image/PackedDibFile.h"
#include "zelapp/MainFrame.h"

namespace zel {

int CMainFrame::RunAndWait(const std::vector<std::string>& commandLine,
                           const std::string& watchedFile) {
    const FileStamp before = TakeFileStamp(watchedFile);
    std::optional<platform::ChildProcess> editor = platform::StartProcess(commandLine);
    if (!editor)
        return 0;
    const bool wasVisible = isVisible();
    hide();
    WaitForChildKeepingPaint(*editor);
    const bool changed = WatchedFileChanged(before, watchedFile);
    if (wasVisible)
        showNormal();
    return changed ? 1 : 0;
}

std::string CMainFrame::MakeEditorBackground(const std::string& theme) {
    CZELApp* app = TheApp();
    if (!app)
        return {};
    const std::string extracted = app->ExtractSkinImage("insidepg\\" + theme + ".bmp");
    const PackedDib picture = extracted.empty() ? PackedDib{} : ReadDibPath(extracted);
    const std::string scratch = app->m_SkinArchive.ScratchFolder();
    std::error_code ignored;
    std::filesystem::create_directories(scratch, ignored);
    const std::string path = EditorBackgroundPath(extracted, scratch);
    const PackedDib background = ComposeEditorBackground(picture, GetThemeColor(theme));
    if (!background || !SaveDibToPath(background, path))
        return {};
    return path;
}

int CMainFrame::EditAlbumPage(const std::string& photoPath, const std::string& theme) {
    const std::string background = MakeEditorBackground(theme);
    const std::optional<FilesAndPos> record = MakePageHandOver(photoPath, background);
    if (background.empty() || !record)
        return 0;
    const std::optional<std::string> ini = WriteHandOverIni(*record);
    if (!ini)
        return 0;
    const std::optional<std::vector<std::string>> command = PageEditorCommand(*ini);
    const int changed = command ? RunAndWait(*command, record->pagePath) : 0;
    // The editor deletes the ini as it reads it; one it never read (no editor, a crash before
    // reading) must not pile up in the program folder.
    RemoveFileNormal(*ini);
    return changed;
}

int CMainFrame::EditPhoto(const std::string& photoPath) {
    const std::optional<std::vector<std::string>> command = PhotoEditorCommand(photoPath);
    return command ? RunAndWait(*command, photoPath) : 0;
}

}  // namespace zel
