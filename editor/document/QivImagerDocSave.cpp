// Composing and flattening the page, saving by page mode, closing, and the two reset commands.
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <set>

#include <QImage>
#include <QMimeDatabase>
#include <QPainter>

#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "core/account/AccountProtectorFolder.h"
#include "core/ui/ProtectorLeaving.h"
#include "core/ui/ProtectorQuestion.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"

namespace {

// The type a picture is written in: its extension's, where the other names of JPEG and BMP
// count as theirs.
int32_t TypeOfPath(const std::string& path) {
    const std::string extension = CQivImagerDoc::GetLowerExtension(path);
    if (extension == "jpe" || extension == "jfif" || extension == "pjpeg")
        return kImageJpeg;
    if (extension == "dib")
        return kImageBmp;
    return CQivImagerDoc::GetImageType(extension);
}

// The picture types a photo can be saved as (an album page file is only ever a page).
bool IsPhotoType(int32_t type) {
    return type == kImageBmp || type == kImageJpeg || type == kImageTiff;
}

// Whether the name ends in the extension of a picture type the editor reads or knows but does
// not write: the user asked for that type, and gets words rather than a JPEG of another name. Any
// other dot belongs to the name ("Mt.Fuji", "version 1.0").
bool EndsInAnUnwrittenPictureType(const std::string& path) {
    static const std::set<std::string> kUnwritten = {
        "png",  "apng", "gif",  "webp", "heic", "heif", "avif", "jxl",  "jp2",  "j2k",  "jpf",
        "jpx",  "ico",  "cur",  "icns", "psd",  "psb",  "xcf",  "svg",
        "svgz", "eps",  "pdf",  "tga",  "pcx",  "ppm",  "pgm",  "pbm",  "pnm",  "pam",  "xpm",
        "xbm",  "exr",  "hdr",  "dds",  "wmf",  "emf",  "rle",  "raw",  "dng",  "cr2",
        "cr3",  "crw",  "nef",  "nrw",  "arw",  "srf",  "sr2",  "orf",  "rw2",  "raf",  "pef",
        "srw",  "x3f",  "erf",  "kdc",  "mrw",  "dcr",  "3fr",
        // the suite's own: an album page is saved as one only from its page, a Photo
        // Protector file only by the Photo Protector
        "x9k",  "ejp"};
    return kUnwritten.count(CQivImagerDoc::GetLowerExtension(path)) > 0;
}

// Whether the name ends in the extension of a type the system knows (a text, a document, a
// sound...): a name the editor would otherwise take for one without an extension.
bool EndsInAKnownType(const std::string& path) {
    const std::string extension = CQivImagerDoc::GetLowerExtension(path);
    if (extension.empty())
        return false;
    const QMimeDatabase types;
    return !types.mimeTypesForFileName(QString::fromStdString("name." + extension)).isEmpty();
}

// The Photo Protector's walk locks only the photo types: any other file saved into it would stay
// readable there by anyone, after logout and uninstall too.
bool StaysPlainInProtector(const std::string& path) {
    return !IsProtectableFile(path) && IsWithinFolder(path, AccountProtectorFolder());
}

// A photo of the Photo Protector saved elsewhere lies there in the clear, as a copy out of it
// would: the same check and the same question, and only a Yes lets it go.
bool UserLetsTakeOutOfProtector(IDocumentViews& views, const std::string& opened, const std::string& target) {
    const PlainLeaving leaving = PlainPhotosLeavingProtector(
        {opened}, std::filesystem::path(target).parent_path().string(), AccountProtectorFolder());
    return leaving.Empty() || views.AskYesNo(zel::PlainLeavingQuestion(zel::LeavingBy::SaveAs, leaving, target));
}

// A photo saved as a JPEG keeps the camera data it was opened with.
void KeepOpenedExif(CRaster& image, int32_t type, const std::shared_ptr<const std::string>& exif) {
    if (type == kImageJpeg && exif && !image.ExifBlock())
        image.SetExifBlock(exif);
}

}  // namespace

std::unique_ptr<CRaster> CQivImagerDoc::ComposePageImage() const {
    return ComposePageImage(m_workingImage.get());
}

