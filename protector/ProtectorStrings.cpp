#include "protector/ProtectorStrings.h"

#include "core/ui/ZelStrings.h"
#include "platform/Strings.h"

void RegisterProtectorStrings() {
    // The warning caption and the change-of-password texts ZELapp shares with us.
    zel::RegisterZelStrings();
    platform::StringTable::RegisterBuiltIn({
        {57789, "For security, User Name must be longer than 6 characters."},
        {57790, "For security, Password must be longer than 6 characters."},
        {57791, "Both passwords must be equal!"},
        {57792, "You have tried 3 times!"},
        {57794, "Password Change is unsuccessful!"},
        {57795, "Old password is incorrect!"},
        {57796, "Both <New Password> and <Confirm New Password> must be equal!"},
        {57804, "User Name or Password is incorrect!"},
        {57805, "Password for Photo Protector has been successfully changed!"},
        {57807, "Changing password ..."},
        {57808, "Processing! Please wait ..."},
        {57810, "Warning!"},
        {IDS_ACCOUNT_TOO_LONG, "User Name or Password is too long to be stored."},
    });
}
