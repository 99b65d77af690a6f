#pragma once
// The question every program asks before photos of the Photo Protector leave it in a form that
// anyone can read (an album output, a wallpaper, a printout).

#include <cstdint>
#include <string>

class QWidget;

namespace zel {

// With the output's name for each "%s": one offers the output's own password, the other asks
// whether to make an output that cannot have one.
constexpr uint32_t IDS_PROTECTOR_PASSWORD_QUESTION = 61661;
constexpr uint32_t IDS_PROTECTOR_PLAIN_QUESTION = 61662;
// The same for one photo, with its output's name for each "%s".
constexpr uint32_t IDS_PROTECTOR_PHOTO_QUESTION = 61660;

// Registers the questions with the string table; safe to call more than once.
void RegisterProtectorQuestions();

// The question's text with the output's name filled in.
std::string ProtectorQuestion(uint32_t question, const std::string& outputName);

// Before an output that cannot have a password takes photos out of the Photo Protector: whether
// the user still wants it made. The answer is No unless the user says Yes.
bool ConfirmPlainProtectorOutput(QWidget* owner, const std::string& outputName);
// The same before one photo of the Photo Protector goes into such an output (a printout).
bool ConfirmPlainProtectorPhoto(QWidget* owner, const std::string& outputName);

}  // namespace zel
