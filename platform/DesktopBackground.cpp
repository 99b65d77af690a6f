/*
 * Maps the XDG_CURRENT_DESKTOP value to a desktop family, builds the tool calls that set that
 * family's background, and runs them one after another. DesktopKindFromName tests the value's
 * colon-separated names in a fixed order. BackgroundCommands turns the style into the family's
 * option words and picks its settings schema or tool. SetDesktopBackground waits for each call and
 * folds the exit codes into one answer.
 */
#include "platform/DesktopBackground.h"

#include <cstdlib>

#include "platform/CaseFold.h"
#include "platform/FileUri.h"
#include "platform/Process.h"

namespace platform {
namespace {

// Each entry is matched without regard to case, bare or with an "X-" prefix. For example,
// "ubuntu:GNOME" names GNOME through its second entry, and "X-Cinnamon" names Cinnamon. An empty
// value gives one empty entry and so false.
bool NamesDesktop(std::string_view value, std::string_view name) {
    // The value is a colon-separated list; any entry may name the desktop.
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(':', start);
        if (end == std::string_view::npos)
            end = value.size();
        std::string_view entry = value.substr(start, end - start);
        if (EqualsNoCase(entry, name) || EqualsNoCase(entry, std::string("X-") + std::string(name)))
            return true;
        // After the last entry, start is one past the end, which ends the loop; a trailing colon
        // first yields one empty entry.
        start = end + 1;
    }
    return false;
}

// The GNOME family's option names: "zoom" fills the screen keeping the proportions.
const char* GnomeOption(BackgroundStyle style) {
    switch (style) {
    case BackgroundStyle::Tile: return "wallpaper";
    case BackgroundStyle::Center: return "centered";
    case BackgroundStyle::Fit: break;
    }
    return "zoom";
}

// xfdesktop's image-style numbers: 1 centred, 2 tiled, 5 zoomed.
const char* XfceStyle(BackgroundStyle style) {
    switch (style) {
    case BackgroundStyle::Tile: return "2";
    case BackgroundStyle::Center: return "1";
    case BackgroundStyle::Fit: break;
    }
    return "5";
}

}  // namespace

// The tests run in this order, so a value naming both Cinnamon and GNOME gives Cinnamon, and Unity
// and Budgie get the GNOME commands.
DesktopKind DesktopKindFromName(std::string_view currentDesktop) {
    if (NamesDesktop(currentDesktop, "Cinnamon"))
        return DesktopKind::Cinnamon;
    if (NamesDesktop(currentDesktop, "MATE"))
        return DesktopKind::Mate;
    if (NamesDesktop(currentDesktop, "GNOME") || NamesDesktop(currentDesktop, "Unity") ||
        NamesDesktop(currentDesktop, "Budgie"))
        return DesktopKind::Gnome;
    if (NamesDesktop(currentDesktop, "KDE"))
        return DesktopKind::Kde;
    if (NamesDesktop(currentDesktop, "XFCE"))
        return DesktopKind::Xfce;
    return DesktopKind::Unknown;
}

DesktopKind CurrentDesktopKind() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    return DesktopKindFromName(value ? value : "");
}

std::vector<std::vector<std::string>> BackgroundCommands(DesktopKind desktop,
                                                         const std::string& picture,
                                                         BackgroundStyle style) {
    // Computed for every desktop but used only by the three gsettings families; KDE ignores the
    // style and Xfce uses its own numbers.
    const std::string option = GnomeOption(style);
    switch (desktop) {
    case DesktopKind::Gnome:
        return {{"gsettings", "set", "org.gnome.desktop.background", "picture-options", option},
                {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", FileUriOfPath(picture)},
                // GNOME 42 and later show this one while the dark style is on.
                {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark",
                 FileUriOfPath(picture)}};
    case DesktopKind::Cinnamon:
        return {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", option},
                {"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri",
                 FileUriOfPath(picture)}};
    case DesktopKind::Mate:
        return {{"gsettings", "set", "org.mate.background", "picture-options", option},
                {"gsettings", "set", "org.mate.background", "picture-filename", picture}};
    case DesktopKind::Kde:
        return {{"plasma-apply-wallpaperimage", picture}};
    case DesktopKind::Xfce: {
        // Only the first screen, monitor and workspace are set; "-n" with "-t" lets xfconf-query
        // create a property that does not exist yet.
        const std::string base = "/backdrop/screen0/monitor0/workspace0/";
        return {{"xfconf-query", "-c", "xfce4-desktop", "-p", base + "image-style", "-n", "-t",
                 "int", "-s", XfceStyle(style)},
                {"xfconf-query", "-c", "xfce4-desktop", "-p", base + "last-image", "-n", "-t",
                 "string", "-s", picture}};
    }
    case DesktopKind::Unknown:
        break;
    }
    // Unknown falls through to the empty list, which SetDesktopBackground turns into false without
    // running anything.
    return {};
}

bool SetDesktopBackground(const std::string& picture, BackgroundStyle style) {
    const auto commands = BackgroundCommands(CurrentDesktopKind(), picture, style);
    if (commands.empty())
        return false;
    // A failing call does not stop the loop, so later calls still run; the answer is false when
    // any required call ended nonzero.
    bool allDone = true;
    for (const auto& argv : commands) {
        // GNOME's dark-style key is missing on older releases; the others must work.
        const bool optional = argv.size() > 4 && argv[4] == "picture-uri-dark";
        if (RunAndWait(argv) != 0 && !optional)
            allDone = false;
    }
    return allDone;
}

}  // namespace platform
