// The program folder's text files: the skin layout zl_para.ini, the two player settings
// templates, the package lists and version.ini.

#include <string>

#include "data/Buttons.h"
#include "data/DataSet.h"

namespace datagen {

namespace {

class IniText {
public:
    // Sections after the first are preceded by a blank line, and every line ends in CRLF.
    void Section(const std::string& name) {
        if (!m_text.empty()) m_text += "\r\n";
        m_text += "[" + name + "]\r\n";
    }
    void Key(const std::string& key, const std::string& value) { m_text += key + "=" + value + "\r\n"; }
    void Key(const std::string& key, int value) { Key(key, std::to_string(value)); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Needs a non-empty table whose last entry carries the highest slot number.
int HighestSlot(const std::vector<ButtonSpec>& table) { return table.back().slot; }

void Slots(IniText& ini, const std::string& prefix, const std::vector<ButtonSpec>& table,
           bool positions, bool transparency, bool tips) {
    for (const ButtonSpec& button : table) {
        ini.Section(prefix + std::to_string(button.slot));
        if (positions) {
            ini.Key("xx", button.x);
            ini.Key("yy", button.y);
        }
        ini.Key("id", button.id);
        // Id 0 marks an empty slot: it gets its position and id but no pictures, transparency or
        // tip.
        if (button.id == 0) continue;
        ini.Key("on", HoverName(button.picture));
        ini.Key("off", button.picture);
        // Only Panel-style buttons are written as transparent = 1; every other button gets 0.
        if (transparency) ini.Key("transparent", button.style == ButtonStyle::Panel ? 1 : 0);
        if (tips && !button.tip.empty()) ini.Key("tip", button.tip);
    }
}

std::string SkinLayout() {
    IniText ini;
    ini.Section("btnzel");
    // The album-view section writes no positions, while the organizer and options sections do.
    ini.Key("btnnums", HighestSlot(AlbumViewButtons()));
    Slots(ini, "btnnums", AlbumViewButtons(), false, false, true);
    ini.Section("btnorg");
    ini.Key("orgnums", HighestSlot(OrganizerButtons()));
    Slots(ini, "orgnums", OrganizerButtons(), true, true, true);
    ini.Section("btnoptions");
    ini.Key("btnnums", HighestSlot(OptionsButtons()));
    Slots(ini, "btnoptions", OptionsButtons(), true, false, true);
    // The two 16 x 16 folder pictures inside the "icon will change" notices.
    const int notices[3][4] = {{278, 88, 328, 88}, {278, 110, 328, 110}, {278, 88, 328, 88}};
    const char* sections[] = {"MSGB", "MSGB2", "MSGB3"};
    for (int i = 0; i < 3; ++i) {
        ini.Section(sections[i]);
        ini.Key("X1", notices[i][0]);
        ini.Key("Y1", notices[i][1]);
        ini.Key("X2", notices[i][2]);
        ini.Key("Y2", notices[i][3]);
    }
    return ini.Text();
}

// The shipped player settings: the outputs fill in [attrib] for each album and keep the rest.
std::string PlayerSettings(const std::vector<ButtonSpec>& toolbar, bool screenSaverKeys,
                           bool pocket) {
    IniText ini;
    ini.Section("attrib");
    ini.Key("viewerpg", "exe_inpg");
    ini.Key("coverpg", "exe_cvpg");
    ini.Key("backpg", "exe_bkpg");
    ini.Key("interval", 2);
    ini.Key("nffect", 1);
    ini.Key("speed", 1);
    ini.Key("blkscrnbg", 0);
    ini.Key("blkscrnbgc", 0);
    ini.Key("bkcolor", 16775143);  // Snowy Day, the default inside theme
    // Only the pocket variant gets a photo width, and only the screen-saver variant gets the four
    // screen keys.
    if (pocket) ini.Key("photowidth", 395);
    if (screenSaverKeys) {
        ini.Key("srt", 2);
        ini.Key("screnlarge", 0);
        ini.Key("scrdura", 1);
        ini.Key("screffects", 0);
    }
    ini.Section("btnzel");
    ini.Key("btnnums", HighestSlot(toolbar));
    // The toolbar is written without positions, transparency or tips.
    Slots(ini, "btnnums", toolbar, false, false, false);
    return ini.Text();
}

// One relative path a line, "/" separated, no empty line: the outputs pack exactly these.
std::string PackageList(const std::string& settingsFile, const std::string& folder,
                        const std::vector<ButtonSpec>& toolbar, bool withFlipFiles) {
    // The settings file comes first. The bkimage folder also gets the body picture; every package
    // gets the header.
    std::string out = settingsFile + "\r\n";
    if (folder == "bkimage") out += "bkimage/bkbody1.bmp\r\n";
    out += folder + "/bkhead1_l.bmp\r\n";
    for (const ButtonSpec& button : toolbar) {
        if (button.id == 0) continue;
        // Each non-empty button adds its normal picture and its hover picture.
        out += folder + "/" + button.picture + ".bmp\r\n";
        out += folder + "/" + HoverName(button.picture) + ".bmp\r\n";
    }
    if (withFlipFiles) {
        // 3 × 3 × 2 = 18 files named qiv<e><s><d>.ini, for example e=1, s=2, d=1 gives qiv121.ini.
        for (int e = 0; e < 3; ++e)
            for (int s = 0; s < 3; ++s)
                for (int d = 1; d <= 2; ++d)
                    out += "flip/qiv" + std::to_string(e) + std::to_string(s) + std::to_string(d) + ".ini\r\n";
    }
    return out;
}

}  // namespace

void AddSettingsFiles(DataSet& set) {
    set.files["zl_para.ini"] = SkinLayout();
    set.files["selfexe.ini"] = PlayerSettings(ZelcabButtons(), true, false);
    set.files["miniexe.ini"] = PlayerSettings(PocketreelButtons(), false, true);
    // The e-mail output adds the body picture and the two flip files itself.
    set.files["qivdata.dat"] = PackageList("selfexe.ini", "bkimage", ZelcabButtons(), true);
    set.files["minidata.dat"] = PackageList("miniexe.ini", "pocketreel", PocketreelButtons(), false);
    // A fixed two-line file; it does not depend on any of the tables.
    set.files["version.ini"] = "[VERSION]\r\nX9K=1.0.0\r\n";
}

}  // namespace datagen
