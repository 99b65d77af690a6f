#pragma once
// Answering the message boxes of the code under test and keeping what they said.

#include <string>
#include <vector>

#include "core/ui/ZelMessageBox.h"

// Answers every message box with `answer` and keeps their texts.
struct BoxRecorder {
    explicit BoxRecorder(int answer) {
        previous = zel::SetZelMessageBoxAnswerer([this, answer](const std::string& text, const std::string&, uint32_t) {
            texts.push_back(text);
            return answer;
        });
    }
    ~BoxRecorder() { zel::SetZelMessageBoxAnswerer(previous); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
    std::vector<std::string> texts;
    zel::MessageBoxAnswerer previous;
};
