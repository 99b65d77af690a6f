/*
 * Runs the editor's effect commands. EffectRefusal decides from the working image, its selection
 * and the page mode whether a command may start. PrepareEffect records the rotate centre and
 * scale, or the selection box, on the document, and MakeEffectDialog builds the matching dialog.
 * RunEffectCommand chains these and runs the dialog modally. It destroys the dialog before telling
 * the views what changed and refitting. RegisterEffectCommands binds each listed command, and Add
 * Text separately, to the main frame.
 */
#include "editor/app/EffectCommands.h"

#include "editor/app/AddTextCommand.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/EffectDialogs.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/app/MainFrame.h"
#include "editor/app/PhotoBorderDlg.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "editor/image/Raster.h"

namespace imager {

namespace {

// Each command here goes through RunEffectCommand; Add Text is registered on its own.
constexpr int kEffectCommands[] = {
    ID_TEXT_EFFECT,     ID_ROTATE,   ID_PHOTO_BORDER, ID_RESIZE_REGION, ID_SOLARIZE,
    ID_ADJUST_RGB,      ID_BRIGHTNESS, ID_CONTRAST,   ID_EMBOSS,        ID_GAMMA,
    ID_ADD_NOISE,       ID_REPAIR,   ID_MIX,          ID_ADJUST_SATURATION,
    ID_REMOVE_RED_EYE,  ID_REMOVE_WRINKLES, ID_CONVERT_SIZE, ID_ADJUST_HUE,
};

bool HasPagePhoto(const CQivImagerDoc& doc) {
    // A page photo counts only in composed page mode and only when the document holds one.
    return doc.PageMode == kPageModeComposed && doc.m_pagePhoto;
}

// A selection, a page photo or an added photo: something an effect can work on.
bool GeneralTest(const CQivImagerDoc& doc) {
    // This dereferences the working image, so callers check it first, as EffectRefusal does.
    const CRaster& image = *doc.m_workingImage;
    return image.Selection() || HasPagePhoto(doc) || image.InnerImage();
}

}  // namespace

std::optional<std::string> EffectRefusal(int command, const CQivImagerDoc& doc) {
    // An empty message means refusing without telling the user; RunEffectCommand returns silently
    // for it.
    if (!doc.m_workingImage)
        return std::string();
    const bool selection = doc.m_workingImage->Selection() != nullptr;
    switch (command) {
        case ID_TEXT_EFFECT:
            if (!selection)
                return ImagerString(IDS_ADD_TEXT_FIRST);
            return std::nullopt;
        case ID_PHOTO_BORDER:
            if (!doc.m_workingImage->InnerImage() && !HasPagePhoto(doc))
                return ImagerString(IDS_PHOTO_BORDER_NEEDS_PHOTO);
            return std::nullopt;
        case ID_RESIZE_REGION:
            if (!selection)
                return ImagerString(IDS_SELECT_REGION_FIRST);
            return std::nullopt;
        // Mix is never refused here.
        case ID_MIX: return std::nullopt;
        case ID_REMOVE_RED_EYE:
            if (!selection)
                return ImagerString(IDS_SELECT_RED_EYE);
            return std::nullopt;
        case ID_REMOVE_WRINKLES:
            if (!selection)
                return ImagerString(IDS_SELECT_WRINKLES);
            return std::nullopt;
        // Convert Image Size is refused on pages and while a selection exists.
        case ID_CONVERT_SIZE:
            if (doc.PageMode != kPageModeImage)
                return ImagerString(IDS_NOT_FOR_PAGES);
            if (selection)
                return ImagerString(IDS_WHOLE_IMAGE);
            return std::nullopt;
        // Rotate, Solarize, Adjust RGB and the other unlisted commands need a selection, a page
        // photo or an added photo.
        default:
            if (!GeneralTest(doc))
                return ImagerString(IDS_SELECT_REGION_FIRST);
            return std::nullopt;
    }
}

void PrepareEffect(int command, CQivImagerDoc& doc) {
    CRaster& image = *doc.m_workingImage;
    // Stores the centre of the placement and its scale against the shape's bounds, or the full
    // size when there is no shape. A placement from 100 to 300 over a 100-pixel-wide photo gives
    // centre 200 and scale 2.0. An empty box gives scale 1 instead of a division by zero.
    const auto recordPlacement = [&doc](const CRaster& photo) {
        const RECT& p = photo.Placement();
        doc.m_rotateCentreX = (p.left + p.right) / 2;
        doc.m_rotateCentreY = (p.top + p.bottom) / 2;
        const QRect box = photo.Shape() ? photo.Shape()->boundingRect()
                                        : QRect(0, 0, photo.Width(), photo.Height());
        doc.m_rotateScaleX = box.width() > 0 ? float(p.right - p.left) / float(box.width()) : 1.0f;
        doc.m_rotateScaleY = box.height() > 0 ? float(p.bottom - p.top) / float(box.height()) : 1.0f;
    };
    const auto recordSelectionBox = [&] {
        const QRect box = image.Selection()->boundingRect();
        // QRect::right() is the last pixel inside the box, so adding 1 gives the exclusive edge. A
        // box at x 10, 5 wide, has right() 14 and becomes 10 to 15.
        doc.SelectionRect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    };
    if (command == ID_ROTATE) {
        // The page photo wins when PhotoActive is 1, then the added photo, then the selection.
        // With none of them, nothing is recorded.
        if (HasPagePhoto(doc) && doc.PhotoActive == 1)
            recordPlacement(*doc.m_pagePhoto);
        else if (image.InnerImage())
            recordPlacement(*image.InnerImage());
        else if (image.Selection())
            recordSelectionBox();
    } else if (command == ID_RESIZE_REGION && image.Selection()) {
        recordSelectionBox();
    }
}

std::unique_ptr<QDialog> MakeEffectDialog(int command, CQivImagerDoc& doc, CQivImagerView& view,
                                          QWidget* parent) {
    // Single-slider effects are tried first, so their commands never reach the switch.
    if (std::optional<SliderEffect> slider = SliderEffectOf(command))
        return std::make_unique<CSliderEffectDlg>(std::move(*slider), doc, view, parent);
    switch (command) {
        case ID_EMBOSS: return std::make_unique<CChoiceEffectDlg>(EmbossEffect(), doc, view, parent);
        case ID_ADD_NOISE: return std::make_unique<CChoiceEffectDlg>(NoiseEffect(), doc, view, parent);
        case ID_REPAIR: return std::make_unique<CChoiceEffectDlg>(RepairEffect(), doc, view, parent);
        case ID_ADJUST_RGB: return std::make_unique<CAdjustRgbDlg>(doc, view, parent);
        case ID_RESIZE_REGION: return std::make_unique<CResizeRegionDlg>(doc, view, parent);
        case ID_CONVERT_SIZE: return std::make_unique<CConvertSizeDlg>(doc, view, parent);
        case ID_ROTATE: return std::make_unique<CRotateDlg>(doc, view, parent);
        case ID_MIX: return std::make_unique<CMixDlg>(doc, view, parent);
        case ID_PHOTO_BORDER: return std::make_unique<CPhotoBorderDlg>(doc, view, parent);
        default: return nullptr;
    }
}

void RunEffectCommand(int command, CChildFrame& child, QWidget* parent) {
    CQivImagerDoc& doc = child.Document();
    if (!doc.m_workingImage)
        return;
    if (const std::optional<std::string> refusal = EffectRefusal(command, doc)) {
        if (!refusal->empty())
            child.ShowInformation(*refusal);
        return;
    }
    // This runs before the dialog is built, so the recorded centre, scale or box is already on the
    // document.
    PrepareEffect(command, doc);
    std::unique_ptr<QDialog> dialog = MakeEffectDialog(command, doc, child.View(), parent);
    if (!dialog)
        return;
    // The size before the dialog is handed to BestFitIfResized once the dialog has closed.
    const SIZE before = doc.WorkingSize();
    dialog->exec();
    // An effect dialog's runner handed the view the screen copies of every layer it replaced;
    // the other dialogs change the layers themselves.
    const bool copiesGiven = dynamic_cast<CEffectDlg*>(dialog.get()) != nullptr;
    // The dialog's worker has ended with the dialog; the layers are the GUI thread's again.
    dialog.reset();
    child.UpdateAllViews(copiesGiven ? kHintLayersPlaced : kHintLayersChanged);
    doc.BestFitIfResized(before);
    doc.ShowImageSize();
    if (doc.m_floating)
        child.StartOutlineTimers();
}

void RegisterEffectCommands(CMainFrame& frame) {
    for (int command : kEffectCommands) {
        // The frame is captured by reference, so it must outlive these handlers. Each handler
        // keeps its own copy of the command id.
        frame.RegisterEffect(command, [&frame, command](CChildFrame& child) {
            RunEffectCommand(command, child, &frame);
        });
    }
    frame.RegisterEffect(ID_ADD_TEXT, [&frame](CChildFrame& child) { RunAddText(child, frame); });
}

}  // namespace imager
