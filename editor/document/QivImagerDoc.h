#pragma once
// CQivImagerDoc: the image editor's document, one open photo or album page held as layers.
// An image file is edited whole (page mode 1). An album page (978 x 622) keeps its left strip of
// 90 pixels fixed: the working image is the rest of the page, and the page background supplies
// the strip when the page is composed. A page comes finished from an .x9k file (mode 2), or is
// handed over by ZELapp in a FILESANDPOS ini as a background and a photo to place (mode 3) until
// it is flattened. ZELapp learns what happened from the files alone: the page file is written
// when a changed page is saved and deleted when a reset page is saved; the handed-over
// background is deleted when the document closes.

#include <QRegion>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/FilesAndPos.h"
#include "editor/document/CommandUpdate.h"
#include "editor/document/DocumentViews.h"
#include "editor/document/UndoStack.h"
#include "editor/document/UndoSteps.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/wintypes.h"

class QPainter;

// Width of the page's fixed left strip.
constexpr int32_t kPageStripWidth = 90;

enum PageModeValue : int32_t {
    kPageModeImage = 1,     // a photo or any picture file
    kPageModeFinished = 2,  // an album page as one flat picture
    kPageModeComposed = 3,  // a handed-over background with the photo still a layer of its own
};

// The free-form selection tool keeps its path in these.
constexpr size_t kFreeFormPoints = 10000;

class CQivImagerDoc {
public:
    CQivImagerDoc();
    ~CQivImagerDoc();
    CQivImagerDoc(const CQivImagerDoc&) = delete;
    CQivImagerDoc& operator=(const CQivImagerDoc&) = delete;

    // Null views: the document answers to nobody. Null undo steps: the document's own stack.
    void SetViews(IDocumentViews* views);
    void SetUndoSteps(IUndoSteps* undo);

    // --- opening ---
    // A document exists only for a file.
    BOOL OnNewDocument() { return FALSE; }
    BOOL OnOpenDocument(const std::string& path);
    // Why the last OnOpenDocument answered FALSE, in words for the user.
    const std::string& OpenFailure() const { return m_openFailure; }
    BOOL OpenAlbumPageSession(const std::string& iniPath);

    // --- layers ---
    // The whole page (strip, working image, page photo); nullptr without a page background.
    std::unique_ptr<CRaster> ComposePageImage() const;
    // What a print shows: the picture with its floating selection and inner image merged in (on
    // its page when it is one), made from copies; the document itself stays as it is.
    std::unique_ptr<CRaster> PrintedPicture() const;
    // Flattening: `image` becomes the page background and its right part the working image.
    void SetPageBackground(std::unique_ptr<CRaster> image, bool refreshViews);
    void ClearLayers();

    // --- saving and closing ---
    BOOL DoSave(const std::string* path, bool replacePathName = true);
    BOOL OnSaveDocument(const std::string& path);
    bool CanSaveAs() const;
    void OnFileSaveAs();
    // Where Save As writes the name the user chose: the name itself when its extension is a
    // type the editor writes, else with `extension` added ("holiday copy" -> "holiday copy.jpg",
    // "Mt.Fuji" -> "Mt.Fuji.jpg"). Nothing for a name that ends in the extension of a picture
    // type the editor does not write ("holiday.png"): the user asked for that type, and gets
    // words instead of a JPEG.
    static std::optional<std::string> SaveAsPath(const std::string& chosen,
                                                 const std::string& extension);
    // The save dialog's filter: the three picture types, `type` first.
    static std::string SaveAsFilter(int32_t type);
    void OnCloseDocument();

    // --- title, path, modified flag ---
    void SetPathName(const std::string& path, bool addToRecentList = false);
    const std::string& GetPathName() const { return m_pathName; }
    void SetTitle(const std::string& ignored = {});
    const std::string& GetTitle() const { return m_title; }
    bool IsModified() const { return m_modified; }
    // True: the picture changed. False: what is shown now is what is on disk, the state Undo
    // and Redo find unchanged when they come back to it.
    void SetModifiedFlag(bool modified = true);

    // --- Undo All / Redo All ---
    bool CanUndoAll() const;
    void OnUndoAll();
    bool CanRedoAll() const;
    void OnRedoAll();

    static int32_t GetImageType(const std::string& extension);
    static std::string GetExtension(const std::string& path);
    // The extension in lower case, as the type tests want it.
    static std::string GetLowerExtension(const std::string& path);
    void ShowImageSize();

    // --- coordinates (view = image x ZoomFactor) ---
    void ViewToImage(POINT* point, bool round) const;
    void ViewToImage(RECT* rect, bool round) const;
    void ImageToView(POINT* point, bool round) const;
    void ImageToView(RECT* rect, bool round) const;

    // --- outlines ---
    // The page photo's outline on the page; with `store` it replaces PhotoFrameRegion and the
    // answer points at it, else the caller owns the answer.
    std::optional<QRegion> GetPhotoFrameRegion(bool withBorder, float fx, float fy, bool store);
    void RebuildPhotoFrameRegion();
    const QRegion* UpdateSelectionOutline();
    const QRegion* UpdateFloatingOutline();
    BOOL GetOutlineBox(RECT& box) const;