std::unique_ptr<CRaster> CQivImagerDoc::ComposePageImage(const CRaster* working) const {
    if (!m_pageBackground || m_pageBackground->IsEmpty())
        return nullptr;
    const int32_t width = m_pageBackground->Width(), height = m_pageBackground->Height();
    QImage surface(width, height, QImage::Format_RGB32);
    if (surface.isNull())
        return nullptr;
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        if (working)
            working->Draw(&painter, kPageStripWidth, 0, -1, -1);
        if (m_pagePhoto && PageMode == kPageModeComposed) {
            const RECT place = m_pagePhoto->Placement();
            const auto framed = CRaster::PlacedShapeRegion(*m_pagePhoto, 1.0f, 1.0f, true);
            if (framed && m_pagePhoto->BorderWidth() > 0) {
                const COLORREF c = m_pagePhoto->BorderColor();
                painter.setClipRegion(framed->translated(kPageStripWidth, 0));
                painter.fillRect(surface.rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
            const auto inner = CRaster::PlacedShapeRegion(*m_pagePhoto, 1.0f, 1.0f, false);
            if (inner)
                painter.setClipRegion(inner->translated(kPageStripWidth, 0));
            else
                painter.setClipping(false);
            m_pagePhoto->Draw(&painter, place.left + kPageStripWidth, place.top,
                              place.right - place.left, place.bottom - place.top);
        }
        painter.setClipRect(0, 0, kPageStripWidth, height);
        m_pageBackground->Draw(&painter, 0, 0, -1, -1);
    }
    auto page = std::make_unique<CRaster>();
    page->CreateFromBitmap(&surface);
    if (page->IsEmpty())
        return nullptr;
    return page;
}

std::unique_ptr<CRaster> CQivImagerDoc::PrintedPicture() const {
    if (!m_workingImage || m_workingImage->IsEmpty())
        return nullptr;
    auto picture = std::make_unique<CRaster>(*m_workingImage, true, true);
    if (picture->IsEmpty())
        return nullptr;
    if (m_floating)
        picture->PasteFloating(m_floating.get());
    if (picture->InnerImage())
        picture->MergeInnerImage();
    if (!m_pageBackground)
        return picture;
    return ComposePageImage(picture.get());
}

void CQivImagerDoc::SetPageBackground(std::unique_ptr<CRaster> image, bool refreshViews) {
    WaitCursor wait(*m_views);
    m_pageBackground.reset();
    if (!image || image->IsEmpty())
        return;
    std::unique_ptr<CRaster> working = CutWorkingImage(*image);
    ClearLayers();
    m_pageBackground = std::move(image);
    m_workingImage = std::move(working);
    if (refreshViews)
        RefreshViews();
    PageMode = kPageModeFinished;
    SetModifiedFlag();
    PageChanged = 1;
}

void CQivImagerDoc::ClearLayers() {
    ClearUndoStack();
    m_floating.reset();
    AllSelected = 0;
    m_workingImage.reset();
    m_pagePhoto.reset();
    PhotoFrameRegion.reset();
}

std::string CQivImagerDoc::SaveTarget(const std::string* path) const {
    if (PageMode == kPageModeComposed)
        return PageChanged == 0 ? std::string() : PageHandOverBlock.pagePath;
    if (PageMode == kPageModeFinished)
        return m_pathName;
    return path ? *path : std::string();
}

bool CQivImagerDoc::UserLetsReplace(const std::string& path) {
    // By the mode, as the suite's other writers decide: the superuser could write it anyway.
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_mode & S_IWUSR))
        return true;
    return m_views->AskYesNo(FillPlaceholders(ImagerString(IDS_REPLACE_READ_ONLY), {path}));
}

BOOL CQivImagerDoc::DoSave(const std::string* path, bool replacePathName) {
    if (!m_workingImage)
        return FALSE;
    SaveRequested = 1;
    if (!IsModified())
        return FALSE;
    // Asked before anything changes: No leaves the document as it was, edits and layers.
    if (!UserLetsReplace(SaveTarget(path)))
        return FALSE;
    // Merged layers change the picture's pixels; a picture saved as it is shown keeps the
    // screen copies its window made (making them again is a pass over the whole picture).
    const bool merging = m_floating || m_workingImage->InnerImage() || PageMode != kPageModeImage;
    MergeFloatingSelection(true);
    MergeImageLayer(true);
    if (merging)
        m_views->RepaintFirstView();

    if (PageMode == kPageModeComposed) {
        // A reset page saved unchanged: nothing is written, and closing deletes the page file.
        if (PageChanged == 0) {
            SetModifiedFlag(false);
            return TRUE;
        }
        std::unique_ptr<CRaster> page = ComposePageImage();
        if (!page)
            return FALSE;
        SetPageBackground(std::move(page), true);
        if (!WriteWaited(*m_pageBackground, PageHandOverBlock.pagePath, kImageAlbumPage))
            return FALSE;  // still modified: the page is not on disk
        SetModifiedFlag(false);
        return TRUE;
    }
    if (PageMode == kPageModeFinished) {
        std::unique_ptr<CRaster> page = ComposePageImage();
        if (!page)
            return FALSE;
        if (!WriteWaited(*page, m_pathName, kImageAlbumPage))
            return FALSE;
        SetModifiedFlag(false);
        return TRUE;
    }
    WaitCursor wait(*m_views);
    // A read-only or missing file comes without a path: it is simply not saved.
    if (!path || !OnSaveDocument(*path))
        return FALSE;
    if (replacePathName)
        SetPathName(*path);
    SetModifiedFlag(false);
    return TRUE;
}

