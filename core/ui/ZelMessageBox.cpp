/*
 * Every message box goes through one shared answerer slot. When an answerer is installed it gets
 * the box's whole text and returns the button id; when none is, the extended box is shown.
 */
#include "core/ui/ZelMessageBox.h"

#include <mutex>

#include "core/ui/ExtMessageBox.h"

namespace zel {
namespace {
std::mutex g_answererLock;
MessageBoxAnswerer g_answerer;
}  // namespace

MessageBoxAnswerer SetZelMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    std::lock_guard<std::mutex> guard(g_answererLock);
    std::swap(g_answerer, answerer);
    return answerer;
}

bool HasZelMessageBoxAnswerer() {
    std::lock_guard<std::mutex> guard(g_answererLock);
    return static_cast<bool>(g_answerer);
}

int ZelMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t type) {
    return ZelMessageBox(owner, BoxParts{"", text, ""}, caption, type);
}

int ZelMessageBox(QWidget* owner, const BoxParts& text, const std::string& caption, uint32_t type) {
    MessageBoxAnswerer answerer;
    {
        std::lock_guard<std::mutex> guard(g_answererLock);
        // The answerer is copied under the lock and called outside it. An answerer may then
        // install or query answerers itself, and a swap during the call leaves this call's copy
        // alive.
        answerer = g_answerer;
    }
    if (answerer)
        return answerer(text.Whole(), caption, type);
    return ExtMessageBox(owner, text, caption, type);
}

}  // namespace zel
