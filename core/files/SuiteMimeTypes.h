#pragma once
// The suite's two file types in the user's shared-mime-info database: a package of ours in
// "<data home>/mime/packages" and the database update-mime-database builds from the packages
// there. The desktop reads only the database: a package it was never built from (an update that
// failed, or was killed) makes no type known, so the database is checked, not the package.

#include <string>
#include <vector>

namespace platform {
class RunStop;
}

constexpr const char* kEjpMimeType = "application/x-ejp";
constexpr const char* kX9kMimeType = "image/x-x9k";

// "<data home>/mime/packages/mnemora.xml".
std::string MimePackagePath();

// The package's text: both types by extension and by magic.
std::string MimePackageText();

// How long an update of the database may take, and what ends it early (the program that waits
// for it ends).
struct MimeUpdateLimits {
    int limitMs = 30'000;
    const platform::RunStop* stop = nullptr;
};

// Writes the package where it is missing or differs, and builds the database whenever it does
// not hold both types (a new package, an update cut short or failed before), within the limits.
// Answers what the user is told when the types are still unknown after it, with how the update
// ended and what it said; empty when known.
std::string KeepSuiteMimeTypes(const MimeUpdateLimits& limits = {});

// Removes the package and builds the database without it (the whole database goes with the
// last package); answers the paths that could not be removed or rebuilt.
std::vector<std::string> RemoveSuiteMimeTypes();
