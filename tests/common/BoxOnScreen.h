#pragma once
// A box looked at as it is laid out for a screen of a given size: its height and width with a
// window frame around it, its buttons, every text control's lines at the control's own width, and
// which texts are in view without scrolling.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLabel>
#include <QSize>
#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/BoxText.h"

namespace testenv {

// What a window manager adds around a box: a title bar and borders.
constexpr int kWindowFrame = 40;

struct BoxOnScreen {
    std::vector<std::string> why;  // what the box fails to show within the screen; empty: none
    std::string whole;             // every text it shows, in order from the top
    std::string inView;            // the texts the user reads without scrolling
    int height = 0;
};

inline BoxOnScreen LookAtBox(QDialog& box, QSize screen) {
    BoxOnScreen seen;
    box.show();
    seen.height = box.height();
    if (box.height() + kWindowFrame > screen.height())
        seen.why.push_back("the box taller than the screen: " + std::to_string(box.height()));
    if (box.width() > screen.width())
        seen.why.push_back("the box wider than the screen: " + std::to_string(box.width()));
    const QRect inside(QPoint(0, 0), box.size());
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (!inside.contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size())))
            seen.why.push_back("a button outside the box: " + button->text().toStdString());
    std::vector<QLabel*> texts;
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->isVisibleTo(&box) && !label->text().isEmpty())
            texts.push_back(label);
    std::sort(texts.begin(), texts.end(), [&](QLabel* a, QLabel* b) {
        return a->mapTo(&box, QPoint(0, 0)).y() < b->mapTo(&box, QPoint(0, 0)).y();
    });
    for (QLabel* label : texts) {
        const std::string text = label->text().toStdString();
        const QSize lines = BoxTextSize(label->font(), label->text(), label->width());
        if (lines.height() > label->height() || lines.width() > label->width())
            seen.why.push_back("lines beyond their control: " + text.substr(0, 40));
        // The part of the box the text shows through: its scroll area's, or the box itself.
        QWidget* window = &box;
        for (QWidget* up = label->parentWidget(); up && up != &box; up = up->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                window = area;
                break;
            }
        const QRect shown(window->mapTo(&box, QPoint(0, 0)), window == &box ? box.size() : window->size());
        if (!inside.contains(shown))
            seen.why.push_back("a scrolling text beyond the box");
        const QRect place(label->mapTo(&box, QPoint(0, 0)), QSize(lines.width(), lines.height()));
        if (window == &box && !inside.contains(place))
            seen.why.push_back("a text beyond the box: " + text.substr(0, 40));
        seen.whole += text + "\n";
        if (shown.contains(place))
            seen.inView += text + "\n";
    }
    box.hide();
    return seen;
}

}  // namespace testenv
