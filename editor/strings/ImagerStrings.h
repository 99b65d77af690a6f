#pragma once
// The image editor's built-in string table texts; the program registers them at start.

#include <QString>
#include <cstdint>
#include <string>

constexpr uint32_t IDS_UNDO_MENU = 59398;             // "&Undo"
constexpr uint32_t IDS_MAIN_TITLE = 128;              // "Mnemora Image Editor"
constexpr uint32_t IDS_COLOR_SELECTION = 59394;       // colour bar tooltip
constexpr uint32_t IDS_OPEN_TITLE = 59395;            // "Open image file"
constexpr uint32_t IDS_ADD_TEXT_LINES = 59396;        // Add Text's lines before any were typed
constexpr uint32_t IDS_CLIPBOARD_FAILED = 59397;      // "Unable to set Clipboard data"
constexpr uint32_t IDS_SELECT_REGION_FIRST = 59399;   // "Please select a region first!"
constexpr uint32_t IDS_INFORMATION = 59400;           // "Information!"
constexpr uint32_t IDS_TOO_SMALL_FOR_BACKGROUND = 59403;
constexpr uint32_t IDS_SAVE_FILTER_BMP = 59406;
constexpr uint32_t IDS_SAVE_FILTER_JPEG = 59407;
constexpr uint32_t IDS_OPEN_FILTER = 59409;
constexpr uint32_t IDS_COLOR_BAR = 59411;             // "Color"
constexpr uint32_t IDS_SAVE_FILTER_TIFF = 59412;

// Newer texts, numbered from 61401 on, apart from the older numbers.
constexpr uint32_t IDS_SAVE_AS_TITLE = 61401;         // "Save As"
constexpr uint32_t IDS_REPLACE_QUESTION = 61402;      // "%s already exists. ... replace it?"
constexpr uint32_t IDS_SAVE_CHANGES = 61403;          // "Save changes to %s?"
constexpr uint32_t IDS_NOT_SAVED = 61404;             // "%s could not be saved.\n\n%s"
constexpr uint32_t IDS_NO_PICTURE_TYPE = 61405;       // a name of no type the editor writes
constexpr uint32_t IDS_NOT_OPENED = 61406;            // "%s could not be opened.\n\n%s"
constexpr uint32_t IDS_ACCESS_DENIED = 61407;         // "Access to %s was denied."
constexpr uint32_t IDS_NOT_WRITTEN = 61408;           // no reason known
constexpr uint32_t IDS_OVER_BUDGET = 61409;           // the memory a huge picture would need
constexpr uint32_t IDS_NO_EDITOR_TYPE = 61410;        // a name of no type the editor opens
constexpr uint32_t IDS_NOT_A_FILE = 61411;            // a folder, pipe or device
constexpr uint32_t IDS_NOT_READABLE_PICTURE = 61412;  // no decoder takes the content
constexpr uint32_t IDS_HANDOVER_UNREADABLE = 61413;   // an album page hand-over that fails
constexpr uint32_t IDS_REPLACE_READ_ONLY = 61414;     // "%s is read-only. Replace it?"
constexpr uint32_t IDS_OVER_PIXEL_CAP = 61415;        // more pixels than any picture may have
constexpr uint32_t IDS_UNWRITTEN_TYPE = 61416;        // Save As to a type the editor does not write
constexpr uint32_t IDS_PLAIN_IN_PROTECTOR = 61417;    // Save As of a type left plain in the Photo Protector
constexpr uint32_t IDS_UNDRAWABLE_PICTURE = 61418;    // a sound picture of a kind no decoder draws
constexpr uint32_t IDS_OVER_SIDE_CAP = 61419;         // longer or wider than any picture may be

