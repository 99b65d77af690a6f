#pragma once

#include <cstddef>
#include <string>

namespace testenv {

// The fresh folder this test process uses as its home, temp folder and registry store.
const std::string& SandboxRoot();

// A new empty folder below the sandbox, for one test's files.
std::string MakeTempFolder(const std::string& hint = "case");

// A new empty folder below the test's home: an album's root must lie there, since the account
// record keeps a root outside the home only when its whole path is short.
std::string MakeHomeFolder(const std::string& hint);

// Writes bytes to a file, creating its folder; answers false when it could not.
bool WriteFile(const std::string& path, const std::string& bytes);

// The whole file as bytes, or an empty string when it cannot be read.
std::string ReadFile(const std::string& path);

// `size` bytes that differ from their neighbours and, by `seed`, from other files of the test.
std::string PatternBytes(size_t size, char seed);

}  // namespace testenv
