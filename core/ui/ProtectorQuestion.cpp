#include "core/ui/ProtectorQuestion.h"

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace zel {
namespace {

constexpr uint32_t kQuestionCaption = 57811;
constexpr uint32_t kProtectorFolderName = 57834;

}  // namespace

void RegisterProtectorQuestions() {
    // The caption and the folder's name are ZELapp's; the editor, which asks too, has its own
    // table and takes only these.
    platform::StringTable::RegisterBuiltIn({
        {kQuestionCaption, "Question!"},
        {kProtectorFolderName, "Photo Protector"},
        {IDS_PROTECTOR_PASSWORD_QUESTION,
         "The photos of this album are kept in the Photo Protector. The %s takes them out of it: "
         "without a password anyone who has it sees them. Whoever has it can also try passwords "
         "at great speed: a short one is found in minutes, one of 12 or more characters mixing "
         "letters, digits and signs is not. A password hides the photos, not the album's "
         "description nor the names and sizes of its photos.\n\n"
         "Do you want to give it a password of its own?\n\n"
         "Yes: add a password. No: make it without one. Cancel: make nothing."},
        {IDS_PROTECTOR_PLAIN_QUESTION,
         "The photos of this album are kept in the Photo Protector. The %s takes them out of it "
         "and cannot have a password: anyone who has it sees them. A Photo Album File (*.exe) or "
         "an Autorun Photo Album CD can have a password of its own.\n\n"
         "Do you want to make the %s without a password?"},
        {IDS_PROTECTOR_PHOTO_QUESTION,
         "This photo is kept in the Photo Protector. The %s takes it out of it and cannot have a "
         "password: anyone who has it sees the photo.\n\n"
         "Do you want to make the %s without a password?"},
    });
}

std::string ProtectorQuestion(uint32_t question, const std::string& outputName) {
    RegisterProtectorQuestions();
    return FillPlaceholders(LoadResString(question), {outputName, outputName});
}

namespace {

bool AskWhetherPlain(QWidget* owner, uint32_t question, const std::string& outputName) {
    return ZelMessageBox(owner, ProtectorQuestion(question, outputName), LoadResString(kQuestionCaption),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) == IDYES;
}

}  // namespace

bool ConfirmPlainProtectorOutput(QWidget* owner, const std::string& outputName) {
    return AskWhetherPlain(owner, IDS_PROTECTOR_PLAIN_QUESTION, outputName);
}

bool ConfirmPlainProtectorPhoto(QWidget* owner, const std::string& outputName) {
    return AskWhetherPlain(owner, IDS_PROTECTOR_PHOTO_QUESTION, outputName);
}

}  // namespace zel
