/*
 * Registers the editor's built-in English texts under their ids and reads them back; command texts
 * hold a longer prompt and a short tooltip separated by a newline, which CommandPrompt and
 * CommandTooltip split apart.
 */
#include "editor/ImagerStrings.h"

#include "editor/ImagerCommands.h"
#include "editor/UndoSteps.h"
#include "platform/Strings.h"

void RegisterImagerStrings() {
    // Each entry pairs an id with its text. Texts with %s are printf-style templates whose slots
    // are filled in order: the name in the replace and save questions, the name and a reason in
    // the not-saved and not-opened messages, and width, height, needed and allowed megabytes in
    // the over-budget one. File filters list description and pattern pairs separated by '|' and
    // end in "||", with the patterns of one pair joined by ';'. A '&' before a letter marks its
    // keyboard mnemonic.
    platform::StringTable::RegisterBuiltIn({
        {IDS_UNDO_MENU, "&Undo"},
        {IDS_MAIN_TITLE, "Mnemora Image Editor"},
        {IDS_COLOR_SELECTION, "Color Selection"},
        {IDS_OPEN_TITLE, "Open image file"},
        {IDS_CLIPBOARD_FAILED, "Unable to set Clipboard data"},
        {IDS_SELECT_REGION_FIRST, "Please select a region first!"},
        {IDS_INFORMATION, "Information!"},
        {IDS_TOO_SMALL_FOR_BACKGROUND,
         "This image is too small to be copied as Background for Album Page!"},
        {IDS_OPEN_FILTER,
         "Jpg Files (*.jpg, *.jpeg)|*.jpg;*.jpeg|Tif Files (*.tif,*.tiff)|*.tif;*.tiff|Bitmap "
         "Files(*.bmp)|*.bmp|Mnemora Files (*.x9k)|*.x9k|All The Above Files|*.jpg;*.jpeg;*.tif;"
         "*.tiff;*bmp;*x9k||"},
        {IDS_COLOR_BAR, "Color"},
        {IDS_SAVE_FILTER_BMP, "Bitmap Files(*.bmp)|*.bmp||"},
        {IDS_SAVE_FILTER_JPEG, "Jpg Files(*.jpg;*.jpeg)|*.jpg;*.jpeg||"},
        {IDS_SAVE_FILTER_TIFF, "Tif Files(*.tif;*.tiff)|*.tif;*.tiff||"},
        {IDS_SAVE_AS_TITLE, "Save As"},
        {IDS_REPLACE_QUESTION, "%s already exists.\nDo you want to replace it?"},
        {IDS_SAVE_CHANGES, "Save changes to %s?"},
        {IDS_NOT_SAVED, "%s could not be saved.\n\n%s"},
        {IDS_NO_PICTURE_TYPE,
         "The editor saves pictures as .jpg, .bmp or .tif files. Please use Save As to choose "
         "such a name."},
        {IDS_NOT_OPENED, "%s could not be opened.\n\n%s"},
        {IDS_ACCESS_DENIED, "Access to %s was denied."},
        {IDS_NOT_WRITTEN, "The file could not be written."},
        {IDS_OVER_BUDGET,
         "The picture is %s x %s pixels. Editing it would need about %s MB of memory, more than "
         "the %s MB the editor may use."},
        {IDS_NO_EDITOR_TYPE, "The editor opens .jpg, .jpeg, .bmp, .tif, .tiff and .x9k files."},
        {IDS_NOT_A_FILE, "It is a folder or a device, not a picture file."},
        {IDS_NOT_READABLE_PICTURE,
         "It is no JPEG, BMP or TIFF picture the editor can read, or it is damaged."},
        {IDS_HANDOVER_UNREADABLE, "The album page handed over by Mnemora cannot be read."},
        {ID_FILE_OPEN, "Open an existing image\nOpen"},
        {ID_FILE_SAVE, "Save the active image\nSave"},
        {ID_BEST_FIT, "Fit the image into the window\nBest Fit"},
        {ID_ZOOM_NORMAL, "Show the image at its own size\nNormal (1:1)"},
        {ID_ZOOM_IN, "Zoom in where you click\nZoom In"},
        {ID_ZOOM_OUT, "Zoom out where you click\nZoom Out"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_PASTE, "Insert the copied piece\nPaste"},
        {ID_PASTE_FROM_CLIPBOARD, "Insert the picture on the Clipboard\nPaste From Clipboard"},
        {ID_COPY_BACKGROUND, "Copy an album page background\nCopy Background"},
        {ID_PASTE_BACKGROUND, "Paste the copied album page background\nPaste Background"},
        {ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
        {ID_UNDO_ALL, "Restore the album page to its original setting\nUndo All"},
        {ID_REDO_ALL, "Redo all undone actions\nRedo All"},
        {ID_SELECT_RECTANGLE, "Select Rectangle\nSelect Rectangle"},
        {ID_SELECT_ELLIPSE, "Select Ellipse\nSelect Ellipse"},
        {ID_SELECT_FREEFORM, "Select Free Form\nSelect Free Form"},
        {ID_SELECT_ALL, "Select the whole image\nSelect All"},
        {ID_DESELECT, "Remove the selection\nDeselect"},
        {ID_PICK_COLOR, "Pick a colour from the image\nPick Color"},
        {ID_FILL_COLOR, "Fill an area with the colour\nFill With Color"},
        {ID_ADD_TEXT, "Add text to the image\nAdd Text"},
        {ID_TEXT_EFFECT, "Give the text an effect\nText Effect"},
        {ID_ADD_PHOTO, "Add a photo to the image\nAdd Photo"},
        {ID_PHOTO_BORDER, "Give the photo a border\nPhoto Border"},
        {ID_VERTICAL_FLIP, "Flip top to bottom\nVertical Flip"},
        {ID_HORIZONTAL_FLIP, "Flip left to right\nHorizontal Flip"},
        {ID_ROTATE, "Rotate\nRotate"},
        {ID_MIX, "Mix two images\nMix"},
        {ID_CONVERT_SIZE, "Change the image size\nConvert Image Size"},
        {ID_RESIZE_REGION, "Resize the selection\nResize Region"},
        {ID_REMOVE_RED_EYE, "Remove red eye\nRemove Red Eye"},
        {ID_REMOVE_WRINKLES, "Smooth wrinkles\nRemove Wrinkles"},
        {ID_REPAIR, "Repair scratches\nRepair"},
        {ID_GAMMA, "Gamma correction\nGamma Correction"},
        {ID_GRAY_SCALE, "Turn into shades of grey\nGray Scale"},
        {ID_NEGATIVE, "Turn into a negative\nNegative"},
        {ID_BRIGHTNESS, "Adjust brightness\nBrightness"},
        {ID_CONTRAST, "Adjust contrast\nContrast"},
        {ID_ADJUST_HUE, "Adjust hue\nAdjust Hue"},
        {ID_ADJUST_SATURATION, "Adjust saturation\nAdjust Saturation"},
        {ID_ADJUST_RGB, "Adjust red, green and blue\nAdjust RGB"},
        {ID_SOLARIZE, "Solarize\nSolarize"},
        {ID_EMBOSS, "Emboss\nEmboss"},
        {ID_ADD_NOISE, "Add noise\nAdd Noise"},
    });
}

std::string ImagerString(uint32_t id) {
    return platform::StringTable::Lookup(id);
}

// Returns the text up to the first newline, so ID_ZOOM_NORMAL gives "Show the image at its own
// size"; with no newline, find returns npos and substr keeps the whole text.
std::string CommandPrompt(int id) {
    const std::string text = ImagerString(uint32_t(id));
    return text.substr(0, text.find('\n'));
}

// Returns the text after the first newline, so ID_ZOOM_NORMAL gives "Normal (1:1)"; with no
// newline the whole text serves as the tooltip, and both helpers return the same string.
std::string CommandTooltip(int id) {
    const std::string text = ImagerString(uint32_t(id));
    const size_t at = text.find('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}
