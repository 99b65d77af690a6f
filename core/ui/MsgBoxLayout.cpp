/*
 * Turns the type bits into the box's decisions. MsgBoxButtonIds is the one button list that the
 * default, the OK-only test, the ending answer and the layout all read. LayOutMsgBox places the
 * text after the icon, if there is one, then a centred button row under the lower of the two, then
 * the check box, and widens the client area to the widest part.
 */
#include "core/ui/MsgBoxLayout.h"

#include <algorithm>

#include "core/ui/UiText.h"
#include "platform/FixedText.h"

namespace {

constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 23;
constexpr int kButtonPitch = 88;
constexpr size_t kMaxCaptionBytes = 1023;

uint32_t ButtonSet(uint32_t type) {
    return type & MB_TYPEMASK;
}

}  // namespace

std::vector<int> MsgBoxButtonIds(uint32_t type) {
    const bool yesToAll = (type & EMB_YESTOALL) != 0;
    const bool noToAll = (type & EMB_NOTOALL) != 0;
    std::vector<int> ids;
    switch (ButtonSet(type)) {
        case MB_OKCANCEL:
            ids = {IDOK, IDCANCEL};
            break;
        case MB_ABORTRETRYIGNORE:
            ids = {IDABORT, IDRETRY, IDIGNORE};
            break;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            ids.push_back(IDYES);
            // Each to-all button sits right after the answer it repeats: Yes, Yes to All, No, No
            // to All, then Cancel for MB_YESNOCANCEL.
            if (yesToAll)
                ids.push_back(IDYESTOALL);
            ids.push_back(IDNO);
            if (noToAll)
                ids.push_back(IDNOTOALL);
            if (ButtonSet(type) == MB_YESNOCANCEL)
                ids.push_back(IDCANCEL);
            break;
        case MB_RETRYCANCEL:
            ids = {IDRETRY, IDCANCEL};
            break;
        case kMsgBoxSetContinueAbort:
            ids = {IDCONTINUE_EMB, IDABORT};
            break;
        default:
            ids = {IDOK};
            break;  // set 0 and every set without buttons of its own
    }
    if (type & MB_HELP)
        ids.push_back(kMsgBoxHelpId);
    return ids;
}

int MsgBoxDefaultId(uint32_t type) {
    const auto ids = MsgBoxButtonIds(type);
    // The default-button bits shifted down give an index: 0x100 gives 1, the second placed button.
    // An index past the buttons falls back to the first.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < ids.size() && index <= 5 ? ids[index] : ids.front();
}

bool MsgBoxHasCancel(uint32_t type) {
    const uint32_t set = ButtonSet(type);
    return set == MB_OKCANCEL || set == MB_YESNOCANCEL || set == MB_RETRYCANCEL;
}

bool MsgBoxIsOkOnly(uint32_t type) {
    // Help is left out, so an OK box with a Help button still counts as OK-only.
    const auto ids = MsgBoxButtonIds(type & ~MB_HELP);
    return ids.size() == 1 && ids.front() == IDOK;
}

bool MsgBoxCanClose(uint32_t type) {
    return MsgBoxHasCancel(type) || MsgBoxIsOkOnly(type);
}

int MsgBoxCheckBit(uint32_t type) {
    if (type & EMB_DONTASK)
        return EMB_RESULT_DONTASK;
    if (type & EMB_DONTTELL)
        return EMB_RESULT_DONTTELL;
    return 0;
}

int MsgBoxButtonResult(uint32_t type, int buttonId, bool checked) {
    return buttonId + (checked ? MsgBoxCheckBit(type) : 0);
}

int MsgBoxEscapeResult(uint32_t type, bool checked) {
    if (MsgBoxHasCancel(type))
        return IDCANCEL;
    if (MsgBoxIsOkOnly(type))
        return MsgBoxButtonResult(type, IDOK, checked);
    return 0;
}

int MsgBoxEndingResult(uint32_t type) {
    const std::vector<int> ids = MsgBoxButtonIds(type);
    // Checked in this order, so a box with both No and Cancel answers Cancel.
    for (int id : {IDCANCEL, IDNO, IDABORT}) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return id;
    }
    return IDOK;
}

std::string MsgBoxCaption(const std::string& caption, const std::string& applicationTitle) {
    if (caption.empty())
        return applicationTitle.empty() ? UiString(61954, "Error") : applicationTitle;
    return std::string(fixedtext::FitUtf8(caption, kMaxCaptionBytes + 1));
}

int MsgBoxMaxTextWidth(int screenWidth, int iconWidth) {
    // With a 1920-pixel screen the width is 1012 with a 32-pixel icon (960 + 84 - 32) and 1060
    // without one.
    return iconWidth > 0 ? screenWidth / 2 + 84 - iconWidth : screenWidth / 2 + 100;
}

MsgBoxLayout LayOutMsgBox(uint32_t type, QSize textSize, QSize iconSize, int checkLabelWidth,
                          int screenWidth) {
    MsgBoxLayout layout;
    layout.hasIcon = !iconSize.isEmpty();
    layout.maxTextWidth = MsgBoxMaxTextWidth(screenWidth, layout.hasIcon ? iconSize.width() : 0);
    const int w = textSize.width();
    const int h = textSize.height();
    // The text's right edge is the box's: the text ends one pixel before it.
    const int textEdge = w + 28;
    // Text measuring 200x40 gives textEdge 228 and a text rectangle from (16,16) to (227,61).
    layout.text = QRect(QPoint(16, 16), QPoint(textEdge - 1, h + 21));
    int clientWidth = textEdge;
    int contentBottom = layout.text.bottom();
    if (layout.hasIcon) {
        // A 32x32 icon makes the client 276 wide and moves the text 40 pixels right. The icon
        // rectangle is 34x34 at (8,8), with its bottom at 41, so the text's 61 stays the content
        // bottom.
        clientWidth = textEdge + iconSize.width() + 16;
        layout.text.translate(iconSize.width() + 8, 0);
        layout.icon = QRect(8, 8, iconSize.width() + 2, iconSize.height() + 2);
        contentBottom = std::max(contentBottom, layout.icon.bottom());
    }

    const auto ids = MsgBoxButtonIds(type);
    // Buttons are 82 wide with 6-pixel gaps, so n buttons span 88n - 6. In the example, three
    // buttons span 258 and need 290 with margins, so the row starts at x 16 and y 69, and the
    // client is 102 high.
    const int rowWidth = int(ids.size()) * kButtonPitch - 6;
    const int rowTop = contentBottom + 8;
    clientWidth = std::max(clientWidth, rowWidth + 32);
    int clientHeight = rowTop + kButtonHeight + 10;
    const int rowLeft = (clientWidth - rowWidth) / 2;
    for (size_t i = 0; i < ids.size(); ++i)
        layout.buttons.push_back(
            {ids[i], QRect(rowLeft + int(i) * kButtonPitch, rowTop, kButtonWidth, kButtonHeight)});

    if (MsgBoxCheckBit(type) != 0) {
        layout.hasCheck = true;
        const int t = checkLabelWidth;
        // The box spans the label width plus a third of it, starting at x 17. A 90-pixel label
        // reaches x 137, with rows 104 to 120, making the client 128 high.
        layout.check = QRect(QPoint(17, rowTop + 35), QPoint(t + t / 3 + 17, rowTop + 51));
        clientHeight = layout.check.bottom() + 8;
        clientWidth = std::max(clientWidth, layout.check.right());
    }
    layout.client = QSize(clientWidth, clientHeight);
    return layout;
}
