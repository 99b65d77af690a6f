#pragma once
// Helpers on path texts. Paths are native ('/' separated); a folder handed on is taken with or
// without its trailing separator as each function says.

#include <string>

// Cuts trailing line feeds, carriage returns, blanks and `extra` from the end of `text`; the
// first character always stays, so a lone "/" is never emptied.
void TrimRightChars(std::string& text, char extra);

// The folder that holds `path`, with a trailing separator ("/a/b/" and "/a/b" both give "/a/");
// an empty text when the path names no folder.
std::string GetParentFolder(const std::string& path);

// The name with its extension: the part after the last separator.
std::string GetFileName(const std::string& path);

// The extension of the path's name with its dot ("x.TIF" gives ".TIF"), empty when it has none.
std::string GetFileExtension(const std::string& path);

// Creates every folder along `path` up to its last separator; the part after it is a file name
// and is not created. Existing folders pass; failures are silent.
void MakePathDirs(const std::string& path);

// Extension tests, with the dot, without regard to case.
bool IsJpegExt(const std::string& extension);
bool IsTiffExt(const std::string& extension);
bool IsTiffPath(const std::string& path);

// Whether `path` is `folder` or lies below it, links resolved (a path that is yet to be made
// counts by its folder); false for an empty path or folder.
bool IsWithinFolder(const std::string& path, const std::string& folder);
