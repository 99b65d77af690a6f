// What a recipient's computer needs to run an album program (a player with its album appended).
#pragma once

#include <string>

namespace zel {

// One sentence for the completion boxes of the outputs that hand over a player: which libraries
// the recipient needs. Truthful for the way this build linked the players.
std::string PlayerRequirementsText();

}  // namespace zel
