#pragma once
// The registry key every program of the suite shares: the account record, the hand-over values
// between programs and the version text live here.

#include "platform/Registry.h"

constexpr platform::RootKey kSharedKeyRoot = platform::RootKey::LocalMachine;
constexpr const char* kSharedKeyPath = "Software\\Orvandel\\x9k_ctrl";
