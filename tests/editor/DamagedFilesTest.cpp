// Every decoder meets files with bytes changed at random: each load must answer, with a picture
// or an error text, and never read or write outside its buffers (the sanitizer build checks).
#include <gtest/gtest.h>

#include <random>

#include "editor/image/PasterStore.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

// Copies the file and overwrites 1 to 8 bytes at random positions with random values; in about one
// case of four it then also cuts the copy short.
std::string Mutated(const std::string& bytes, std::mt19937& random) {
    std::string damaged = bytes;
    std::uniform_int_distribution<size_t> position(0, damaged.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < changes; ++i) {
        damaged[position(random)] = static_cast<char>(value(random));
    }
    // The cut length comes from the same position range, 0 to size-1, so a cut file is always
    // shorter and can be empty.
    if (random() % 4 == 0) damaged.resize(position(random));
    return damaged;
}

}  // namespace

TEST(DamagedFiles, EveryDecoderAnswersForRandomDamage) {
    auto colour = MakeGradient(40, 30);
    auto indexed = MakeIndexed(40, 30, 8);
    indexed->SetSelection(QRegion(3, 3, 10, 10), CRaster::RGN_COPY);
    struct Sample {
        std::string name;
        CRaster* image;
        int32_t type;
        int32_t tiffCompression;
    };
    const Sample samples[] = {
        {"a.bmp", colour.get(), kImageBmp, 0},      {"b.bmp", indexed.get(), kImageBmp, 0},
        {"c.jpg", colour.get(), kImageJpeg, 0},     {"d.x9k", colour.get(), kImageAlbumPage, 0},
        {"e.tif", colour.get(), kImageTiff, 5},     {"f.tif", indexed.get(), kImageTiff, 0},
        {"g.tif", colour.get(), kImageTiff, 0},     {"h.tif", colour.get(), kImageTiff, 8},  // Deflate
    };
    // The fixed seed makes each run damage the files the same way, so the name and round in a
    // failure message point to one repeatable file.
    std::mt19937 random(20260101);
    for (const Sample& s : samples) {
        // Samples share the two pictures, so each one sets its own TIFF compression before saving;
        // non-TIFF samples set 0.
        s.image->Info().tiffCompression = s.tiffCompression;
        const std::string path = CasePath(s.name);
        ASSERT_TRUE(s.image->SaveImageFile(path, s.type)) << s.name;
        const std::string whole = testenv::ReadFile(path);
        for (int round = 0; round < 150; ++round) {
            ASSERT_TRUE(testenv::WriteFile(path, Mutated(whole, random)));
            CRaster loaded;
            // A load may succeed on damaged bytes, but a failed one must leave an error text.
            if (!loaded.LoadFile(path, kImageUnknown)) {
                EXPECT_FALSE(loaded.LastError().empty()) << s.name << " round " << round;
            }
        }
    }

    CPasterStore store;
    const std::string paster = CasePath("paster.dat");
    ASSERT_TRUE(store.Save(paster, indexed.get()));
    const std::string whole = testenv::ReadFile(paster);
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(testenv::WriteFile(paster, Mutated(whole, random)));
        // A clipping that still loads is also pasted onto a 50 x 50 true-colour picture, so its
        // decoded content is used as well as read.
        auto loaded = store.Load(paster);
        if (loaded) {
            CRaster target(50, 50, 24, kImageUnknown);
            target.PasteFloating(loaded.get());
        }
    }
}
