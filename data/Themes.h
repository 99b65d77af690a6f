#pragma once
// The page themes: covers and back covers of the 18 cover themes and the inside-page binding
// strips of the 19 inside themes, with the previews the settings dialog and the organizer show.

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

namespace datagen {

inline constexpr int kPageWidth = 978;
inline constexpr int kPageHeight = 622;
inline constexpr int kStripWidth = 90;
inline constexpr int kPreviewWidth = 172;
inline constexpr int kPreviewHeight = 110;

enum class Motif {
    Leaves, FallingLeaves, Snow, SnowPurple, Paws, Linen, Cyber, Dandelion, Hearts, DreamSky,
    Japanese, MexicanChecks, Nature, Roses, PurpleChecks, Sailing, Plain, Blossoms
};

struct Theme {
    std::string name;
    QColor dark;    // cover colours, dark to light
    QColor light;
    QColor accent;  // tooling and title colour
    Motif motif;
    bool cover;     // one of the cover themes (all but "Special Plain")
    QColor page;    // inside-page colour
};

// Every inside-page theme; the cover themes among them are marked.
const std::vector<Theme>& AllThemes();

QImage CoverPage(const Theme& theme);
QImage BackPage(const Theme& theme);
QImage InsideStrip(const Theme& theme);
QImage InsidePreview(const Theme& theme);
QImage CoverPreview(const Theme& theme);
QImage UserEditedCoverPreview();

}  // namespace datagen
