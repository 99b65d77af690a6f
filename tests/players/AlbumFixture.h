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

// The box, as the recorder writes it, that tells the receiver the album did not arrive whole.
inline const std::string kDamagedAlbumBox =
    "Warning!|This album is damaged or incomplete, so it cannot be shown. Ask the person who sent it to "
    "send it again.";

// Picture files as bytes.
std::string Jpeg(int width, int height);
std::string Bmp(int width, int height, unsigned rgb);

// The album of a player as ZELapp packs it: two small photos (120 x 90 and 90 x 120), page list,
// both settings files with `settings`, inside page and skin.
AlbumFiles PlayableAlbum(const std::string& settings);

// The album's toolbar: every slot of the players' row (the Size button's too), pictures in both
// players' folders; `moreAttributes` joins the settings' [attrib] section.
AlbumFiles ToolbarAlbum(const std::string& moreAttributes = "");

// Writes a ZIP archive holding the files (names stored as given, no check) at path.
bool WriteAlbumArchive(const std::string& path, const AlbumFiles& files);

// Builds "<work>/Photo_Album.exe": a pretend player program followed by a package of the
// given files (each written under its base name in <work>/src first). Answers its path.
std::string BuildAlbumProgram(const std::string& work, const std::vector<std::string>& sources);

// A package made by hand: player bytes, `behindPlayer`, the entry bytes, then one directory
// record per name.
std::string CraftPackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& behindPlayer = "");

// The files below folder (relative names -> bytes), links and folders left out.
AlbumFiles FilesBelow(const std::string& folder);

// A fresh work folder with an empty extraction folder "zeltmp00" in it (mode 0700), the player
// texts, and the message boxes recorded as "caption|text" instead of shown.
class PlayerAlbumTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A player program whose package is written here byte by byte, not by the suite's writer.
    std::string AlbumProgram(const AlbumFiles& album, const std::string& name = "Photo_Album.exe");

    std::string work, folder;
    std::vector<std::string> boxes;

private:
    zel::MessageBoxAnswerer m_previous;
};

}  // namespace playertest
