/*
 * Registers the player's built-in texts with the platform string table under their ids, and shows
 * the warning for a damaged album. That warning takes its caption from IDS_WARNING, one of the
 * texts registered here, and its body from its own id and default text.
 */
#include "players/PlayerStrings.h"

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Strings.h"

namespace player {

void RegisterPlayerStrings() {
    // Two ids map to the same text "Normal" and stay separate lookups. The two missing-page texts
    // hold a %s that the caller fills with the page's path before showing them.
    platform::StringTable::RegisterBuiltIn({
        {IDS_WARNING, "Warning!"},
        {IDS_OPENING_ALBUM, "Opening! Please wait ..."},
        {128, "Mnemora"},
        {57715, "Index:"},
        {57716, "Photo:"},
        {57718, "Small"},
        {57719, "Large"},
        {57814, "Autoplay"},
        {57815, "Stop"},
        {57816, "First"},
        {57817, "Previous"},
        {57818, "Next"},
        {57819, "Last"},
        {57820, "Setting"},
        {57821, "Edit"},
        {57822, "Minimize"},
        {57823, "Exit"},
        {57825, "Weak"},
        {57826, "Normal"},
        {57827, "Strong"},
        {57828, "Slow"},
        {57829, "Normal"},
        {57830, "Fast"},
        {IDS_COVER_PAGE_MISSING, "The cover page of this album is missing:\n\n%s"},
        {IDS_BACK_PAGE_MISSING, "The back page of this album is missing:\n\n%s"},
    });
}

void TellDamagedAlbum(QWidget* owner) {
    // Without an owner the box comes before any window of the player: it must not hide behind
    // the receiver's other windows.
    const uint32_t flags = MB_OK | MB_ICONWARNING | (owner ? 0 : MB_TOPMOST);
    // Only the caption comes through LoadResString. The body goes through UiString with its own id
    // and fallback text, so it does not depend on this table.
    zel::ZelMessageBox(owner,
                       UiString(62618, "This album is damaged or incomplete, so it cannot be shown. Ask the "
                                       "person who sent it to send it again."),
                       LoadResString(IDS_WARNING), flags);
}

}  // namespace player
