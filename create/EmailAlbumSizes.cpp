#include "create/EmailAlbumSizes.h"

namespace {

// x * numerator / 994, rounded half up.
int Scaled(int x, int numerator) {
    return static_cast<int>(static_cast<double>(x) * numerator / 994.0 + 0.5);
}

}  // namespace

EmailAlbumSizes ComputeEmailAlbumSizes(int albumWidth) {
    const int x = albumWidth - 10;
    EmailAlbumSizes sizes;
    sizes.photoWidth = Scaled(x, 728);
    sizes.photoHeight = Scaled(x, 546);
    sizes.coverWidth = Scaled(x, 979);
    sizes.coverHeight = Scaled(x, 624);
    // Even, as the players make the page height of their skin.
    if (sizes.coverHeight % 2 != 0)
        ++sizes.coverHeight;
    sizes.insideWidth = Scaled(x, 90);
    sizes.insideHeight = sizes.coverHeight - 2;
    return sizes;
}
