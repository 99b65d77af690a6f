#pragma once
// The question every program asks before photos of the Photo Protector leave it in a form that
// anyone can read (an album output, a wallpaper, a printout, a copy or move out of it, a Save As
// elsewhere).

#include <cstdint>
#include <string>

class QWidget;
struct PlainLeaving;

namespace zel {

// With the output's name for each "%s": one offers the output's own password, the other asks
// whether to make an output that cannot have one.
constexpr uint32_t IDS_PROTECTOR_PASSWORD_QUESTION = 61661;
constexpr uint32_t IDS_PROTECTOR_PLAIN_QUESTION = 61662;
// The same for one photo, with its output's name for each "%s".
constexpr uint32_t IDS_PROTECTOR_PHOTO_QUESTION = 61660;

// Before a copy, a move or a Save As puts photos of the Photo Protector outside it in the clear
// (core/ui/ProtectorLeaving.h): one photo is named, items holding photos are spoken of together;
// each names the folder (or, for a Save As, the file) they would lie in.
constexpr uint32_t IDS_PROTECTOR_COPY_PHOTO_OUT = 62840;
constexpr uint32_t IDS_PROTECTOR_COPY_ITEMS_OUT = 62841;
constexpr uint32_t IDS_PROTECTOR_MOVE_PHOTO_OUT = 62842;
constexpr uint32_t IDS_PROTECTOR_MOVE_ITEMS_OUT = 62843;
constexpr uint32_t IDS_PROTECTOR_SAVE_PHOTO_OUT = 62844;

enum class LeavingBy { Copy, Move, SaveAs };

// Registers the questions with the string table; safe to call more than once.
void RegisterProtectorQuestions();

// The question's text with the output's name filled in.
std::string ProtectorQuestion(uint32_t question, const std::string& outputName);

// Before an output that cannot have a password takes photos out of the Photo Protector: whether
// the user still wants it made. The answer is No unless the user says Yes.
bool ConfirmPlainProtectorOutput(QWidget* owner, const std::string& outputName);
// The same before one photo of the Photo Protector goes into such an output (a printout).
bool ConfirmPlainProtectorPhoto(QWidget* owner, const std::string& outputName);

// The question before `leaving` goes into `destination` (a folder; the new file for a Save As).
std::string PlainLeavingQuestion(LeavingBy how, const PlainLeaving& leaving, const std::string& destination);
// Asks it over `owner`; the answer is No unless the user says Yes.
bool ConfirmPlainLeaving(QWidget* owner, LeavingBy how, const PlainLeaving& leaving, const std::string& destination);

}  // namespace zel
