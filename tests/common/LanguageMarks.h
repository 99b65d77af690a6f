#pragma once
// A language file that gives every text number a mark of its own ("‹62002›"), so that a test can
// name the texts of a window that did not come from the string table: those a language file
// cannot reach.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Strings.h"
#include "tests/common/TestEnvironment.h"

namespace testenv {

// Loads the marked file (the buttons' 9001-9013 and 57000-62999); DropLanguage ends it.
inline bool LoadMarkedLanguage() {
    std::string lines = "language\ten\n";
    const auto mark = [&](uint32_t from, uint32_t to) {
        for (uint32_t n = from; n <= to; ++n)
            lines += std::to_string(n) + "\t\u2039" + std::to_string(n) + "\u203A\n";
    };
    mark(9001, 9013);
    mark(57000, 62999);
    const std::string path = MakeTempFolder("marked") + "/marked.lang";
    return WriteFile(path, lines) && platform::StringTable::LoadLanguageFile(path).has_value();
}

// The texts the window and its children show that carry no mark: the window's title, labels,
// buttons, check boxes and group boxes.
inline std::vector<std::string> UnmarkedTexts(QWidget* window) {
    std::vector<std::string> texts;
    const auto check = [&](const QString& text) {
        if (!text.trimmed().isEmpty() && !text.contains(QChar(0x2039)))
            texts.push_back(text.toStdString());
    };
    check(window->windowTitle());
    for (QLabel* label : window->findChildren<QLabel*>())
        check(label->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        check(button->text());
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        check(group->title());
    return texts;
}

}  // namespace testenv
