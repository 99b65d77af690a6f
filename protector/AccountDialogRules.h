#pragma once
// What the account dialogs decide when OK is pressed, apart from their windows: the length
// rules of a new account and of a new password, and the count of failed login tries.

#include <QString>
#include <cstdint>

// Texts typed into the account dialogs hold at most this many characters.
constexpr int kAccountTextLimit = 30;
// A user name or password must be longer than this.
constexpr int kShortestRefusedLength = 6;
constexpr int kLoginTries = 3;

// 0 when the new account may be created, else the number of the text that refuses it.
uint32_t CheckNewAccount(const QString& userName, const QString& password,
                         const QString& confirmation);

// 0 when the change-password dialog may close with OK, else the refusing text's number. The
// old password and the equality of the new pair are the caller's to check.
uint32_t CheckNewPasswordConfirmation(const QString& confirmation);

enum class LoginTryOutcome { TryAgain, GiveUp };

// Counts one more failed try; the third one gives up.
LoginTryOutcome CountFailedTry(int& failedTries);
