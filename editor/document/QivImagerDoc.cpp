// Opening: what a path means (picture, album page file, hand-over ini) and the layers it gives.
#include "editor/document/QivImagerDoc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/files/SystemReason.h"
#include "editor/document/LayerGeometry.h"
#include "editor/document/PictureBudget.h"
#include "editor/strings/ImagerStrings.h"

namespace {

IDocumentViews g_noViews;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Why the path is no file to read: the system's reason, or that it is a folder or device.
std::string NotAFileReason(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return SystemReasonText(errno);
    return ImagerString(IDS_NOT_A_FILE);
}

}  // namespace

CQivImagerDoc::CQivImagerDoc()
    : m_freeFormPoints(kFreeFormPoints),
      m_freeFormViewPoints(kFreeFormPoints),
      m_views(&g_noViews),
      m_undo(&m_undoStack) {}

CQivImagerDoc::~CQivImagerDoc() = default;

void CQivImagerDoc::SetViews(IDocumentViews* views) {
    m_views = views ? views : &g_noViews;
}

void CQivImagerDoc::SetUndoSteps(IUndoSteps* undo) {
    m_undo = undo ? undo : &m_undoStack;
}

void CQivImagerDoc::RefreshViews() {
    m_views->UpdateAllViews(kHintLayersChanged);
}

int32_t CQivImagerDoc::GetImageType(const std::string& extension) {
    if (extension == "bmp")
        return kImageBmp;
    if (extension == "jpg" || extension == "jpeg")
        return kImageJpeg;
    if (extension == "x9k")
        return kImageAlbumPage;
    if (extension == "tif" || extension == "tiff")
        return kImageTiff;
    return kImageUnknown;
}

