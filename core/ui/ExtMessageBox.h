#pragma once
// The program's own message box: the system box's button sets plus "Yes to All", "No to All",
// "Continue", a help button and a "Don't ask/tell me again" check box whose state comes back
// in the high bits of the result. Callable from any thread: a worker's call is carried out on
// the GUI thread while the worker waits for the answer, so the GUI thread must not be waiting
// for that worker meanwhile (a modal loop, such as the "Processing!" dialog's, serves).

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/BoxText.h"
#include "core/ui/MsgBoxLayout.h"

class QWidget;
class QDialog;
struct BoxPiece;

int ExtMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t type, unsigned helpContextId = 0);
// The same with a list that scrolls inside the box between a head and a tail that stay in view.
int ExtMessageBox(QWidget* owner, const BoxParts& text, const std::string& caption, uint32_t type,
                  unsigned helpContextId = 0);

// What the help button does (the help context id, 0 for none). By default it opens the
// program's help file when one is installed beside it; the box stays open either way.
void SetExtMessageBoxHelpHandler(std::function<void(unsigned)> handler);

// Lays out one box and runs it. Holds at most kMaxItems controls. The box shows all of its text
// and its buttons within the screen: a text taller than the screen allows scrolls inside the box
// (a list between a head and a tail alone, when they leave it room), never cut.
class CMsgBoxTemplate {
public:
    // ScrollingStatic: a text shown in its place through a scroll bar.
    enum class Kind { PushButton, CheckBox, Static, ScrollingStatic, Icon };
    static constexpr size_t kMaxItems = 20;
    static constexpr size_t kMaxLabelBytes = 1023;  // a button's or check box's label

    // Measures the text with the message font and places every control for a screen of the
    // available size `screen` (empty: the primary screen's).
    CMsgBoxTemplate(const BoxParts& text, uint32_t type, unsigned helpContextId = 0, QSize screen = {});
    // The same for a text of one part, on a screen `screenWidth` pixels wide (0: the primary
    // screen) as high as the primary screen.
    CMsgBoxTemplate(const std::string& text, uint32_t type, unsigned helpContextId = 0,
                    int screenWidth = 0);

    // Appends a control (pixels); answers false when the template is full. A label is cut at
    // kMaxLabelBytes, a text never.
    bool AddItem(Kind kind, int id, const QRect& rect, const std::string& text);

    // Builds the dialog without running it (tests look at it); the caller owns it. A box is as
    // wide as its caption needs in a title bar the program draws (within the screen), its
    // controls centred in the width it gains.
    QDialog* Build(QWidget* owner, const std::string& caption) const;
    // Runs the dialog modally and answers its result.
    int Display(QWidget* owner, const std::string& caption) const;

    const MsgBoxLayout& Layout() const { return m_layout; }

private:
    // Places the text's parts in the text's place of the layout, each as wide as that place.
    void AddTextItems(const std::vector<BoxPiece>& pieces);

    struct Item {
        Kind kind;
        int id;
        QRect rect;
        QString text;
    };
    uint32_t m_type;
    unsigned m_helpContextId;
    int m_screenWidth = 0;
    MsgBoxLayout m_layout;
    std::vector<Item> m_items;
};
