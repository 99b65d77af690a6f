#pragma once
// Player programs with an album package, built the way ZELapp builds them, for the player tests.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ui/ZelMessageBox.h"

namespace playertest {

using AlbumFiles = std::map<std::string, std::string>;  // stored name -> bytes

// A small album: page list, settings file and a file in a sub-folder.
AlbumFiles SampleAlbum();

// Writes a ZIP archive holding the files (names stored as given, no check) at path.
bool WriteAlbumArchive(const std::string& path, const AlbumFiles& files);

// Builds "<work>/Photo_Album.exe": a pretend player program followed by a package of the
// given files (each written under its base name in <work>/src first). Answers its path.
std::string BuildAlbumProgram(const std::string& work, const std::vector<std::string>& sources);

// A package made by hand: player bytes, the entry bytes, then one directory record per name.
std::string CraftPackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// The files below folder (relative names -> bytes), links and folders left out.
AlbumFiles FilesBelow(const std::string& folder);

// A fresh work folder with an empty extraction folder "zeltmp00" in it (mode 0700), the player
// texts, and the message boxes recorded as "caption|text" instead of shown.
class PlayerAlbumTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string work, folder;
    std::vector<std::string> boxes;

private:
    zel::MessageBoxAnswerer m_previous;
};

}  // namespace playertest