std::string CQivImagerDoc::GetExtension(const std::string& path) {
    // Only the name counts: a dot in a folder name is no extension.
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CQivImagerDoc::GetLowerExtension(const std::string& path) {
    std::string extension = GetExtension(path);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

void CQivImagerDoc::ShowImageSize() {
    if (!m_workingImage)
        return;
    m_views->SetStatusText(kPaneImageSize,
                           FillPlaceholders(ImagerString(IDS_IMAGE_SIZE_PANE),
                                            {std::to_string(m_workingImage->Width()),
                                             std::to_string(m_workingImage->Height()),
                                             std::to_string(m_workingImage->BitCount())}));
}

std::unique_ptr<CRaster> CQivImagerDoc::CutWorkingImage(CRaster& page) {
    page.SetSelection(QRegion(kPageStripWidth, 0, page.Width() - kPageStripWidth, page.Height()),
                      CRaster::RGN_COPY);
    auto working = std::make_unique<CRaster>();
    working->CopySelectionFrom(page);
    working->DeleteSelection();
    if (working->IsEmpty())
        return nullptr;  // a page no wider than its strip
    return working;
}

std::unique_ptr<CRaster> CQivImagerDoc::LoadPicture(const std::string& path, int32_t type, IRowsWatcher* watcher) {
    return LoadPictureForEditing(path, type, m_openFailure, watcher);
}

bool CQivImagerDoc::LoadPageBackground(const std::string& path, int32_t type, bool withHandOverPhoto) {
    std::unique_ptr<CRaster> page, working, photo;
    std::string failure;
    // Decoded off the window's thread into nothing the views show: a page and its photo take
    // longer than a frame.
    m_views->RunWaitedJob([&] {
        page = LoadPictureForEditing(path, type, failure);
        if (page)
            working = CutWorkingImage(*page);
        if (working && withHandOverPhoto)
            photo = LoadHandOverPhoto();
    });
    if (!page) {
        m_openFailure = failure;
        return false;
    }
    if (!working) {
        m_openFailure = ImagerString(IDS_NOT_READABLE_PICTURE);
        return false;
    }
    m_pageBackground = std::move(page);
    m_workingImage = std::move(working);
    if (withHandOverPhoto)
        InstallPagePhoto(std::move(photo));
    return true;
}

BOOL CQivImagerDoc::OnOpenDocument(const std::string& path) {
    const std::string extension = GetLowerExtension(path);
    m_openFailure.clear();
    if (extension.empty()) {
        m_openFailure = ImagerString(IDS_NO_EDITOR_TYPE);
        return FALSE;
    }
    // A pipe or device named like a photo would block the decoder for good.
    if (!IsRegularFile(path)) {
        m_openFailure = NotAFileReason(path);
        return FALSE;
    }
    m_views->SetColorBarColor(CurrentColor);
    PageChanged = 0;
    SaveRequested = 0;
    PageMode = kPageModeImage;
    m_openedExif.reset();
    BOOL opened = FALSE;
    bool incomplete = false;
    if (extension == "ini") {
        if (!HandOverAllowed) {
            m_openFailure = ImagerString(IDS_NO_EDITOR_TYPE);
            return FALSE;
        }
        PageMode = kPageModeComposed;
        PhotoActive = 1;
        opened = OpenAlbumPageSession(path);
        if (!opened && m_openFailure.empty())
            m_openFailure = ImagerString(IDS_HANDOVER_UNREADABLE);
    } else {
        Folder = GetParentFolder(path);
        if (extension == "x9k") {
            PageMode = kPageModeFinished;
            opened = LoadPageBackground(path, kImageAlbumPage);
        } else {
            // Decoded off the window's thread: a large page takes longer than a frame.
            std::unique_ptr<CRaster> image;
            IRowsWatcher* watcher = m_views->OpeningRowsWatcher();
            m_views->RunWaitedJob([&] { image = LoadPicture(path, GetImageType(extension), watcher); });
            if (image) {
                m_openedExif = image->ExifBlock();
                incomplete = image->Info().dataEndedEarly;
                m_workingImage = std::move(image);
                opened = TRUE;
            }
        }
        if (opened)
            RefreshViews();
    }
    if (opened)
        SetPathName(path);
    // The picture as opened is the one Undo may come back to unchanged.
    if (opened && !IsModified())
        SetModifiedFlag(false);
    // What there is is shown, and the user is told that it is not the whole picture.
    if (opened && incomplete) {
        if (IMessageSink* notices = m_views->Notices())
            notices->Report(FillPlaceholders(ImagerString(IDS_OPENED_INCOMPLETE), {path}));
    }
    return opened;
}

BOOL CQivImagerDoc::OpenAlbumPageSession(const std::string& iniPath) {
    PageHandOverBlock = FilesAndPos{};
    const std::optional<FilesAndPos> block = ReadFilesAndPosIni(iniPath);
    // Only a real hand-over ini is consumed; any other .ini given to the editor stays.
    if (!block)
        return FALSE;
    unlink(iniPath.c_str());
    if (!HasSafeHandOverPaths(*block)) {
        AppendLogLine("x9kimager: album page hand-over refused, unsafe paths in %s",
                      iniPath.c_str());
        return FALSE;
    }
    PageHandOverBlock = *block;
    Folder = GetParentFolder(PageHandOverBlock.pagePath);
    FromHandOver = 1;
    PageHandOverBlock.photoRect.left -= kPageStripWidth;
    PageHandOverBlock.photoRect.right -= kPageStripWidth;

    if (IsRegularFile(PageHandOverBlock.pagePath)) {
        if (LoadPageBackground(PageHandOverBlock.pagePath, kImageAlbumPage)) {
            PageMode = kPageModeFinished;
            RefreshViews();
        } else {
            // A page that cannot be read is made again from the background and the photo.
            unlink(PageHandOverBlock.pagePath.c_str());
        }
    }
    if (!m_workingImage && !StartComposedPage())
        return FALSE;
    m_views->StartUndoAllHintTimer();
    return TRUE;
}

BOOL CQivImagerDoc::StartComposedPage() {
    // ZELapp writes the background as a bitmap whatever its name says.
    if (!LoadPageBackground(PageHandOverBlock.backgroundPath, kImageBmp, true))
        return FALSE;
    RefreshViews();
    return TRUE;
}

std::unique_ptr<CRaster> CQivImagerDoc::LoadHandOverPhoto() const {
    // A photo that cannot be had (gone, unreadable, beyond the budget) leaves the page without.
    std::string reason;
    if (PageHandOverBlock.photoPath.empty())
        return nullptr;
    return LoadPictureForEditing(PageHandOverBlock.photoPath, kImageUnknown, reason);
}

void CQivImagerDoc::InstallPagePhoto(std::unique_ptr<CRaster> photo) {
    m_pagePhoto.reset();
    PhotoFrameRegion.reset();
    if (!photo || photo->IsEmpty())
        return;
    photo->ResetShape();
    photo->SetPlacement(
        FitRectKeepAspect(&PageHandOverBlock.photoRect, photo->Width(), photo->Height()));
    m_pagePhoto = std::move(photo);
    RebuildPhotoFrameRegion();
}

void CQivImagerDoc::DeleteHandOverFile(const std::string& path) const {
    // The paths were checked when the record was read; a folder is never removed.
    if (IsRegularFile(path))
        unlink(path.c_str());
}

void CQivImagerDoc::SetPathName(const std::string& path, bool /*addToRecentList*/) {
    m_pathName = PageHandOverBlock.pagePath.empty() ? path : PageHandOverBlock.pagePath;
    SetTitle();
}

void CQivImagerDoc::SetTitle(const std::string& /*ignored*/) {
    m_title = PageMode == kPageModeComposed ? PageHandOverBlock.pagePath : m_pathName;
    m_titlePath = m_title;
    m_views->TitleChanged(m_title);
}
