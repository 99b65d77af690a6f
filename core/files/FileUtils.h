#pragma once
// Tests and single-file operations on paths.

#include <cstdint>
#include <ctime>
#include <string>

// -1 when the path does not exist, 1 when it is a folder, 0 when it is a file. Links are
// followed, so a link answers for what it points to.
int FileAttrKind(const std::string& path);

// The file's size in bytes (64-bit: a 3 GiB video has its real size), -1 when it cannot be read.
int64_t FileSizeByStat(const std::string& path);

// Deletes the file (or link) the path names; a folder is left alone. Read-only files go too.
// Answers 0 on success, -1 on failure.
int RemoveFileNormal(const std::string& path);

// The file's modification time as the file lists show it (FormatListTime: "09:05PM 03 Mar
// 2025" in English), or a single blank when the file's status cannot be read.
std::string FormatFileTime(const std::string& path);
// The form every list of files writes a time in (strftime's).
constexpr char kFileTimeForm[] = "%I:%M%p %d %b %Y";
// A local time in strftime's `form` in the C locale, which keeps "AM"/"PM" and the English month
// names whatever the user's locale is; empty when the time or the form gives nothing.
std::string FormatTimeInCLocale(time_t time, const char* form);

// Whether the path is an existing file (not a folder) with the album page extension ".x9k".
bool IsPageFile(const std::string& path);
