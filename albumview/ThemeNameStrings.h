#pragma once
// The language file's numbers of the first cover theme's, inside-page theme's and page-turn
// sound's names; the others follow in the theme tables' order.

#include <cstdint>

inline constexpr uint32_t kFirstCoverName = 57838;
inline constexpr uint32_t kFirstInsideName = 57856;
inline constexpr uint32_t kFirstSoundName = 57876;
