#pragma once
// Everything the generator makes, before it is written: the skin archive's entries and the
// loose files of the program folder.

#include <map>
#include <string>

namespace datagen {

struct DataSet {
    std::map<std::string, std::string> skin;   // archive entry name ("/" separated) -> bytes
    std::map<std::string, std::string> files;  // program-folder file name -> bytes
    std::map<std::string, std::string> samples;  // samfolder.dat entry name -> bytes
};

// Each part of the set; together they make the whole installation.
void AddFrameSkin(DataSet& set);
void AddButtons(DataSet& set);
void AddImagerButtons(DataSet& set);
void AddIcons(DataSet& set);
void AddThemes(DataSet& set);
void AddSounds(DataSet& set);
void AddFlipFiles(DataSet& set);
void AddSettingsFiles(DataSet& set);
void AddSampleAlbums(DataSet& set);
void AddDesktopIcons(DataSet& set);

}  // namespace datagen
