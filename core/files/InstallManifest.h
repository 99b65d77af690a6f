#pragma once
// The mark of an installed program folder: scripts/install.sh writes the manifest, one path
// relative to the program folder a line, listing every file it put there. Only a folder that
// holds it is treated as an installation: it alone takes over the desktop integration, and
// the uninstallers delete nothing anywhere else.

#include <string>
#include <vector>

constexpr const char* kInstallManifestName = "install-manifest.txt";

// What scripts/install.sh leaves beside the program folder when a run of it is cut short: the
// folder it puts the new installation together in, and the previous installation it set aside
// for the switch, each with the mark the script alone writes into it.
constexpr const char* kInstallStagingFolder = ".mnemora-installing";
constexpr const char* kInstallStagingMark = ".mnemora-install-stage";
constexpr const char* kInstallReplacedFolder = ".mnemora-replaced";
constexpr const char* kInstallReplacedMark = ".mnemora-install-replaced";
// The folder it strips the programs into, "$TMPDIR/mnemora-install.XXXXXX", with its mark.
constexpr const char* kInstallScratchPrefix = "mnemora-install.";
constexpr const char* kInstallScratchMark = ".mnemora-install-scratch";

// True when `folder` holds the manifest as a regular file (not a link) of the current user.
bool IsInstallationFolder(const std::string& folder);

// The manifest's paths, in their order. Lines that would name something outside the folder
// (absolute, empty parts, "." or "..") are dropped, as are empty lines and the manifest itself.
std::vector<std::string> ReadInstallManifest(const std::string& folder);

// Whether a program folder named by outside input (the stored `dir`) may be trusted to start
// ZELapp from: an absolute path of a real folder owned by the user, an installation, holding a
// regular executable `zelapp` owned by the user.
bool IsTrustedProgramFolder(const std::string& folder);
