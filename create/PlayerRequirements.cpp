#include "create/PlayerRequirements.h"

namespace zel {

std::string PlayerRequirementsText() {
    // The players carry libjpeg and libtiff inside when the build found their static archives;
    // libzip has none on Debian, so it is always the recipient's.
#if MNEMORA_PLAYERS_STATIC_IMAGE_LIBS
    return "It runs on a Linux computer with Qt 6 and libzip (on Debian and Ubuntu the packages "
           "libqt6widgets6, libqt6multimedia6 and libzip4); nothing else needs to be installed.";
#else
    return "It runs on a Linux computer with Qt 6, libzip, libjpeg and libtiff (on Debian and Ubuntu "
           "the packages libqt6widgets6, libqt6multimedia6, libzip4, libturbojpeg0 and libtiff6); "
           "nothing else needs to be installed.";
#endif
}

}  // namespace zel
