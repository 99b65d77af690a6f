// The fixed files of an album archive: made from the album's own pages or the skin by the theme
// names, converted for the e-mail album, and never left over from an earlier output.

#include "create/FixedPageFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <map>

#include "core/files/MessageSink.h"
#include "core/formats/SkinArchive.h"
#include "core/formats/ZipWriter.h"
#include "tests/common/TestEnvironment.h"

using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// The solid-colour image is encoded in memory, so the skin entries hold real pictures that can
// later be read back and measured.
std::string ImageBytes(int width, int height, Qt::GlobalColor color, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// The format is forced instead of taken from the extension, so a BMP stored under a ".jpg" name is
// still read; QImageReader returns an invalid QSize when it cannot read the header.
QSize PictureSize(const std::string& path, const char* format) {
    QImageReader reader(QString::fromStdString(path), format);
    return reader.size();
}

class FixedPageFilesTest : public testing::Test {
protected:
    // The skin holds cover and back pages for "Autumn Brown", an inside page for "Snowy Day" and a
    // flip sound; AlbumProgramCopiesTheThemesFromTheSkin shows that the default settings pick
    // exactly these entries.
    void SetUp() override {
        entries = {{"coverpg/Autumn Brown.jpg", ImageBytes(300, 200, Qt::red, "JPG")},
                   {"backpg/Autumn Brown.jpg", ImageBytes(300, 200, Qt::green, "JPG")},
                   {"insidepg/Snowy Day.bmp", ImageBytes(90, 60, Qt::blue, "BMP")},
                   {"bksound/Flipping - Normal.wav", "RIFF flip"}};
        sources.albumFolder = testenv::MakeTempFolder("album");
        sources.settings = AlbumSettings::Defaults();
        sources.musicFolder = testenv::MakeTempFolder("music");
    }

    // The program folder with a skin archive of `entries`, and with files an earlier output left.
    void MakeProgramFolder() {
        program = testenv::MakeTempFolder("program");
        CZipWriter writer;
        ASSERT_TRUE(writer.Create(program + "/" + CSkinArchive::kArchiveName));
        for (const auto& [name, bytes] : entries) ASSERT_TRUE(writer.AddBuffer(bytes, name, 0));
        ASSERT_TRUE(writer.Close());
        // A stale file stands in for each of the five outputs, so each test can tell which outputs
        // were replaced and which were removed.
        for (const char* stale : {"exe_cvpg.x9k", "exe_bkpg.x9k", "exe_inpg.jpg", "shiftSnd.wav", "exe_bkpg.wma"})
            ASSERT_TRUE(WriteFile(program + "/" + stale, "earlier album"));
    }

    // The skin archive is reopened on every call, so MakeProgramFolder must run first; EXPECT is
    // used because ASSERT cannot appear in a function that returns a value.
    FixedPageFilesResult Make(const FixedPageOptions& options = {}) {
        CSkinArchive skin(program);
        EXPECT_TRUE(skin.OpenSkinArchive());
        return MakeFixedPageFiles(program, sources, skin, options, sink);
    }

    // Archive entry name to bytes; tests edit this map before MakeProgramFolder writes the
    // archive.
    std::map<std::string, std::string> entries;
    FixedPageSources sources;
    std::string program;
    CCollectingSink sink;
};

}  // namespace

TEST_F(FixedPageFilesTest, AlbumProgramCopiesTheThemesFromTheSkin) {
    MakeProgramFolder();
    const FixedPageFilesResult made = Make();
    EXPECT_TRUE(made.cover && made.back && made.inside && made.flipSound && made.PagesMade());
    // With default options the skin's bytes are copied unchanged, with no conversion.
    EXPECT_EQ(ReadFile(program + "/exe_cvpg.x9k"), entries["coverpg/Autumn Brown.jpg"]);
    // The back page goes with the cover theme, the inside page with the inside theme.
    EXPECT_EQ(ReadFile(program + "/exe_bkpg.x9k"), entries["backpg/Autumn Brown.jpg"]);
    EXPECT_EQ(ReadFile(program + "/exe_inpg.jpg"), entries["insidepg/Snowy Day.bmp"]);
    EXPECT_EQ(ReadFile(program + "/shiftSnd.wav"), "RIFF flip");
    // No music in this album: the earlier album's music must not travel with it.
    EXPECT_FALSE(made.music);
    EXPECT_FALSE(std::filesystem::exists(program + "/exe_bkpg.wma"));
}

TEST_F(FixedPageFilesTest, AlbumOwnPagesAndMusicWin) {
    MakeProgramFolder();
    // The album's own qiv_ pages override the skin's theme pages.
    ASSERT_TRUE(WriteFile(sources.albumFolder + "/qiv_cvpg.x9k", "edited cover"));
    ASSERT_TRUE(WriteFile(sources.albumFolder + "/qiv_bkpg.x9k", "edited back"));
    ASSERT_TRUE(WriteFile(sources.musicFolder + "/Jazz/tune.mid", "midi"));
    // The music path is relative to the music folder; clearing flipSound makes the album silent.
    sources.settings.music = "Jazz/tune.mid";
    sources.settings.flipSound.clear();
    const FixedPageFilesResult made = Make();
    EXPECT_EQ(ReadFile(program + "/exe_cvpg.x9k"), "edited cover");
    EXPECT_EQ(ReadFile(program + "/exe_bkpg.x9k"), "edited back");
    EXPECT_TRUE(made.music);
    EXPECT_EQ(ReadFile(program + "/exe_bkpg.wma"), "midi");
    // A silent album: no page-turn sound, also not the earlier one.
    EXPECT_FALSE(made.flipSound);
    EXPECT_FALSE(std::filesystem::exists(program + "/shiftSnd.wav"));
}