BOOL CQivImagerDoc::OnSaveDocument(const std::string& path) {
    if (!m_workingImage)
        return FALSE;
    const int32_t type = TypeOfPath(path);
    if (!IsPhotoType(type)) {
        // A picture opened by its content under another name: say how it can be kept.
        if (IMessageSink* notices = m_views->Notices())
            notices->Report(FillPlaceholders(ImagerString(IDS_NOT_SAVED),
                                             {path, ImagerString(IDS_NO_PICTURE_TYPE)}));
        return FALSE;
    }
    const bool saved = SaveWorkingImage(path, type);
    ShowImageSize();
    return saved ? TRUE : FALSE;
}

bool CQivImagerDoc::CanSaveAs() const {
    return PageMode == kPageModeImage && m_workingImage != nullptr;
}

void CQivImagerDoc::OnFileSaveAs() {
    if (!CanSaveAs())
        return;
    // A picture opened under a name of no type the editor writes is offered as a JPEG.
    const int32_t openType = TypeOfPath(m_pathName);
    const int32_t type = IsPhotoType(openType) ? openType : kImageJpeg;
    const std::string extension = IsPhotoType(openType) ? GetLowerExtension(m_pathName) : "jpg";
    // A refused name is offered again as typed, to be mended rather than typed anew.
    std::string offered = m_pathName;
    std::optional<std::string> written;
    while (!written) {
        const std::optional<std::string> chosen =
            m_views->AskSaveAsPath(extension, SaveAsFilter(type), offered);
        if (!chosen)
            return;
        written = SaveAsPath(*chosen, extension);
        std::string refusal;
        if (!written) {
            refusal = FillPlaceholders(ImagerString(IDS_UNWRITTEN_TYPE), {GetExtension(*chosen)});
        } else if (StaysPlainInProtector(*written)) {
            refusal = FillPlaceholders(ImagerString(IDS_PLAIN_IN_PROTECTOR), {GetExtension(*written)});
            written.reset();
        }
        if (written)
            break;
        if (IMessageSink* notices = m_views->Notices())
            notices->Report(FillPlaceholders(ImagerString(IDS_NOT_SAVED), {*chosen, refusal}));
        offered = *chosen;
    }
    const std::string& target = *written;
    if (!UserLetsTakeOutOfProtector(*m_views, m_pathName, target) || !UserLetsReplace(target))
        return;
    const int32_t targetType = TypeOfPath(target);
    WaitCursor wait(*m_views);
    MergeImageLayer(true);
    MergeFloatingSelection(true);
    const bool saved = SaveWorkingImage(target, targetType);
    ShowImageSize();
    if (!saved)
        return;
    // What is shown is on the disk now, under the new name: nothing is left to save.
    SetPathName(target);
    SetModifiedFlag(false);
}

bool CQivImagerDoc::WriteWaited(CRaster& image, const std::string& path, int32_t type,
                                const std::function<CRaster*()>& prepare) {
    // Encoding a large picture takes longer than a frame: it runs on a worker while the window
    // paints, and what the writer has to say is told afterwards, on the window's thread.
    CCollectingSink told;
    bool saved = false;
    m_views->RunWaitedJob([&] {
        CRaster* written = prepare ? prepare() : &image;
        saved = written && written->SaveImageFile(path, type, &told);
    });
    if (IMessageSink* notices = m_views->Notices()) {
        for (const std::string& text : told.Messages()) notices->Report(text);
    }
    return saved;
}

