#pragma once
// The picture sizes of an e-mail-sized album, all derived from the album width the user picks
// (350 to 750): the full-size album page is 994 pixels across the part that scales, so every
// size is that page's size scaled by (width - 10) / 994.

struct EmailAlbumSizes {
    int photoWidth = 0;    // also Pocketreel's photowidth
    int photoHeight = 0;
    int coverWidth = 0;    // cover and back page
    int coverHeight = 0;   // always even
    int insideWidth = 0;   // the inside-page strip
    int insideHeight = 0;
};

EmailAlbumSizes ComputeEmailAlbumSizes(int albumWidth);
