#pragma once
// The skin's cover pages hold a cream title plate with no words on it: the title ("Photo Album")
// and the theme's name are written on the plate when the program reads the page from the skin,
// in the language file's words, so the cover on the organizer's start, in the album view, in the
// album settings and in every output speaks the user's language.

#include <QImage>
#include <QString>
#include <string>
#include <string_view>

// Writes the title and `theme` on the plate of a cover page picture of any size (the skin's
// pages and their previews share one layout, scaled to the picture).
void DrawCoverTitle(QImage& page, const QString& theme);

// Writes the title and the theme's name on the decoded picture of the skin entry `name`, a cover
// page or its preview (as below); false, the picture untouched, for any other entry.
bool WriteCoverWords(std::string_view name, QImage& page);

// The skin entry's bytes with the cover's title written on them, for the cover pages
// ("coverpg/<theme>.jpg") and their previews ("bkimage/cover/<theme>.bmp"); other entries
// are left as they are. False when the entry is no cover or cannot be read as a picture.
bool DressCoverEntry(std::string_view name, std::string& bytes);
