#include <gtest/gtest.h>

#include "albumview/AlbumViewStrings.h"
#include "core/ui/ZelStrings.h"
#include "organizer/OrgViewStrings.h"
#include "organizer/OrganizerStrings.h"
#include "platform/Strings.h"
#include "protector/ProtectorStrings.h"
#include "uninstall/UninstallStrings.h"

// Its header and the organizer's both name the warning caption.
namespace zel {
void RegisterCreateStrings();
}

// ZELapp keeps one string table for all its sections: a number two sections use for different
// texts shows one section's box with the other's words.
TEST(StringNumbers, EveryTextOfZELappHasANumberOfItsOwn) {
    zel::RegisterZelStrings();
    zel::RegisterOrganizerStrings();
    zel::RegisterOrgViewStrings();
    zel::RegisterAlbumViewStrings();
    zel::RegisterCreateStrings();
    RegisterProtectorStrings();
    uninst::RegisterUninstallStrings();
    EXPECT_EQ(platform::StringTable::NumbersWithTwoTexts(), std::vector<uint32_t>{});
}
