#pragma once
// A language file that gives every text number a mark of its own ("‹62002›"), so that a test can
// name the texts of a window that did not come from the string table: those a language file
// cannot reach.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/ZelMessageBox.h"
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

// Whether a text shown to the user came from the string table (carries a mark).
inline bool IsMarked(const std::string& text) {
    return text.find("\u2039") != std::string::npos;
}

// The texts the window and its children show that carry no mark: the window's title, labels,
// buttons, check boxes, group boxes, the entries of drop-down lists and the tabs' titles.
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
    // A list of places (drives, folders) shows the user's own paths, not texts.
    for (QComboBox* list : window->findChildren<QComboBox*>())
        for (int i = 0; i < list->count(); ++i)
            if (!list->itemText(i).startsWith('/'))
                check(list->itemText(i));
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            check(tabs->tabText(i));
    return texts;
}

// Answers every message box with `answer` while it lives and keeps what each box said, so that a
// test can name a box whose text or caption a language file cannot reach.
class RecordedBoxes {
public:
    explicit RecordedBoxes(int answer = 1 /* IDOK */)
        : m_previous(zel::SetZelMessageBoxAnswerer(
              [this, answer](const std::string& text, const std::string& caption, uint32_t) {
                  m_boxes.push_back({text, caption});
                  return answer;
              })) {}
    ~RecordedBoxes() { zel::SetZelMessageBoxAnswerer(m_previous); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    struct Box {
        std::string text, caption;
    };
    const std::vector<Box>& Boxes() const { return m_boxes; }
    // "caption | text" of each box whose text or caption carries no mark.
    std::vector<std::string> Unmarked() const {
        std::vector<std::string> found;
        for (const Box& box : m_boxes)
            if (!IsMarked(box.text) || !IsMarked(box.caption))
                found.push_back(box.caption + " | " + box.text);
        return found;
    }

private:
    std::vector<Box> m_boxes;
    zel::MessageBoxAnswerer m_previous;
};

}  // namespace testenv
