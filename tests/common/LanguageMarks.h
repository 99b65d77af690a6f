#pragma once
// A language file that gives every text number a mark of its own ("‹62002›"), so that a test can
// name the texts of a window that did not come from the string table: those a language file
// cannot reach.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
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

// What of a text no language file reaches: the words left once its marks, the values it names
// (paths, names the user gave: `values`, longest first), its figures, punctuation and spaces are
// taken out. Empty when every word came from the string table.
inline std::string WordsBesideMarks(const std::string& text, std::vector<std::string> values = {}) {
    QString rest = QString::fromStdString(text);
    rest.remove(QRegularExpression(QStringLiteral("\u2039[0-9]+\u203A")));
    std::sort(values.begin(), values.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& value : values)
        if (!value.empty())
            rest.replace(QString::fromStdString(value), QStringLiteral(" "));
    QString words;
    for (const QChar c : rest)
        words += c.isLetter() ? c : QChar(' ');
    return words.simplified().toStdString();
}

// Whether a text shown to the user came from the string table: it carries a mark and nothing
// but marks, the `values` it names, figures and punctuation.
inline bool IsMarked(const std::string& text, const std::vector<std::string>& values = {}) {
    return text.find("\u2039") != std::string::npos && WordsBesideMarks(text, values).empty();
}

// The texts the window and its children show that hold words of their own beside the marks and
// the `values` the window names: the window's title, labels, buttons, check boxes, group boxes,
// the entries of drop-down lists and the tabs' titles.
inline std::vector<std::string> UnmarkedTexts(QWidget* window, const std::vector<std::string>& values = {}) {
    std::vector<std::string> texts;
    const auto check = [&](const QString& text) {
        if (!WordsBesideMarks(text.toStdString(), values).empty())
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
    // "caption | text" of each box whose text or caption holds words beside its marks and the
    // `values` it names.
    std::vector<std::string> Unmarked(const std::vector<std::string>& values = {}) const {
        std::vector<std::string> found;
        for (const Box& box : m_boxes)
            if (!IsMarked(box.text, values) || !IsMarked(box.caption, values))
                found.push_back(box.caption + " | " + box.text);
        return found;
    }

private:
    std::vector<Box> m_boxes;
    zel::MessageBoxAnswerer m_previous;
};

}  // namespace testenv