    // --- floating selection and layers ---
    void MakeFloating();
    // The same with the work done elsewhere: `picture` is the working image with the
    // selection's place white, `floating` the selected pixels; both are taken, and the
    // working image as it was becomes the undo step. False, and both left with the caller,
    // when there is no selection to lift.
    bool PlaceFloating(std::unique_ptr<CRaster>& picture, std::unique_ptr<CRaster>& floating);
    void MergeFloatingSelection(bool paste);
    void PasteFloatingKeepSelection();
    bool SetSelectionRegion(const QRegion& region, int mode);
    void MergeImageLayer(bool withUndo);
    BOOL ResizeFloating(const RECT* viewRect);
    const QRegion* MoveSelectionTo(const RECT* viewRect);
    // The fill tool at (x, y) of `layer` (a layer of the document), with its undo step. A fill of
    // a photo-sized area and the copy its step takes would stop the window: a copy of the layer
    // is filled on a worker and takes the layer's place, and the layer becomes the step.
    void FillLayerAt(CRaster& layer, RGBQUAD colour, int32_t x, int32_t y);
    // The layer that pixel operations change, after lifting the selection; with the undo kind
    // that saves it. Nullptr without any image.
    CRaster* TargetLayer(int* undoKind = nullptr);

    // --- commands of the menus and toolbars (QivImagerDocCommands.cpp, DocCommandUpdate.cpp) ---
    CommandUpdate OnUpdateCommand(int id, bool clipboardHasImage, bool hasPaster,
                                  bool hasBackPaster) const;
    // Vertical Flip, Horizontal Flip, Negative, Gray Scale.
    void OnImageOperation(int id);
    // Whether those may run now; when not, the user is told to select a region first.
    bool ImageOperationAllowed();
    // Applies one of them to `layer`, in place; false when it failed (no memory).
    static bool ApplyImageOperation(int id, CRaster& layer);
    // What follows one of them on a layer of the undo `kind`: the outlines it moved.
    void ImageOperationDone(int id, int kind);
    void OnToolCommand(int id);
    void SetTool(int tool);
    void LeaveBackgroundFrameTool();
    void ClearBackgroundFrame();
    void OnZoomAt(bool zoomIn);
    void OnZoomNormal();
    void OnBestFit();
    // The zoom that shows the whole working image in `client`; false (zoom kept) while the
    // client has no size yet, as before a window is shown.
    bool FitZoomTo(SIZE client);
    // After a change that may have given the working image another size (Convert Image Size, a
    // turn, their Undo and Redo): a picture of a new size is shown whole again, as when opened.
    void BestFitIfResized(SIZE before);
    SIZE WorkingSize() const;
    void OnSelectAll();
    void OnDeselect();
    void OnEditDelete();
    // Add Photo with the loaded image; an image without pixels is ignored.
    void AddPhoto(std::unique_ptr<CRaster> photo);
    // In page mode 3 with the photo active: the photo is fixed into the page.
    void FlattenActivePhoto();

    // --- copy and paste (QivImagerDocPaste.cpp) ---
    // What Copy takes: the floating selection or the selected part, with its region.
    std::unique_ptr<CRaster> CopySelectionImage() const;
    // Cut after the copy was made: the selected pixels go (white) with an undo step.
    void RemoveCutSelection();
    // Paste and Paste From Clipboard: `piece` becomes the floating selection at the top-left
    // of the visible part.
    void PastePiece(std::unique_ptr<CRaster> piece);
    void PasteBackgroundPiece(const CRaster& backPaster);
    // Copy Background: true when the frame tool may start (the caller shows the Best-Fit hint
    // first); false when it ended the tool or refused a too small image.
    bool StartBackgroundFrame();
    void EnterBackgroundFrameTool();
    // The frame's click: the framed part as the new background piece; the tool ends.
    std::unique_ptr<CRaster> TakeBackgroundFrame();

    // --- undo ---
    void PushUndoStep(int kinds);
    // The image (the layer as it was) goes onto the stack: kind 1 or 2 / any layer kind / the
    // page photo.
    void PushImageStep(std::unique_ptr<CRaster> image, int kind);
    void PushLayerStep(std::unique_ptr<CRaster> image, int kinds);
    void PushPhotoStep(std::unique_ptr<CRaster> image);
    void PushPhotoCopyStep();
    void ClearUndoStack();
    void OnEditUndo();
    void OnEditRedo();
    CommandUpdate OnUpdateEditUndo() const;
    CommandUpdate OnUpdateEditRedo() const;

    // --- layers (all owned, each may be absent) ---
    std::unique_ptr<CRaster> m_workingImage;
    std::unique_ptr<CRaster> m_floating;
    std::unique_ptr<CRaster> m_pagePhoto;
    std::unique_ptr<CRaster> m_pageBackground;
    std::unique_ptr<CRaster> m_previewCopy;
    // The camera data of the opened photo: a JPEG saved from it keeps them, however the edits
    // on the way made their pictures.
    std::shared_ptr<const std::string> m_openedExif;

