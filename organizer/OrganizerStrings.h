#pragma once
// Texts of the organizer's folder model, by the numbers the program looks them up with.

#include <cstdint>

#include "core/ui/ZelStrings.h"  // IDS_WARNING_CAPTION

namespace zel {

constexpr uint32_t IDS_INVALID_FILENAME = 57737;
constexpr uint32_t IDS_EDIT_DESCRIPTION_HINT = 57745;

// What the organizer tells when a transfer, rename or change of a photo does not go through.
constexpr uint32_t IDS_FOLDER_NO_LONGER_EXISTS = 61210;  // "...nothing was put into it:\n\n%s"
constexpr uint32_t IDS_TYPE_A_FILENAME = 61211;
constexpr uint32_t IDS_RENAME_CAPTION = 61212;
constexpr uint32_t IDS_NAME_TOO_LONG = 61213;            // "...too long for the album: %s"
constexpr uint32_t IDS_NOT_RENAMED = 61214;              // "...could not be renamed:\n\n%s"
constexpr uint32_t IDS_DESCRIPTION_NOT_SAVED = 61215;    // "...into the photo:\n\n%s"
constexpr uint32_t IDS_ITEMS_NOT_COPIED = 61216;         // the lists of items: a title, then the paths
constexpr uint32_t IDS_ITEMS_NOT_MOVED = 61217;
constexpr uint32_t IDS_NAMES_TOO_LONG = 61218;
constexpr uint32_t IDS_SPECIAL_ITEMS_LEFT = 61219;
constexpr uint32_t IDS_ITEMS_NOT_DELETED = 61220;
constexpr uint32_t IDS_AND_MORE = 61221;                 // "... and %s more"
constexpr uint32_t IDS_FOLDER_INTO_ITSELF = 61222;
constexpr uint32_t IDS_REPLACE_PAGE = 61223;             // the page's name, then the photo's
constexpr uint32_t IDS_REPLACE_PAGE_CAPTION = 61224;
constexpr uint32_t IDS_NOT_ROTATED = 61225;              // "...could not be rotated:\n\n%s"
constexpr uint32_t IDS_ITEMS_NOT_TAKEN = 61226;          // "...not taken (%s):" with one of:
constexpr uint32_t IDS_REFUSED_EMPTY = 61227;
constexpr uint32_t IDS_REFUSED_NOT_ABSOLUTE = 61228;
constexpr uint32_t IDS_REFUSED_NOT_NORMALISED = 61229;
constexpr uint32_t IDS_REFUSED_DOT_NAME = 61230;
constexpr uint32_t IDS_REFUSED_TOO_LONG = 61231;
constexpr uint32_t IDS_REFUSED_NOT_LOCAL = 61232;

// Registers the texts (with ZELapp's own) before their first use; safe to call more than once.
void RegisterOrganizerStrings();

}  // namespace zel
