#pragma once
// A program folder for ZELapp tests: a skin archive with a body and a header picture, and a
// scripted answerer for the program's message boxes.

#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "core/ui/ZelMessageBox.h"
#include "tests/common/TestEnvironment.h"

namespace zeltest {

// A body picture 994 x 624 in one colour with a pure-red margin `redMargin` pixels wide at its
// left, and a header 1008 x 64 in another colour.
QImage SkinBody(int redMargin);
QImage SkinHeader();

// A new program folder holding "bkimage2.dat" with the pictures as BMP entries (a null picture
// leaves its entry out) and further entries given as bytes; ProgramFolder() answers it.
std::string MakeProgramFolder(const QImage& body, const QImage& header,
                              const std::map<std::string, std::string>& moreEntries = {});

using testenv::MakeHomeFolder;

// Answers every message box with `answer` and keeps what was shown, for as long as it lives.
class ScriptedMessageBoxes {
public:
    explicit ScriptedMessageBoxes(int answer = 1);
    ~ScriptedMessageBoxes();
    struct Shown {
        std::string text, caption;
        uint32_t type;
    };
    std::vector<Shown> shown;
    int answer;
};

}  // namespace zeltest
