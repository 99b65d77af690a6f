/*
 * Maps a notice text, given as its English string, to the text shown. OK and Cancel use the
 * platform's button texts, texts in the table are fetched by number through UiText along with
 * their English, and any other string is shown as it stands.
 */
#include "zelapp/NoticeTexts.h"

#include <cstdint>
#include <cstring>

#include "core/ui/UiText.h"
#include "platform/Messages.h"

namespace zel::notice_text {
namespace {

struct Numbered {
    uint32_t number;
    const char* english;
};

// Each entry ties a text constant to the number a language file gives it; 57810 and 57812 reuse
// message box caption numbers.
constexpr Numbered kNumbered[] = {
    {62020, kOpenAlbumFirst},      {62021, kOpenAlbumOrFolderFirst},
    {62022, kSampleFolders},       {62023, kSampleFoldersDeletable},
    {62024, kRemark},              {62025, kRemarkLine1},
    {62026, kRemarkLine2},         {62027, kRemarkBetween},
    {62028, kRemarkEnd},           {62029, kViewingSequence},
    {62030, kViewingCover},        {62031, kDontShowAgain},
    {62032, kUpdateRecommended},   {62033, kUpdateFree},
    {62034, kUpdateNow},           {62035, kStartingCaption},
    {62036, kUpdateCaption},       {57810, kWarningCaption},
    {57812, kInformationCaption},
};

}  // namespace

QString Shown(const char* english) {
    if (std::strcmp(english, kOk) == 0)
        return ButtonText(IDOK);
    if (std::strcmp(english, kCancel) == 0)
        return ButtonText(IDCANCEL);
    // The match is by content with strcmp, not by pointer, so an equal string from anywhere finds
    // the same number; the table is searched in order and the first match wins.
    for (const Numbered& text : kNumbered)
        if (std::strcmp(english, text.english) == 0)
            return UiText(text.number, english);
    return QString::fromUtf8(english);
}

}  // namespace zel::notice_text
