/*
 * Builds the two remarks passed on with the e-mail album and the autorun CD. Each is a
 * translatable text whose %s is filled with the player requirements sentence, so both remarks name
 * the same libraries the players of this build need.
 */
#include "create/ReceiverRemarks.h"

#include "core/files/MessageFormat.h"
#include "core/ui/UiText.h"
#include "create/PlayerRequirements.h"

namespace zel {

std::string EmailAlbumRemarkText() {
    // The requirements sentence goes into the middle of the remark, right after the sentence
    // saying no installation is needed.
    return FillPlaceholders(UiString(62089,
                                     "Remark:\nNo software installation is required to run this "
                                     "Email-Sized Photo Album. %s The recipient unpacks the ZIP "
                                     "file and runs Email_Album.exe. The part \"Receiving an album\" "
                                     "of Mnemora's README tells them how to start it."),
                            {PlayerRequirementsText()});
}

// Same filling as the e-mail remark, with added advice on burning so that the program and script
// keep their permission to run.
std::string AutorunCdRemarkText() {
    return FillPlaceholders(UiString(62094,
                                     "Note:\nNo software installation is required to run this "
                                     "Autorun Photo Album CD. %s\nBurn the files of this folder "
                                     "with Rock Ridge (Linux/Unix file names) so that Album_CD.exe "
                                     "and autorun.sh keep their permission to run. The part "
                                     "\"Receiving an album\" of Mnemora's README tells whoever "
                                     "receives the CD how to start it."),
                            {PlayerRequirementsText()});
}

}  // namespace zel
