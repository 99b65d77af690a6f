#pragma once
// Looking at a box on show as the user would: is it within the screen, and does it show all of
// the text that names a file, none of it cut at an edge?

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace testenv {

// A name as long as a file name may be (253 bytes, no blank to wrap at), ending in ".jpg".
inline std::string LongestPhotoName() {
    std::string name;
    while (name.size() < 249) name += "Holiday_by_the_sea_";
    return name.substr(0, 249) + ".jpg";
}

// Why `box` does not show all of the text holding `needle` within its screen; empty when it does.
inline std::vector<std::string> WhyNotAllShown(QWidget* box, const QString& needle) {
    std::vector<std::string> why;
    if (box->width() > box->screen()->availableGeometry().width())
        why.push_back("the box wider than the screen");
    int showing = 0;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->text().contains(needle))
            continue;
        ++showing;
        if (label->minimumSizeHint().width() > label->width())
            why.push_back("a word wider than the text's place");
        if (label->hasHeightForWidth() && label->heightForWidth(label->width()) > label->height())
            why.push_back("lines below the text's place");
        if (label->geometry().right() >= box->width())
            why.push_back("the text's place beyond the box");
    }
    if (showing != 1)
        why.push_back(std::to_string(showing) + " texts showing it");
    return why;
}

// Runs `action`; the first box that comes up meanwhile is looked at (WhyNotAllShown) and answered
// by its button of the text `answer` ('&' left out). A box that never came is a reason too.
inline std::vector<std::string> LookAtTheBoxOf(const std::function<void()>& action, const QString& needle,
                                               const QString& answer) {
    std::vector<std::string> why{"no box came"};
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll.stop();
        why = WhyNotAllShown(box, needle);
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().remove(QLatin1Char('&')) == answer) {
                button->click();
                return;
            }
        why.push_back("no button " + answer.toStdString());
        box->close();
    });
    poll.start();
    action();
    return why;
}

}  // namespace testenv
