#pragma once
// The log of internal failures that are never shown to the user (a copy that failed, a file
// whose encryption failed). It lives in the private temp folder, "<temp>/zel_log/zelapp.log".
// Each entry is a line feed, the local date and time as "MM/DD/YY--HH:MM:SS", two blanks and
// the text; the file is deleted once it grows past kLogSizeLimit, so it never grows unbounded.
// Writing the log never fails loudly: an entry that cannot be written is lost.

#include <cstdint>
#include <ctime>
#include <string>

constexpr int64_t kLogSizeLimit = 500000;
constexpr size_t kLogTextLimit = 4091;  // longer texts are cut at a character boundary

// Appends one entry to the suite's log, the text formatted in the printf manner.
void AppendLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same for another log of the temp folder, "<temp>/<folderName>/<fileName>" (the Photo
// Protector keeps "qiv_log/qivapp.log").
void AppendLogLineTo(const char* folderName, const char* fileName, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// "<temp>/<folderName>/<fileName>", empty when there is no usable temp folder.
std::string LogFilePath(const char* folderName = "zel_log", const char* fileName = "zelapp.log");

// The part of an entry before its text: "\nMM/DD/YY--HH:MM:SS  ".
std::string FormatLogHeader(const std::tm& when);

// Whether the regular file at `path` begins as every log of ours does, with an entry's header:
// a log is known by its bytes, never by its name alone.
bool IsSuiteLogFile(const std::string& path);

// Appends header and text as one write under a lock on the file, so entries from threads and
// processes never interleave; then deletes the file when it is larger than kLogSizeLimit.
void AppendLogEntry(const std::string& logPath, const std::string& text);
