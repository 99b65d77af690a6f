#pragma once
// The text libzip gives for one of its error codes, for LastError() and the log.

#include <string>

std::string ZipLibraryErrorText(int code);
