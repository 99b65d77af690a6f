// Every reader of a photo, description, archive or settings file meets a named pipe called like
// one of its files. Each must answer "no such file" at once: opening a pipe for reading waits
// for a writer that never comes.

#include "core/files/MessageSink.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"
#include "core/formats/AlbumSettings.h"
#include "core/formats/PageList.h"
#include "core/formats/ZipReader.h"
#include "core/image/GifDecoder.h"
#include "core/image/JpegFile.h"
#include "core/image/PackedDibFile.h"
#include "core/image/PhotoDescription.h"
#include "core/image/TiffFile.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

namespace {

struct Reader {
    const char* name;
    std::function<bool(const std::string&)> read;  // true when it took the pipe for a file
};

TEST(PipeNamedLikeAFile, EveryReaderRefusesItWithoutWaiting) {
    const std::string folder = testenv::MakeTempFolder("pipes");
    const std::string pipe = folder + "/photo.jpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<Reader> readers = {
        {"description", [](const std::string& p) { std::string t; return ReadPhotoDescription(p, t) != FALSE; }},
        {"description write", [](const std::string& p) { return WritePhotoDescription(p, "x") != FALSE; }},
        {"jpeg", [](const std::string& p) { UINT w, h; CSilentSink s; return ReadJpegToRgb(p, w, h, s) != nullptr; }},
        {"jpeg rotation", [&](const std::string& p) { return RotateJpegLossless(p, 90, folder + "/r.jpg") != FALSE; }},
        {"tiff", [](const std::string& p) { TiffRaster r; return ReadTiffRaster(p, r, true); }},
        {"gif", [](const std::string& p) { CGifDecoder d; return d.Load(p); }},
        {"bmp", [](const std::string& p) { return static_cast<bool>(ReadDibPath(p)); }},
        {"album settings", [](const std::string& p) { return ReadAlbumSettingsFile(p).has_value(); }},
        {"page list", [](const std::string& p) { return ReadPageList(p).has_value(); }},
        {"zip", [](const std::string& p) { CZipReader z; return z.Open(p); }},
        {"password file", [](const std::string& p) { return CheckAlbumPassword(p, "x") > 0; }},
        {"package", [](const std::string& p) { CAlbumPackage a; return a.ReadDirectory(p) == kAlbumPackageDone; }},
    };
    for (const Reader& reader : readers) {
        auto done = std::async(std::launch::async, reader.read, pipe);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << reader.name << " waits on the pipe";
            // Let the stuck reader go: a writer that closes at once gives it an empty file.
            const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        }
        EXPECT_FALSE(done.get()) << reader.name;
    }
}

}  // namespace
