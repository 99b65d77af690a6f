#pragma once
// Single-value access to the registry store, with keys named as the system names them:
// WriteRegString(HKEY_LOCAL_MACHINE, "Software\\Orvandel\\x9k_ctrl", "dir", path).
// Return conventions differ by helper and callers rely on them: WriteRegString answers an
// error code (0 is success), ReadRegDword true on success, the others nothing.

#include <string>

#include "platform/Registry.h"
#include "platform/wintypes.h"

using HKEY = platform::RootKey;
inline constexpr HKEY HKEY_LOCAL_MACHINE = platform::RootKey::LocalMachine;
inline constexpr HKEY HKEY_CURRENT_USER = platform::RootKey::CurrentUser;
inline constexpr HKEY HKEY_CLASSES_ROOT = platform::RootKey::ClassesRoot;

// The system's error codes the helpers answer.
constexpr int ERROR_SUCCESS = 0;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_CANTWRITE = 1013;

// A string value longer than this (NUL included) reads as not set.
constexpr size_t kRegStringReadLimit = 8192;

// Creates the key (with missing parents) when needed and sets the value as REG_SZ. Answers 0
// when the value was written, otherwise an error code: a failed write is reported too.
int WriteRegString(HKEY root, const std::string& subkey, const std::string& name,
                   const std::string& text);

// Sets a REG_DWORD value in an existing key; a missing key makes it do nothing.
void WriteRegDword(HKEY root, const std::string& subkey, const std::string& name, DWORD value);

// Deletes the value; a missing key or value makes it do nothing.
void DeleteRegValue(HKEY root, const std::string& subkey, const std::string& name);

// The value as text, up to its first NUL, whatever its type. Empty when the key or value is
// missing or the data is longer than kRegStringReadLimit: callers take empty as "not set".
std::string ReadRegString(HKEY root, const std::string& subkey, const std::string& name);

// Reads a value of at most 4 bytes into `value` (bytes beyond shorter data stay as they were);
// false when the key or value is missing or the data is longer.
bool ReadRegDword(HKEY root, const std::string& subkey, const std::string& name, DWORD& value);

// Deletes the key parent\name with all its subkeys and values; nothing when it is missing.
void DeleteRegKeyTree(HKEY root, const std::string& parent, const std::string& name);
