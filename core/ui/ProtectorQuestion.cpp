/*
 * Gives the Photo Protector questions their built-in texts and builds or asks them. Each function
 * that builds a text first calls RegisterProtectorQuestions, so the strings are in the table
 * before LoadResString reads them. The asking functions show a Yes/No box over the owner, kept on
 * top, with No as the default button. Only IDYES counts as consent, so closing the box or pressing
 * Enter declines. PlainLeavingQuestion picks among the copy, move and save texts from the way the
 * items leave and whether one photo leaves alone.
 */
#include "core/ui/ProtectorQuestion.h"

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ProtectorLeaving.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace zel {
namespace {

constexpr uint32_t kQuestionCaption = 57811;
constexpr uint32_t kProtectorFolderName = 57834;

}  // namespace

// Runs again before every question is built, so callers need not register the texts themselves
// first.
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
        {IDS_PROTECTOR_COPY_PHOTO_OUT,
         "The photo %s is kept in the Photo Protector. The copy puts it in %s, outside the Photo "
         "Protector, in the clear: anyone who may read that folder sees it, and no logout locks it "
         "again.\n\nDo you want to copy it there?"},
        {IDS_PROTECTOR_COPY_ITEMS_OUT,
         "What you copy holds photos kept in the Photo Protector. The copy puts them in %s, outside "
         "the Photo Protector, in the clear: anyone who may read that folder sees them, and no logout "
         "locks them again.\n\nDo you want to copy them there?"},
        {IDS_PROTECTOR_MOVE_PHOTO_OUT,
         "The photo %s is kept in the Photo Protector. The move takes it to %s, outside the Photo "
         "Protector, in the clear: anyone who may read that folder sees it, and no logout locks it "
         "again.\n\nDo you want to move it there?"},
        {IDS_PROTECTOR_MOVE_ITEMS_OUT,
         "What you move holds photos kept in the Photo Protector. The move takes them to %s, outside "
         "the Photo Protector, in the clear: anyone who may read that folder sees them, and no logout "
         "locks them again.\n\nDo you want to move them there?"},
        {IDS_PROTECTOR_SAVE_PHOTO_OUT,
         "The photo %s is kept in the Photo Protector. Saved as %s it lies outside the Photo "
         "Protector in the clear: anyone who may read that folder sees it, and no logout locks it "
         "again.\n\nDo you want to save it there?"},
    });
}

std::string ProtectorQuestion(uint32_t question, const std::string& outputName) {
    RegisterProtectorQuestions();
    // The name is passed twice because the plain and photo texts name the output at two "%s".
    return FillPlaceholders(LoadResString(question), {outputName, outputName});
}

namespace {

// MB_DEFBUTTON2 makes No the default button, so Enter declines; any answer other than IDYES
// returns false.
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

std::string PlainLeavingQuestion(LeavingBy how, const PlainLeaving& leaving, const std::string& destination) {
    RegisterProtectorQuestions();
    // A Save As always takes the single-photo text, even when `leaving` is not one photo.
    // Otherwise a lone photo is named: for example, a Move with onePhoto set takes
    // IDS_PROTECTOR_MOVE_PHOTO_OUT.
    if (how == LeavingBy::SaveAs || leaving.onePhoto) {
        const uint32_t question = how == LeavingBy::SaveAs ? IDS_PROTECTOR_SAVE_PHOTO_OUT
                                  : how == LeavingBy::Move ? IDS_PROTECTOR_MOVE_PHOTO_OUT
                                                           : IDS_PROTECTOR_COPY_PHOTO_OUT;
        // With no items the photo's name is left empty, so front() is never called on an empty
        // vector.
        const std::string photo = leaving.items.empty() ? std::string() : leaving.items.front();
        // The photo's path fills the first "%s" and the destination the second.
        return FillPlaceholders(LoadResString(question), {photo, destination});
    }
    // The items texts have a single "%s", the destination. Copy and SaveAs both fall through to
    // the copy text here, but SaveAs has already returned above.
    return FillPlaceholders(
        LoadResString(how == LeavingBy::Move ? IDS_PROTECTOR_MOVE_ITEMS_OUT : IDS_PROTECTOR_COPY_ITEMS_OUT),
        {destination});
}

// Uses the same box and flags as AskWhetherPlain, so here too No is the default and only Yes
// returns true.
bool ConfirmPlainLeaving(QWidget* owner, LeavingBy how, const PlainLeaving& leaving, const std::string& destination) {
    return ZelMessageBox(owner, PlainLeavingQuestion(how, leaving, destination), LoadResString(kQuestionCaption),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) == IDYES;
}

}  // namespace zel
