#include "create/PlayerRequirements.h"

#include "core/ui/UiText.h"

namespace zel {

std::string PlayerRequirementsText() {
    // The packages are exactly those the players' own shared libraries come from (a test holds
    // the two together). The players carry libjpeg and libtiff inside when the build found their
    // static archives; libzip has none on Debian, so it is always the recipient's. Qt Multimedia
    // is loaded only when the album plays a sound, so it is no condition for starting.
#if MNEMORA_PLAYERS_STATIC_IMAGE_LIBS
    return UiString(62334,
                    "It runs on a Linux computer with Qt 6 and libzip (on Debian and Ubuntu the packages "
                    "libqt6widgets6, libqt6gui6, libqt6core6, libzip4, libzstd1, liblzma5, zlib1g, "
                    "libstdc++6, libgcc-s1 and libc6). Most desktops have them all already; nothing else "
                    "needs to be installed. Music and page-turn sounds play where libqt6multimedia6 is "
                    "installed too.");
#else
    return UiString(62335,
                    "It runs on a Linux computer with Qt 6, libzip, libjpeg and libtiff (on Debian and Ubuntu "
                    "the packages libqt6widgets6, libqt6gui6, libqt6core6, libzip4, libturbojpeg0, "
                    "libjpeg62-turbo, libtiff6, libstdc++6, libgcc-s1 and libc6). Most desktops have them "
                    "all already; nothing else needs to be installed. Music and page-turn sounds play where "
                    "libqt6multimedia6 is installed too.");
#endif
}

}  // namespace zel
