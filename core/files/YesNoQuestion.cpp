/*
 * A single process-wide answerer sits behind a mutex. AskYesNo copies it under the lock and calls
 * the copy outside the lock, so a slow answerer never blocks SetYesNoAnswerer.
 */
#include "core/files/YesNoQuestion.h"

#include <mutex>

namespace {

std::mutex g_answererLock;
YesNoAnswerer g_answerer;

}  // namespace

YesNoAnswerer SetYesNoAnswerer(YesNoAnswerer answerer) {
    std::lock_guard<std::mutex> guard(g_answererLock);
    std::swap(g_answerer, answerer);
    return answerer;
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    YesNoAnswerer answerer;
    {
        std::lock_guard<std::mutex> guard(g_answererLock);
        answerer = g_answerer;
    }
    return answerer && answerer(text, caption);
}
