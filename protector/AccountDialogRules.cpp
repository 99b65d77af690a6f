/*
 * Holds the account dialogs' OK checks, each returning 0 or the id of the text to warn with, plus
 * the failed-login counter.
 */
#include "protector/AccountDialogRules.h"

#include "core/account/AccountRecord.h"
#include "core/account/OptionBlock.h"
#include "protector/ProtectorStrings.h"

uint32_t CheckNewAccount(const QString& userName, const QString& password,
                         const QString& confirmation) {
    // Length counts QString units and must be over 6, so a 6-character name or password is
    // refused.
    if (userName.size() <= kShortestRefusedLength) return 57789;
    if (password.size() <= kShortestRefusedLength) return 57790;
    if (password != confirmation) return 57791;
    // Characters outside ASCII take several bytes in the record's fixed fields; an account cut
    // short to fit could never log in again.
    if (static_cast<size_t>(userName.toUtf8().size()) > OptionBlock::kMaxUserName ||
        static_cast<size_t>(password.toUtf8().size()) > AccountRecord::kMaxPasswordLength)
        return IDS_ACCOUNT_TOO_LONG;
    return 0;
}

uint32_t CheckNewPasswordConfirmation(const QString& confirmation) {
    if (confirmation.size() <= kShortestRefusedLength) return 57790;
    if (static_cast<size_t>(confirmation.toUtf8().size()) > AccountRecord::kMaxPasswordLength)
        return IDS_ACCOUNT_TOO_LONG;
    return 0;
}

LoginTryOutcome CountFailedTry(int& failedTries) {
    ++failedTries;
    // With kLoginTries 3, the first and second failures try again and the third gives up. The
    // counter belongs to the caller and is never reset here.
    return failedTries < kLoginTries ? LoginTryOutcome::TryAgain : LoginTryOutcome::GiveUp;
}