    int32_t PageMode = kPageModeImage;
    std::string Folder;  // of the opened file, with its trailing '/'
    std::string m_titlePath;
    int32_t PhotoActive = 0;
    RECT BackgroundFrameRect{};
    FilesAndPos PageHandOverBlock;  // photo rectangle in working-image coordinates
    int32_t FromHandOver = 0;
    // Set by the program only for a hand-over ini it trusts (from its command line, in its own
    // folder): any other ini is an ordinary file and is neither read nor deleted.
    bool HandOverAllowed = false;
    int32_t PageChanged = 0;
    int32_t SaveRequested = 0;
    int32_t AllSelected = 0;
    RECT SelectionRect{};
    std::optional<QRegion> PhotoFrameRegion;  // view coordinates
    std::optional<QRegion> SelectionOutline;  // view coordinates
    int32_t PendingEffect = 0;
    std::vector<POINT> m_freeFormPoints;
    std::vector<POINT> m_freeFormViewPoints;
    int32_t m_freeFormCount = 0;
    int32_t CurrentTool = 1;
    std::vector<std::string> TextLines{ImagerString(IDS_ADD_TEXT_LINES)};
    COLORREF CurrentColor = 0;
    float m_rotateScaleX = 1.0f;
    float m_rotateScaleY = 1.0f;
    int32_t m_rotateCentreX = 0;
    int32_t m_rotateCentreY = 0;
    int32_t m_zoomAnchor[4] = {-1, -1, -1, -1};
    float ZoomFactor = 1.0f;

private:
    // The page's right part (from the strip's edge) as a new working image.
    static std::unique_ptr<CRaster> CutWorkingImage(CRaster& page);
    // The page with `working` as its right part; nullptr without a page background.
    std::unique_ptr<CRaster> ComposePageImage(const CRaster* working) const;
    // The floating selection pasted into the working image, with its undo step; the caller
    // drops what is left in m_floating. A photo-sized paste and the copies its step would take
    // stop the window: the paste is made on a worker into a copy of the picture, which takes the
    // picture's place, and the layers as they were become the step without being copied.
    void PasteFloatingWithUndo();
    // That worker's paste; false, and nothing changed, without memory for the copy.
    bool PasteFloatingAside();
    // A copy of the layer with its selection as it is now, changed on a worker while the window
    // answers; null when there is no memory for the copy.
    std::unique_ptr<CRaster> ChangedCopy(const CRaster& layer, const std::function<void(CRaster&)>& change);
    // The floating selection dropped, itself the undo step that brings it back: a copy of a
    // photo-sized piece would stop the window.
    void DropFloatingWithUndo();
    // The picture of the file, refused beyond the editing budget; null with m_openFailure set.
    std::unique_ptr<CRaster> LoadPicture(const std::string& path, int32_t type, IRowsWatcher* watcher = nullptr);
    // The page file as background and working image, with the handed-over photo when asked;
    // false with m_openFailure set.
    bool LoadPageBackground(const std::string& path, int32_t type, bool withHandOverPhoto = false);
    // The working image written to the path in the type, as Save and Save As write it.
    bool SaveWorkingImage(const std::string& path, int32_t type);
    // Writes `image` (or what `prepare` makes of it there) on a worker, the window painting
    // meanwhile; the writer's reports reach the views' notices once it is done.
    bool WriteWaited(CRaster& image, const std::string& path, int32_t type,
                     const std::function<CRaster*()>& prepare = {});
    // The file a save would write now; empty when it writes none.
    std::string SaveTarget(const std::string* path) const;
    // Whether the file at `path` may be replaced: a read-only one (or the one a link leads to)
    // only when the user says so.
    bool UserLetsReplace(const std::string& path);
    // The handed-over photo; null when there is none to be had.
    std::unique_ptr<CRaster> LoadHandOverPhoto() const;
    // The handed-over photo on the composed page, fitted into the block's rectangle.
    void InstallPagePhoto(std::unique_ptr<CRaster> photo);
    BOOL StartComposedPage();
    void RefreshViews();
    void DeleteHandOverFile(const std::string& path) const;

    IDocumentViews* m_views;
    CUndoStack m_undoStack;
    IUndoSteps* m_undo;
    std::string m_pathName;
    std::string m_title;
    std::string m_openFailure;
    bool m_modified = false;
};

// The floating selection's own outline, or its whole rectangle when it has none.
QRegion FloatingShape(const CRaster& floating);

// The free-form path's dots: white for four points, black for four, never on the page photo.
struct MarchingDots {
    const CQivImagerDoc* doc = nullptr;
    QPainter* painter = nullptr;  // the view's surface
    POINT scroll{};               // the view's scroll position
    int count = 0;
};
void MarchingDotProc(int x, int y, MarchingDots* dots);
