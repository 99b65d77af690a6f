#pragma once
// Album folders on disk for the organizer tests.

#include <QEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/ZelMessageBox.h"
#include "platform/Messages.h"
#include "tests/common/WaitLimits.h"

namespace orgfixture {

// A file of `bytes` bytes (at least 1) in the folder; answers its path.
std::string MakeFile(const std::string& folder, const std::string& name, size_t bytes = 10);
// A sub-folder; answers its path.
std::string MakeFolder(const std::string& folder, const std::string& name);
// A real JPEG photo of width × height; answers its path.
std::string MakePhoto(const std::string& folder, const std::string& name, int width = 8,
                      int height = 6);
// The text as the whole order file of the folder.
void WriteOrder(const std::string& folder, const std::string& text);
// The sandbox's Trash, emptied: each test sees only what it put there itself.
std::string EmptiedTrash();
// Runs the event loop until the condition holds or `ms` milliseconds passed; answers it.
bool WaitFor(const std::function<bool()>& condition, int ms = testenv::kEventLimitMs);

// Keeps the texts of the message boxes shown while it lives, answering each with `answer`.
class Boxes {
public:
    explicit Boxes(int answer = 1);
    ~Boxes();
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
    std::vector<std::string> texts;

private:
    zel::MessageBoxAnswerer previous_;
};

// Answers every question of the file operations (replace, delete) with Yes while it lives.
class YesToFileQuestions {
public:
    YesToFileQuestions();
    ~YesToFileQuestions();
    YesToFileQuestions(const YesToFileQuestions&) = delete;
    YesToFileQuestions& operator=(const YesToFileQuestions&) = delete;
};

// The organizer view's side: keeps the user messages the tree and the list post to it.
class ViewStandIn : public QWidget {
public:
    std::vector<std::pair<unsigned, WPARAM>> messages;

protected:
    bool event(QEvent* e) override {
        if (e->type() != platform::CUserMessageEvent::EventType()) return QWidget::event(e);
        auto* message = static_cast<platform::CUserMessageEvent*>(e);
        messages.emplace_back(message->Message(), message->WParam());
        return true;
    }
};

}  // namespace orgfixture
