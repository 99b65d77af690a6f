#pragma once
// Texts of the organizer's folder model, by the numbers the program looks them up with.

#include <cstdint>

namespace zel {

constexpr uint32_t IDS_INVALID_FILENAME = 57737;
constexpr uint32_t IDS_EDIT_DESCRIPTION_HINT = 57745;
constexpr uint32_t IDS_WARNING_CAPTION = 57810;

// Registers the texts (with ZELapp's own) before their first use; safe to call more than once.
void RegisterOrganizerStrings();

}  // namespace zel
