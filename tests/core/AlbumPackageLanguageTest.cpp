#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPackageLanguage.h"

#include "core/files/DescriptorIo.h"
#include "tests/common/ByteFields.h"
#include "tests/common/PretendProgram.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <optional>
#include <string>

namespace {

using testenv::Field32;

// A player program with a language block behind it, every byte its lengths count there.
std::string ProgramWithBlock(const std::string& id, const std::string& text) {
    return testenv::PretendElfProgram() + std::string(kAlbumLanguageMarker, kAlbumLanguageMarkerLength) +
           Field32(uint32_t(id.size())) + id + Field32(uint32_t(text.size())) + text;
}

std::optional<AlbumPackageLanguage> ReadFrom(const std::string& path) {
    CUniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_GE(file.Get(), 0) << path;
    return ReadAlbumPackageLanguage(file.Get());
}

}  // namespace

// The block is read before the album is open, from a file anybody may have made: an id or a text
// longer than a language's is no language, however many bytes stand behind its length. Each of
// the block's ways (made, packed, read) keeps the same limits.
TEST(AlbumPackageLanguageTest, ABlockLongerThanALanguageIsNone) {
    const std::string longestId(kAlbumLanguageMaxId, 'i');
    const std::string longestText(kAlbumLanguageMaxText, 't');
    struct Case {
        const char* name;
        std::string id, text;
        bool language;
    } cases[] = {
        {"a language", "de", "language\tde\n", true},
        {"the longest id", longestId, "x", true},
        {"the longest text", "de", longestText, true},
        {"an id a byte too long", longestId + "i", "x", false},
        {"a text a byte too long", "de", longestText + "t", false},
    };
    const std::string folder = testenv::MakeTempFolder("language");
    for (const Case& c : cases) {
        const AlbumPackageLanguage language{c.id, c.text};
        // Made: no block for what is too long.
        const std::optional<std::string> block = AlbumPackageLanguageBlock(language);
        EXPECT_EQ(block.has_value(), c.language) << c.name;
        if (block)
            EXPECT_EQ(testenv::PretendElfProgram() + *block, ProgramWithBlock(c.id, c.text)) << c.name;

        // Read: a block written by hand with every byte its lengths count.
        const std::string handMade = folder + "/handmade.exe";
        ASSERT_TRUE(testenv::WriteFile(handMade, ProgramWithBlock(c.id, c.text)));
        const std::optional<AlbumPackageLanguage> read = ReadFrom(handMade);
        ASSERT_EQ(read.has_value(), c.language) << c.name;
        if (read) {
            EXPECT_EQ(read->id, c.id) << c.name;
            EXPECT_EQ(read->text, c.text) << c.name;
        }

        // Packed: the album goes without the block, its entries as they are.
        const std::string player = folder + "/player.bin", page = folder + "/page.jpg", album = folder + "/album.exe";
        ASSERT_TRUE(testenv::WriteFile(player, testenv::PretendElfProgram()));
        ASSERT_TRUE(testenv::WriteFile(page, "page bytes"));
        CAlbumPackage package;
        ASSERT_TRUE(package.AddFile(page));
        package.SetLanguage(language);
        ASSERT_EQ(package.Build(player, album), kAlbumPackageDone) << c.name;
        EXPECT_EQ(ReadFrom(album).has_value(), c.language) << c.name;
        CAlbumPackage packed;
        ASSERT_EQ(packed.ReadDirectory(album), kAlbumPackageDone) << c.name;
        EXPECT_EQ(packed.Count(), 1) << c.name;
    }
}

// A length that counts more bytes than the file holds is a damaged block, not a short read.
TEST(AlbumPackageLanguageTest, ALengthBeyondTheFileIsNone) {
    const std::string whole = ProgramWithBlock("de", "language\tde\n");
    const std::string folder = testenv::MakeTempFolder("language");
    for (size_t cut = testenv::PretendElfProgram().size() + 1; cut < whole.size(); ++cut) {
        ASSERT_TRUE(testenv::WriteFile(folder + "/cut.exe", whole.substr(0, cut)));
        EXPECT_FALSE(ReadFrom(folder + "/cut.exe").has_value()) << "cut at " << cut;
    }
}
