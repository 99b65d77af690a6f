#pragma once
// What an extended message box shows and answers, decided without any window: its buttons
// in placement order, the default, what Esc and the Close item do, the result a button gives,
// and where every control goes (in pixels, from the measured text).

#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/ButtonLabels.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

// Extra type flags of the extended box.
constexpr uint32_t EMB_DONTASK = 0x01000000;        // "Don't ask me again" check box
constexpr uint32_t EMB_DONTTELL = 0x02000000;       // "Don't tell me again" check box
constexpr uint32_t EMB_YESTOALL = 0x04000000;       // "Yes to &All" after Yes
constexpr uint32_t EMB_NOTOALL = 0x08000000;        // "No to A&ll" after No
constexpr uint32_t EMB_BUILTINLABELS = 0x10000000;  // never look labels up

constexpr int kMsgBoxIconId = 1000;
constexpr int kMsgBoxTextId = 1001;
constexpr int kMsgBoxCheckId = 5555;

constexpr uint32_t kMsgBoxSetContinueAbort = 8;

// The buttons in the order they are placed, left to right, help last.
std::vector<int> MsgBoxButtonIds(uint32_t type);

// The button that starts focused and answers Enter: the n-th placed button chosen by the
// default-button bits, the first when the box has fewer.
int MsgBoxDefaultId(uint32_t type);

// A box with a Cancel button, and a box whose only answer is OK, can be closed by Esc or the
// Close item; any other box must be answered with one of its buttons.
bool MsgBoxHasCancel(uint32_t type);
bool MsgBoxIsOkOnly(uint32_t type);
bool MsgBoxCanClose(uint32_t type);

// The check box the type asks for: 0 none, else its result bit ("ask" wins over "tell").
int MsgBoxCheckBit(uint32_t type);

// The answer when the user presses a button; the check box counts only when the type asked
// for one.
int MsgBoxButtonResult(uint32_t type, int buttonId, bool checked);

// The answer to Esc or the Close item: IDCANCEL with a Cancel button, OK (with the check box,
// which the user may have ticked before leaving) in an OK-only box, 0 (ignored) otherwise.
int MsgBoxEscapeResult(uint32_t type, bool checked);

// The answer of a box still waiting when the program is asked to end: the one that does
// nothing (Cancel, else No, else Abort), or OK in a box that has no other.
int MsgBoxEndingResult(uint32_t type);

// The caption shown: the given one (cut to 1,023 characters), else the application title,
// else "Error".
std::string MsgBoxCaption(const std::string& caption, const std::string& applicationTitle);

struct MsgBoxControl {
    int id = 0;
    QRect rect;  // pixels, client coordinates
};

struct MsgBoxLayout {
    int maxTextWidth = 0;
    QSize client;
    bool hasIcon = false;
    QRect icon;
    QRect text;
    std::vector<MsgBoxControl> buttons;
    bool hasCheck = false;
    QRect check;
};

// The widest the text may be before it wraps, from the screen width and the icon's width
// (0 without an icon).
int MsgBoxMaxTextWidth(int screenWidth, int iconWidth);

// Places every control. textSize is the text measured word-wrapped within MsgBoxMaxTextWidth;
// iconSize is empty without an icon; checkLabelWidth is the check box label on one line.
MsgBoxLayout LayOutMsgBox(uint32_t type, QSize textSize, QSize iconSize, int checkLabelWidth,
                          int screenWidth);