// Labels of the menus, bars and dialogs: every text the user reads comes from the table, so a
// language file "x9kimager.lang" beside the program changes them all.
constexpr uint32_t IDS_MENU_FILE = 61420;
constexpr uint32_t IDS_MENU_EDIT = 61421;
constexpr uint32_t IDS_MENU_SELECT = 61422;
constexpr uint32_t IDS_MENU_VIEW = 61423;
constexpr uint32_t IDS_MENU_IMAGE = 61424;
constexpr uint32_t IDS_MENU_EFFECTS = 61425;
constexpr uint32_t IDS_MENU_WINDOW = 61426;
constexpr uint32_t IDS_MENU_HELP = 61427;
constexpr uint32_t IDS_TOP_BAR_TITLE = 61428;
constexpr uint32_t IDS_LEFT_BAR_TITLE = 61429;
constexpr uint32_t IDS_ABOUT_CAPTION = 61430;
constexpr uint32_t IDS_ABOUT_TEXT = 61431;
constexpr uint32_t IDS_HINT_CAPTION = 61432;
constexpr uint32_t IDS_DONT_SHOW_AGAIN = 61433;
constexpr uint32_t IDS_OK = 61434;
constexpr uint32_t IDS_CANCEL = 61435;
constexpr uint32_t IDS_RESET = 61436;
constexpr uint32_t IDS_BEST_FIT_HINT = 61437;
constexpr uint32_t IDS_UNDO_ALL_HINT = 61438;
constexpr uint32_t IDS_ADD_TEXT_TITLE = 61439;
constexpr uint32_t IDS_ADD_TEXT_INPUT = 61440;
constexpr uint32_t IDS_ADD_TEXT_PREVIEW = 61441;
constexpr uint32_t IDS_TEXT_FONT = 61442;
constexpr uint32_t IDS_RED_SHORT = 61443;
constexpr uint32_t IDS_GREEN_SHORT = 61444;
constexpr uint32_t IDS_BLUE_SHORT = 61445;
constexpr uint32_t IDS_PRINT_CAPTION = 61446;
constexpr uint32_t IDS_PRINT_FAILED = 61447;
constexpr uint32_t IDS_ADD_TEXT_FIRST = 61448;
constexpr uint32_t IDS_PHOTO_BORDER_NEEDS_PHOTO = 61449;
constexpr uint32_t IDS_SELECT_RED_EYE = 61450;
constexpr uint32_t IDS_SELECT_WRINKLES = 61451;
constexpr uint32_t IDS_NOT_FOR_PAGES = 61452;
constexpr uint32_t IDS_WHOLE_IMAGE = 61453;
constexpr uint32_t IDS_PRINT_FILE_OUTPUT = 61454;     // a printout, in the Protector's question
constexpr uint32_t IDS_PRINT_IN_PROTECTOR = 61455;    // a printed file placed in the Photo Protector
constexpr uint32_t IDS_PRINT_FILE_NAME = 62820;       // the PDF's name for a picture without a file
// The effect dialogs' captions and labels.
constexpr uint32_t IDS_FX_BRIGHTNESS = 61460;
constexpr uint32_t IDS_FX_CONTRAST = 61461;
constexpr uint32_t IDS_FX_GAMMA = 61462;
constexpr uint32_t IDS_FX_SATURATION = 61463;
constexpr uint32_t IDS_FX_HUE = 61464;
constexpr uint32_t IDS_FX_SOLARIZE = 61465;
constexpr uint32_t IDS_FX_THRESHOLD = 61466;
constexpr uint32_t IDS_FX_RED_EYE = 61467;
constexpr uint32_t IDS_FX_WRINKLES_TITLE = 61468;
constexpr uint32_t IDS_FX_WRINKLES = 61469;
constexpr uint32_t IDS_FX_TEXT_EFFECT = 61470;
constexpr uint32_t IDS_FX_EMBOSS = 61471;
constexpr uint32_t IDS_FX_DIRECTION = 61472;
constexpr uint32_t IDS_FX_NONE = 61473;
constexpr uint32_t IDS_FX_EAST_NORTH = 61474;
constexpr uint32_t IDS_FX_WEST_NORTH = 61475;
constexpr uint32_t IDS_FX_EAST_SOUTH = 61476;
constexpr uint32_t IDS_FX_WEST_SOUTH = 61477;
constexpr uint32_t IDS_FX_EAST = 61478;
constexpr uint32_t IDS_FX_WEST = 61479;
constexpr uint32_t IDS_FX_NORTH = 61480;
constexpr uint32_t IDS_FX_SOUTH = 61481;
constexpr uint32_t IDS_FX_ADD_NOISE = 61482;
constexpr uint32_t IDS_FX_NOISE_COLOR = 61483;
constexpr uint32_t IDS_FX_RED = 61484;
constexpr uint32_t IDS_FX_GREEN = 61485;
constexpr uint32_t IDS_FX_BLUE = 61486;
constexpr uint32_t IDS_FX_WHITE = 61487;
constexpr uint32_t IDS_FX_REPAIR = 61488;
constexpr uint32_t IDS_FX_COLOR_MODE = 61489;
constexpr uint32_t IDS_FX_RGB = 61490;
constexpr uint32_t IDS_FX_HSL = 61491;
constexpr uint32_t IDS_FX_YUV = 61492;
constexpr uint32_t IDS_FX_YIQ = 61493;
constexpr uint32_t IDS_FX_XYZ = 61494;
constexpr uint32_t IDS_FX_RADIUS = 61495;
constexpr uint32_t IDS_FX_ADJUST_RGB = 61496;
constexpr uint32_t IDS_FX_WIDTH = 61497;
constexpr uint32_t IDS_FX_HEIGHT = 61498;
constexpr uint32_t IDS_FX_KEEP_ASPECT = 61499;
constexpr uint32_t IDS_FX_ROTATE = 61500;
constexpr uint32_t IDS_FX_DEGREES = 61501;
constexpr uint32_t IDS_FX_LEFT = 61502;
constexpr uint32_t IDS_FX_RIGHT = 61503;
constexpr uint32_t IDS_FX_RESIZE_REGION = 61504;
constexpr uint32_t IDS_FX_CONVERT_SIZE = 61505;
constexpr uint32_t IDS_FX_MIX = 61506;
constexpr uint32_t IDS_FX_SELECT_IMAGE = 61507;
constexpr uint32_t IDS_FX_TRANSPARENCE = 61508;
constexpr uint32_t IDS_FX_PHOTO_BORDER = 61509;
// Texts of the windows that carry a value, and the reasons an effect gives.
constexpr uint32_t IDS_POINTER_AT = 61510;            // "X:  %s   Y:  %s", the pointer's pane
constexpr uint32_t IDS_IMAGE_SIZE_PANE = 61511;       // "(%sx%sx%s)": width, height, bits
constexpr uint32_t IDS_NOT_A_PICTURE_FILE = 61512;    // Mix with a folder, pipe or device
constexpr uint32_t IDS_TEXT_TOO_LARGE = 61513;        // Add Text beyond any picture's size
constexpr uint32_t IDS_TEXT_NO_MEMORY = 61514;
// The decoders' and encoders' reasons, shown after the sentence of a failed open or save.
constexpr uint32_t IDS_CODEC_UNKNOWN_FORMAT = 61520;
constexpr uint32_t IDS_CODEC_TOO_LARGE = 61521;
constexpr uint32_t IDS_CODEC_CANCELLED = 61522;
constexpr uint32_t IDS_CODEC_NO_MEMORY = 61523;       // "Can't allocate memory"
constexpr uint32_t IDS_CODEC_NO_MEMORY_BMP = 61524;   // "can't allocate memory"
constexpr uint32_t IDS_CODEC_NULL_IMAGE = 61525;
constexpr uint32_t IDS_BMP_NOT_BMP = 61526;
constexpr uint32_t IDS_BMP_INFO = 61527;
constexpr uint32_t IDS_BMP_DATA = 61528;
constexpr uint32_t IDS_BMP_COMPRESSION_NOT_SUPPORTED = 61529;
constexpr uint32_t IDS_BMP_UNKNOWN_COMPRESSION = 61530;
constexpr uint32_t IDS_BMP_WRITE = 61531;
constexpr uint32_t IDS_JPEG_TOO_SHORT = 61532;
constexpr uint32_t IDS_JPEG_RGB_OR_GREY = 61533;
constexpr uint32_t IDS_BITMAP_COPY_FAILED = 61534;    // "GetDIBits failed"
constexpr uint32_t IDS_TIFF_OPEN = 61535;
constexpr uint32_t IDS_TIFF_NO_PAGE = 61536;
constexpr uint32_t IDS_TIFF_CORRUPT = 61537;
constexpr uint32_t IDS_TIFF_TILED_CORRUPT = 61538;
constexpr uint32_t IDS_TIFF_CANNOT_CREATE = 61539;
constexpr uint32_t IDS_TIFF_PALETTE = 61540;
constexpr uint32_t IDS_TIFF_SEPARATE_PLANES = 61541;
constexpr uint32_t IDS_TIFF_NO_BUFFER = 61542;
constexpr uint32_t IDS_TIFF_NULL_FILE = 61543;
constexpr uint32_t IDS_TIFF_INIT = 61544;
constexpr uint32_t IDS_TIFF_SAVE = 61545;
constexpr uint32_t IDS_TIFF_SAVE_DIRECTORY = 61546;
// Our reason with the decoder's own words beside it: a language file may order them or leave the
// library's English out.
constexpr uint32_t IDS_REASON_AND_DECODER = 61547;  // "%s\n(%s)"
constexpr uint32_t IDS_REASON_AND_LIBRARY = 61548;  // "%s (%s)"
// Pages of a sound file that the decoder cannot draw: said so, never called damaged.
constexpr uint32_t IDS_TIFF_KIND_UNSUPPORTED = 61549;
constexpr uint32_t IDS_TIFF_DEPTH_UNSUPPORTED = 61550;  // "TIFF pages of %s bits a sample ..."
constexpr uint32_t IDS_TIFF_CODEC_UNSUPPORTED = 61551;  // "... compressed with scheme %s ..."
constexpr uint32_t IDS_OPENED_INCOMPLETE = 61560;   // a picture whose data ends early, named
// The status bar's idle text and key indicators.
constexpr uint32_t IDS_READY = 57345;
constexpr uint32_t IDS_INDICATOR_CAPS = 59136;
constexpr uint32_t IDS_INDICATOR_NUM = 59137;
constexpr uint32_t IDS_INDICATOR_SCRL = 59138;

// A command's menu text is the entry of its id plus this: 132886 "Add &Text" for Add Text.
constexpr uint32_t kMenuTextBase = 100000;
constexpr uint32_t MenuTextId(int command) {
    return kMenuTextBase + uint32_t(command);
}

void RegisterImagerStrings();
// The text of a number, for a widget.
QString ImagerLabel(uint32_t id);
// The text of a number of the table.
std::string ImagerString(uint32_t id);
// A command's status text and tooltip ("Select Ellipse\nSelect Ellipse"): the part after the
// line break is the tooltip.
std::string CommandPrompt(int id);
std::string CommandTooltip(int id);
