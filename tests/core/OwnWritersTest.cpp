// Every writer of this layer over {a plain file, a link to a file outside, a link to a read-only
// file, a read-only file}: a link is never written through and stays a link, the file it leads
// to keeps its bytes and mode. A read-only output the user chose is refused with a message; only
// the suite's own working files (guard, player settings) get their owner's write bit back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <filesystem>
#include <functional>

#include "core/files/FolderGuard.h"
#include "core/files/MessageSink.h"
#include "core/formats/PlayerSettingsFile.h"
#include "core/image/DibHelpers.h"
#include "core/image/PageImages.h"
#include "core/image/PictureConversion.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WriteTargets.h"
#include "tests/core/JpegFixtures.h"


// Each writer runs once for every kind of write target, each time in a fresh folder that holds the
// same original text. A plain target must simply be written, and so must a read-only one when it
// is one of the suite's own working files. In every other case the writer must fail, and the test
// then inspects the name itself without following it, the real file behind it, that file's mode
// bits and its bytes. For outputs the user chose, it also checks for a single message that names
// the path.
TEST(OwnWriters, NoWriterFollowsALinkOrChangesAModeOfTheUsersFile) {
    const std::string sources = testenv::MakeTempFolder("sources");
    jpegfixture::Options options;
    options.width = 16;
    options.height = 8;
    const std::string photo = sources + "/photo.jpg";
    testenv::WriteFile(photo, jpegfixture::MakeJpeg(options));
    // Each writer gets the folder, the output path inside it and a sink, and reports success as a
    // bool; ownWorkingFile decides which outcome a read-only target must have.
    struct Writer {
        const char* name;
        const char* fileName;
        bool ownWorkingFile;
        std::function<bool(const std::string& folder, const std::string& file, IMessageSink& sink)> write;
    };
    // The first two entries write user-chosen images and the last two write the suite's working
    // files; the folder guard places its own file in the folder, so its lambda uses only the
    // folder.
    const Writer writers[] = {
        {"wallpaper", "wall.bmp", false,
         [&](const std::string&, const std::string& file, IMessageSink& sink) {
             return MakeWallpaperBmp(photo, file, FALSE, sink) == TRUE;
         }},
        {"converted JPEG", "page.jpg", false,
         [](const std::string&, const std::string& file, IMessageSink& sink) {
             QImage image(8, 8, QImage::Format_RGB32);
             image.fill(Qt::red);
             return SaveDibAsJpeg(file, BitmapToDib(image, BI_RGB, 24), sink) == TRUE;
         }},
        {"player settings", "zelcab.ini", true,
         [](const std::string&, const std::string& file, IMessageSink&) {
             return WritePlayerSettingsFile(file, PlayerKind::Zelcab, PlayerSettings{});
         }},
        {"folder guard", CFolderGuard::kGuardFileName, true,
         [](const std::string& folder, const std::string&, IMessageSink&) {
             // GuardCount of 1 shows the guard took hold on the folder; the second call, with
             // false and an empty list, turns it off again before the next case.
             CFolderGuard guard([](const std::string&) {});
             guard.SetFolderGuard(true, {folder});
             const bool held = guard.GuardCount() == 1;
             guard.SetFolderGuard(false, {});
             return held;
         }},
    };
    using testenv::WriteTarget;
    // Any change by any writer to these bytes fails the comparison below.
    const std::string original = "[old]\r\nkept=1\r\n";
    for (const Writer& writer : writers) {
        for (WriteTarget kind : testenv::kEveryWriteTarget) {
            SCOPED_TRACE(std::string(writer.name) + " over case " + std::to_string(int(kind)));
            const std::string folder = testenv::MakeTempFolder("folder");
            // The outside file lives in a separate folder, so in the link cases the link leads out
            // of the output folder.
            const std::string outside = testenv::MakeTempFolder("outside") + "/" + writer.fileName;
            const std::string file = folder + "/" + writer.fileName;
            // real is the file whose bytes and mode are checked afterwards; for a link kind it is
            // the file the link leads to.
            const std::string real = testenv::MakeWriteTarget(kind, file, outside, original);
            const bool linked = testenv::IsLinked(kind);
            const mode_t mode = testenv::WriteTargetMode(kind);

            CCollectingSink sink;
            const bool wrote = writer.write(folder, file, sink);
            struct stat status {};
            // The success cases skip the checks below, because their output is expected to change.
            if (kind == WriteTarget::Plain || (kind == WriteTarget::ReadOnly && writer.ownWorkingFile)) {
                EXPECT_TRUE(wrote);
                continue;
            }
            EXPECT_FALSE(wrote);
            // lstat looks at the name itself, so a link that was replaced by a plain file would
            // show here; stat then follows the link to its target.
            EXPECT_EQ(lstat(file.c_str(), &status), 0);
            EXPECT_EQ(S_ISLNK(status.st_mode), linked) << "a link stays a link";
            EXPECT_EQ(stat(real.c_str(), &status), 0);
            // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops
            // the file-type bits of st_mode.
            EXPECT_EQ(status.st_mode & 07777, mode);
            EXPECT_EQ(testenv::ReadFile(real), original);
            // Working files may fail silently; user outputs must report exactly once, with a
            // message that contains the path.
            if (!writer.ownWorkingFile) {
                EXPECT_EQ(sink.Messages().size(), 1u);
                if (!sink.Messages().empty()) {
                    EXPECT_NE(sink.Messages()[0].find(file), std::string::npos);
                }
            }
        }
    }
}
