#pragma once
// A copy that takes photos out of the Photo Protector puts them where anyone who may read that
// folder sees them, and they stay there through every logout: like the outputs, the copy is made
// only after the user heard it and said Yes. Ciphered photos (.ejp) leave without a question.

#include <string>
#include <vector>

class QWidget;

struct PlainCopyOut {
    // The items to copy that are or hold photos of the Photo Protector in the clear.
    std::vector<std::string> items;
    bool onePhoto = false;  // one photo file alone, not a folder

    bool Empty() const { return items.empty(); }
};

// Which of the sources a copy into `destination` takes out of the Photo Protector folder
// `protector` in the clear (nothing when the destination is inside it). Walks folders: run it
// on a worker.
PlainCopyOut PlainCopyOutOfProtector(const std::vector<std::string>& sources, const std::string& destination,
                                     const std::string& protector);

// Asks, as the outputs do, whether the copy may leave the Photo Protector; false unless the user
// says Yes.
bool ConfirmPlainCopyOut(QWidget* owner, const PlainCopyOut& copy);
