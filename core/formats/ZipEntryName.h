#pragma once
// Names inside ZIP archives. Archives made on Windows store "\" where we store "/", so every
// name is compared in its normalized form. Names are bytes: two that differ in case are two
// entries; only lookups in archives of our own shipping (the skin) use the folded form.
// Names read from an archive are outside input: they become paths only after SplitSafeEntryName.

#include <string>
#include <vector>

namespace zipname {

// The stored form: "/" between the parts, whatever the caller used.
std::string Normalize(const std::string& name);

// The form two names are compared in: normalized and case-folded (Unicode, not only ASCII).
std::string Fold(const std::string& name);

// True when the two names denote the same entry for the suite.
bool SameEntry(const std::string& a, const std::string& b);

// Splits a stored name into the folder parts it becomes below an extraction folder. Answers
// false for a name that would leave that folder or cannot be a path: empty, absolute ("/x",
// "\\x", "C:x"), holding a ".." part or a NUL. "." and empty parts ("a//b") are dropped.
bool SplitSafeEntryName(const std::string& name, std::vector<std::string>& parts);

}  // namespace zipname
