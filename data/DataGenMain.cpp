// mnemora-datagen: writes the installation data into the program folder.
//   mnemora-datagen --out DIR --mp2enc PATH
//   mnemora-datagen --contact-sheet OUT.png --archive bkimage2.dat

#include <QGuiApplication>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/ContactSheet.h"
#include "data/DataSet.h"
#include "data/VcdAudio.h"
#include "data/ZipFiles.h"

namespace {

using namespace datagen;

// Folders are created first, and any error there is left to the write. Bytes go to a .part file
// that is renamed only after a successful write, so the final name never holds a partial file.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::error_code error;  // files of the icon theme go into sub-folders
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Starts mp2enc on the synthesised track; the caller waits for it after the pictures are done.
bool StartVcdAudio(QProcess& encoder, const std::string& outDir, const std::string& mp2enc) {
    // The synthesised track is written beside the output and fed to the encoder on standard input.
    const std::string wav = outDir + "/vcd_def0.wav.part";
    if (!WriteWhole(wav, VcdTrackWav())) return false;
    encoder.setStandardInputFile(QString::fromStdString(wav));
    // The encoder's own output goes straight to this program's console.
    encoder.setProcessChannelMode(QProcess::ForwardedChannels);
    encoder.start(QString::fromStdString(mp2enc),
                  {"-v", "0", "-V", "-b", "224", "-r", "44100", "-s", "-o",
                   QString::fromStdString(outDir + "/vcd_def0.mp2.part")});
    return encoder.waitForStarted();
}

bool FinishVcdAudio(QProcess& encoder, const std::string& outDir) {
    // The encoder gets up to 120 seconds. Success needs a normal exit with code 0, and the WAV is
    // removed either way.
    const bool ok = encoder.waitForFinished(120000) && encoder.exitStatus() == QProcess::NormalExit &&
                    encoder.exitCode() == 0;
    std::remove((outDir + "/vcd_def0.wav.part").c_str());
    const std::string part = outDir + "/vcd_def0.mp2.part";
    // The MP2 takes its final name only on success.
    return ok && std::rename(part.c_str(), (outDir + "/vcd_def0.mp2").c_str()) == 0;
}

int Generate(const std::string& outDir, const std::string& mp2enc) {
    QProcess encoder;
    // The encoder starts first, so it runs while the pictures are generated.
    if (!StartVcdAudio(encoder, outDir, mp2enc)) {
        std::fprintf(stderr, "mnemora-datagen: cannot run %s\n", mp2enc.c_str());
        return 1;
    }
    // Each part fills a set of its own on its own thread; they share no state.
    const std::vector<void (*)(DataSet&)> parts = {AddFrameSkin, AddButtons, AddImagerButtons, AddIcons, AddThemes,
                                                   AddSounds, AddFlipFiles, AddSettingsFiles,
                                                   AddSampleAlbums, AddDesktopIcons};
    // Each worker gets its own DataSet, and the pieces are merged only after every thread has
    // joined.
    std::vector<DataSet> pieces(parts.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < parts.size(); ++i) workers.emplace_back(parts[i], std::ref(pieces[i]));
    for (auto& worker : workers) worker.join();
    DataSet set;
    for (DataSet& piece : pieces) {
        set.skin.merge(piece.skin);
        set.files.merge(piece.files);
        set.samples.merge(piece.samples);
    }
    // The skin pictures and the sample albums go into two archives. Every other file is written on
    // its own.
    bool ok = WriteZip(outDir + "/bkimage2.dat", set.skin) &&
              WriteZip(outDir + "/samfolder.dat", set.samples);
    for (const auto& [name, bytes] : set.files) ok = ok && WriteWhole(outDir + "/" + name, bytes);
    // FinishVcdAudio comes first in the expression, so the encoder is always waited for and the
    // WAV is removed even after an earlier failure.
    ok = FinishVcdAudio(encoder, outDir) && ok;
    if (!ok) std::fprintf(stderr, "mnemora-datagen: writing into %s failed\n", outDir.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string outDir, mp2enc = "mp2enc", sheet, archive;
    // Arguments are read as key and value pairs. Unknown keys are ignored, and a trailing key
    // without a value is dropped.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out") outDir = argv[i + 1];
        if (key == "--mp2enc") mp2enc = argv[i + 1];
        if (key == "--contact-sheet") sheet = argv[i + 1];
        if (key == "--archive") archive = argv[i + 1];
    }
    if (!sheet.empty()) {
        const auto entries = ReadZip(archive);
        // A sample photo for the album page, from the sample albums beside the archive.
        QImage photo;
        // The folder is the archive path up to its last '/'. With no slash, samfolder.dat is read
        // from the current folder. If several names match, the last one becomes the photo.
        const std::string folder = archive.substr(0, archive.find_last_of('/') + 1);
        for (const auto& [name, bytes] : ReadZip(folder + "samfolder.dat")) {
            if (name.find("Harbour.jpg") != std::string::npos) {
                photo.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
            }
        }
        // An empty or unreadable archive, or a failed save, exits with 1.
        if (entries.empty() || !ContactSheet(entries, photo).save(QString::fromStdString(sheet))) return 1;
        return 0;
    }
    // Generation needs an output folder. Without one, the program prints usage and exits with 2.
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: mnemora-datagen --out DIR [--mp2enc PATH]\n");
        return 2;
    }
    return Generate(outDir, mp2enc);
}
