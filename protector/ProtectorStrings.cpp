#include "protector/ProtectorStrings.h"

#include "platform/Strings.h"

void RegisterProtectorStrings() {
    platform::StringTable::RegisterBuiltIn({
        {57789, "For security, User Name must be longer than 6 characters."},
        {57790, "For security, Password must be longer than 6 characters."},
        {57791, "Both passwords must be equal!"},
        {57792, "You have tried 3 times!"},
        {57804, "User Name or Password is incorrect!"},
        {57810, "Warning!"},
        {IDS_ACCOUNT_TOO_LONG, "User Name or Password is too long to be stored."},
    });
}