TEST_F(FixedPageFilesTest, MissingBackCoverImageFailsTheAlbumProgram) {
    // The entry is erased before MakeProgramFolder, so the archive is written without it.
    entries.erase("backpg/Autumn Brown.jpg");
    MakeProgramFolder();
    const FixedPageFilesResult made = Make();
    EXPECT_TRUE(made.cover);
    EXPECT_FALSE(made.back);
    EXPECT_FALSE(made.PagesMade());
    // Not the earlier album's back page in its place.
    EXPECT_FALSE(std::filesystem::exists(program + "/exe_bkpg.x9k"));
}

TEST_F(FixedPageFilesTest, EmailAlbumConvertsToItsSizes) {
    MakeProgramFolder();
    ASSERT_TRUE(WriteFile(sources.musicFolder + "/tune.mid", "midi"));
    sources.settings.music = "tune.mid";
    FixedPageOptions options;
    // Options: the e-mail sizes for a width of 550, a quality setting, and music turned off even
    // though the settings name a tune.
    options.email = ComputeEmailAlbumSizes(550);
    options.quality = 79;
    options.withMusic = false;
    const FixedPageFilesResult made = Make(options);
    EXPECT_TRUE(made.PagesMade() && made.cover);
    // 532 by 340 is the cover size in the 550 row of the EmailAlbumSizes table below.
    EXPECT_EQ(PictureSize(program + "/exe_cvpg.x9k", "JPG"), QSize(532, 340));
    EXPECT_EQ(PictureSize(program + "/exe_bkpg.x9k", "JPG"), QSize(532, 340));
    // Still a BMP under the ".jpg" name.
    EXPECT_EQ(PictureSize(program + "/exe_inpg.jpg", "BMP"), QSize(49, 338));
    // The music box was not checked.
    EXPECT_FALSE(made.music);
    EXPECT_FALSE(std::filesystem::exists(program + "/exe_bkpg.wma"));
    // The conversion is expected to finish without any message reaching the sink.
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(FixedPageFilesTest, AlbumSettingsComeFromTheFirstPagesFolder) {
    const std::string album = sources.albumFolder;
    AlbumSettings own = AlbumSettings::Defaults();
    own.coverTheme = "Snowy Day";
    own.flipSound = "../../../etc/passwd";  // an album from elsewhere: not a sound of ours
    own.autoplaySeconds = 9;
    ASSERT_TRUE(WriteAlbumSettingsFile(album + "/qiv_set.dat", own));
    const AlbumSettings defaults = AlbumSettings::Defaults();
    const FixedPageSources found =
        FixedPageSourcesForAlbum({album + "/a.jpg", "/elsewhere/b.jpg"}, defaults, "/music");
    EXPECT_EQ(found.albumFolder, album);
    EXPECT_EQ(found.settings.coverTheme, "Snowy Day");
    EXPECT_EQ(found.settings.autoplaySeconds, 9);
    // A flip sound that points outside is not kept: the default takes its place, while the other
    // fields are taken as written.
    EXPECT_EQ(found.settings.flipSound, defaults.flipSound);
    EXPECT_EQ(found.musicFolder, "/music");

    // A damaged record is no record: the defaults hold.
    ASSERT_TRUE(WriteFile(album + "/qiv_set.dat", "short"));
    // A settings file too short to parse yields exactly the defaults.
    EXPECT_EQ(FixedPageSourcesForAlbum({album + "/a.jpg"}, defaults, "").settings, defaults);
    // With no photos there is no album folder, and the result's folder is empty.
    EXPECT_TRUE(FixedPageSourcesForAlbum({}, defaults, "").albumFolder.empty());
}

TEST(EmailAlbumSizes, FollowTheAlbumWidth) {
    struct Row {
        int width;
        EmailAlbumSizes sizes;
    };
    // Each row is an album width followed by the expected photo, cover and inside widths and
    // heights.
    const Row rows[] = {{350, {249, 187, 335, 214, 31, 212}},
                        {550, {395, 297, 532, 340, 49, 338}},
                        {600, {432, 324, 581, 370, 53, 368}},
                        {750, {542, 406, 729, 466, 67, 464}}};
    for (const Row& row : rows) {
        const EmailAlbumSizes s = ComputeEmailAlbumSizes(row.width);
        // Comparing whole vectors prints all six sizes on a mismatch, and the width follows as the
        // message.
        EXPECT_EQ((std::vector<int>{s.photoWidth, s.photoHeight, s.coverWidth, s.coverHeight,
                                    s.insideWidth, s.insideHeight}),
                  (std::vector<int>{row.sizes.photoWidth, row.sizes.photoHeight, row.sizes.coverWidth,
                                    row.sizes.coverHeight, row.sizes.insideWidth, row.sizes.insideHeight}))
            << row.width;
    }
}
