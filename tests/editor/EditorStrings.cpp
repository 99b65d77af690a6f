// Every editor test runs with the program's own texts, which the program registers at start:
// a message built from them is then the one the user would read.
#include "editor/strings/ImagerStrings.h"

namespace {

const bool kTextsRegistered = (RegisterImagerStrings(), true);

}  // namespace
