#pragma once
// Private-profile (ini) files with the Windows calls' behaviour: sections and keys found without
// regard to case, defaults for what is missing, integers parsed as Windows parses them, the
// structure call's hex encoding with its checksum. Files are read with CRLF or LF line ends and
// written with CRLF; a write keeps every other line (comments too) and replaces the file through
// a temporary file, so a failed write leaves the old file whole.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The value of the key with blanks cut at both ends and one pair of enclosing quotes (" or ')
// removed; `defaultValue` when the file, the section or the key is missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& file);

// The value read as Windows reads it: leading blanks, an optional sign, then the leading decimal
// digits ("12px" is 12, "abc" is 0); `defaultValue` when the key is missing or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& file);

// A value as GetPrivateProfileSection hands it out, read as GetPrivateProfileInt reads one;
// `defaultValue` when it is empty. For callers that read a section once and look up many keys.
int ProfileIntValue(std::string_view value, int defaultValue);

// Sets the key, adding the section and the key when missing (the file too). Section, key and
// value are one line each: a text holding a line break is refused.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file);
// Removes one key, or a whole section with its keys. Missing ones are no failure.
bool DeletePrivateProfileKey(std::string_view section, std::string_view key,
                             const std::string& file);
bool DeletePrivateProfileSection(std::string_view section, const std::string& file);

// Names of the sections, and the key/value pairs of one section, in file order.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(std::string_view section,
                                                                          const std::string& file);
// The same pairs from the text of a file already read.
std::vector<std::pair<std::string, std::string>> ParseProfileSection(std::string_view text,
                                                                     std::string_view section);

// The structure call: each byte as two upper-case hex digits, then one checksum byte (the sum
// of the bytes modulo 256) the same way. A read fails, leaving `data` untouched, when the key is
// missing, the stored length is not that of `size` bytes, or the checksum does not match.
bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data,
                               size_t size, const std::string& file);
bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data,
                             size_t size, const std::string& file);

}  // namespace platform
