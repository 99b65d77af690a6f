// A small program that reads the album package appended to its own file, as the players do:
// it shows that a program still runs with a package after its end and finds that package.
// Prints the read result and one line per entry; with a folder argument it also extracts
// entry 0 there.

#include "core/formats/AlbumPackage.h"

#include <cstdio>

int main(int argc, char** argv) {
    CAlbumPackage package;
    const int read = package.ReadDirectory(GetModulePath());
    std::printf("%d\n", read);
    for (int i = 0; i < package.Count(); ++i)
        std::printf("%s %u\n", package.Entry(i).GetName().c_str(), package.Entry(i).size);
    if (argc > 1 && read == kAlbumPackageDone) std::printf("%d\n", package.ExtractEntry(0, argv[1]));
    return 0;
}
