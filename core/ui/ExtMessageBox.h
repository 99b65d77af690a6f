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

#include "core/ui/MsgBoxLayout.h"

class QWidget;
class QDialog;

int ExtMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t type, unsigned helpContextId = 0);

// What the help button does (the help context id, 0 for none). By default it opens the
// program's help file when one is installed beside it; the box stays open either way.
void SetExtMessageBoxHelpHandler(std::function<void(unsigned)> handler);

// Lays out one box and runs it. Holds at most kMaxItems controls.
class CMsgBoxTemplate {
public:
    enum class Kind { PushButton, CheckBox, Static, Icon };
    static constexpr size_t kMaxItems = 20;
    static constexpr size_t kMaxTextBytes = 1023;

    // Measures the text with the message font and places every control for a screen
    // `screenWidth` pixels wide (0: the primary screen).
    CMsgBoxTemplate(const std::string& text, uint32_t type, unsigned helpContextId = 0,
                    int screenWidth = 0);

    // Appends a control (pixels); answers false when the template is full.
    bool AddItem(Kind kind, int id, const QRect& rect, const std::string& text);

    // Builds the dialog without running it (tests look at it); the caller owns it.
    QDialog* Build(QWidget* owner, const std::string& caption) const;
    // Runs the dialog modally and answers its result.
    int Display(QWidget* owner, const std::string& caption) const;

    const MsgBoxLayout& Layout() const { return m_layout; }

private:
    struct Item {
        Kind kind;
        int id;
        QRect rect;
        QString text;
    };
    uint32_t m_type;
    unsigned m_helpContextId;
    MsgBoxLayout m_layout;
    std::vector<Item> m_items;
};