bool CQivImagerDoc::SaveWorkingImage(const std::string& path, int32_t type) {
    CRaster* image = m_workingImage.get();
    // JPEG holds true colour or grey only: a palette picture goes in as its true-colour copy,
    // and the document keeps its own.
    std::unique_ptr<CRaster> trueColour;
    std::function<CRaster*()> prepare;
    if (type == kImageJpeg && image->BitCount() < 24 && !image->HasGrayPalette()) {
        prepare = [&]() -> CRaster* {
            const QImage pixels = image->MakeBitmap().convertToFormat(QImage::Format_RGB32);
            trueColour = std::make_unique<CRaster>();
            trueColour->CreateFromBitmap(&pixels);
            KeepOpenedExif(*trueColour, type, m_openedExif);
            return trueColour.get();
        };
    } else {
        KeepOpenedExif(*image, type, m_openedExif);
    }
    return WriteWaited(*image, path, type, prepare);
}

std::string CQivImagerDoc::SaveAsFilter(int32_t type) {
    // The open file's own type comes first, so the dialog starts on it.
    std::string filter;
    const auto add = [&filter](uint32_t id) {
        std::string text = ImagerString(id);
        while (!text.empty() && text.back() == '|') text.pop_back();
        filter += text + "|";
    };
    const std::pair<int32_t, uint32_t> filters[] = {
        {kImageJpeg, IDS_SAVE_FILTER_JPEG}, {kImageBmp, IDS_SAVE_FILTER_BMP}, {kImageTiff, IDS_SAVE_FILTER_TIFF}};
    for (const auto& [kind, id] : filters)
        if (kind == type)
            add(id);
    for (const auto& [kind, id] : filters)
        if (kind != type)
            add(id);
    return filter + "|";
}

std::optional<std::string> CQivImagerDoc::SaveAsPath(const std::string& chosen,
                                                     const std::string& extension) {
    // The picture is written in the type the name says; a name that says none (no extension,
    // or a dot that belongs to the name) gets the default extension; a name of another type is
    // refused, never given a second extension.
    if (IsPhotoType(TypeOfPath(chosen)))
        return chosen;
    if (EndsInAnUnwrittenPictureType(chosen) || EndsInAKnownType(chosen))
        return std::nullopt;
    return chosen + "." + extension;
}

void CQivImagerDoc::OnCloseDocument() {
    if (PageMode == kPageModeComposed && PageChanged == 0 && SaveRequested == 1)
        DeleteHandOverFile(PageHandOverBlock.pagePath);
    if (PageMode == kPageModeFinished || PageMode == kPageModeComposed)
        DeleteHandOverFile(PageHandOverBlock.backgroundPath);
    m_views->SetStatusText(kPanePointer, "");
    m_views->SetStatusText(kPaneImageSize, "");
    m_views->CloseViews();
}

bool CQivImagerDoc::CanUndoAll() const {
    return FromHandOver == 1 &&
           (PageMode == kPageModeFinished || (PageMode == kPageModeComposed && PageChanged == 1));
}

void CQivImagerDoc::OnUndoAll() {
    if (!CanUndoAll())
        return;
    if (IsModified())
        SetModifiedFlag(false);
    AllSelected = 0;
    WaitCursor wait(*m_views);
    auto background = std::make_unique<CRaster>();
    std::unique_ptr<CRaster> working;
    if (background->LoadFile(PageHandOverBlock.backgroundPath, kImageBmp))
        working = CutWorkingImage(*background);
    // A background that is gone or unreadable: the page as it is stays, so it can still be saved.
    if (!working)
        return;
    std::unique_ptr<CRaster> photo = LoadHandOverPhoto();
    ClearLayers();
    m_pageBackground = std::move(background);
    m_workingImage = std::move(working);
    PageMode = kPageModeComposed;
    SetModifiedFlag();
    if (photo)
        PhotoActive = 1;
    InstallPagePhoto(std::move(photo));
    RefreshViews();
    PageChanged = 0;
    SaveRequested = 0;
    SetTitle();
}

bool CQivImagerDoc::CanRedoAll() const {
    return PageMode == kPageModeComposed && FileAttrKind(PageHandOverBlock.pagePath) == 0;
}

void CQivImagerDoc::OnRedoAll() {
    if (!CanRedoAll())
        return;
    if (IsModified())
        SetModifiedFlag(false);
    WaitCursor wait(*m_views);
    // The JPEG decoder reads page files too.
    auto page = std::make_unique<CRaster>();
    if (!page->LoadFile(PageHandOverBlock.pagePath, kImageJpeg) || page->IsEmpty())
        return;
    std::unique_ptr<CRaster> working = CutWorkingImage(*page);
    if (!working)
        return;
    AllSelected = 0;
    ClearLayers();
    m_pageBackground = std::move(page);
    m_workingImage = std::move(working);
    PageMode = kPageModeFinished;
    RefreshViews();
    SetTitle();
}
