// Two album outputs held against the tools a user would run by hand on the same input, both
// sides timed in the same repetition and compared by their medians:
//  - the album backup ZIP of 200 photos against Info-ZIP's "zip -9 -r" ("vs_zip", goal <= 1.2);
//  - the video disc of 20 camera-sized photos (3 seconds each) against "ppmtoy4m | mpeg2enc
//    -f 1" and "mplex -f 1" with the disc's own options, fed the same frames, made as PPM files
//    before any timing, and the same music cut to the disc's length ("vs_pipeline", goal <= 1.2).
//    Our side decodes and scales the photos itself inside its timing.
// The MPEG libraries and the disc's music come from the build's program folder (build/bin).
#include <benchmark/benchmark.h>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include "core/files/MessageSink.h"
#include "create/BackupZip.h"
#include "create/VideoDiscBuild.h"
#include "create/VideoFrames.h"
#include "mpegshim/Mp2Frames.h"
#include "mpegshim/MpegShim.h"
#include "mpegshim/VcdProfile.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBackupPhotos = 200;
constexpr int kDiscPhotos = 20;
constexpr int kSecondsPerImage = 3;
constexpr int kFramesPerSecond = 25;

struct Album {
    std::string base;    // holds the folder "Holiday"
    std::string folder;  // base + "/Holiday"
    std::vector<std::string> photos;
};

const Album& TheAlbum() {
    static const Album album = [] {
        Album a;
        a.base = bench::RunScratch().Path();
        a.folder = a.base + "/Holiday";
        fs::create_directories(a.folder);
        for (int i = 0; i < kBackupPhotos; ++i) {
            const std::vector<unsigned char> jpeg = MakeBenchJpeg(1024, 768, static_cast<uint32_t>(i + 1), 90);
            const std::string path = a.folder + "/photo" + std::to_string(1000 + i) + ".jpg";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            a.photos.push_back(path);
        }
        return a;
    }();
    return album;
}

bool RunInfoZip() {
    const std::string archive = TheAlbum().base + "/infozip.zip";
    fs::remove(archive);
    const bool done = bench::RunTool({"zip", "-9", "-r", "-q", archive, "Holiday"}, TheAlbum().base);
    fs::remove(archive);
    return done;
}

void BM_BackupZip200(benchmark::State& state) {
    const Album& album = TheAlbum();
    BackupZipJob job;
    job.source = album.folder;
    job.zipPath = album.base + "/Holiday.zip";
    std::vector<double> laps, theirs;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(job.zipPath);
        state.ResumeTiming();
        {
            bench::Lap lap(laps);
            if (!BackupZipThread(job).written)
                state.SkipWithError("backup not written");
        }
        // zip -9 -r run by run with ours, so both meet the same load.
        state.PauseTiming();
        const std::vector<double> one = bench::TimeRuns(1, RunInfoZip);
        state.ResumeTiming();
        if (!one.empty())
            theirs.push_back(one.front());
    }
    fs::remove(job.zipPath);
    bench::SetComparison(state, "vs_zip", laps, theirs);
}

// A program started with its standard input and output set (-1 keeps ours); -1 when it did not
// start. `closeInChild` is our end of a pipe the child must not hold open.
pid_t Spawn(std::vector<std::string> argv, int input, int output, int closeInChild) {
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    if (closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool EndedWell(pid_t pid) {
    int status = -1;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the hand pipeline is fed, made before any timing.
struct HandInput {
    std::vector<std::string> ppmFrames;  // the disc's frames as PPM data
    std::string music;                   // the track cut to the disc's length
    std::string folder;
};

// Each still goes to ppmtoy4m once per frame it is shown, into mpeg2enc; then mplex joins the
// music.
bool RunHandPipeline(const HandInput& input) {
    const std::string video = input.folder + "/hand.m1v";
    const std::string stream = input.folder + "/hand.mpg";
    int toConverter[2], toEncoder[2];
    // Close-on-exec: a child keeps only the ends it is given, or the encoder would hold the
    // converter's input open and the converter would never see its end.
    if (pipe2(toConverter, O_CLOEXEC) != 0)
        return false;
    if (pipe2(toEncoder, O_CLOEXEC) != 0) {
        close(toConverter[0]);
        close(toConverter[1]);
        return false;
    }
    const pid_t converter = Spawn({"ppmtoy4m", "-F", "25:1", "-A", "59:54", "-I", "p", "-S", "420mpeg2"},
                                  toConverter[0], toEncoder[1], toConverter[1]);
    std::vector<std::string> encode{"mpeg2enc"};
    for (const std::string& option : VcdEncoderOptions())
        encode.push_back(option);
    encode.insert(encode.end(), {"-v", "0", "-o", video});
    const pid_t encoder = Spawn(encode, toEncoder[0], -1, toEncoder[1]);
    close(toConverter[0]);
    close(toEncoder[0]);
    close(toEncoder[1]);
    for (const std::string& frame : input.ppmFrames) {
        for (int shown = 0; shown < kSecondsPerImage * kFramesPerSecond; ++shown) {
            for (size_t written = 0; written < frame.size();) {
                const ssize_t n = write(toConverter[1], frame.data() + written, frame.size() - written);
                if (n <= 0)
                    break;
                written += static_cast<size_t>(n);
            }
        }
    }
    close(toConverter[1]);
    const bool encoded = EndedWell(converter) && EndedWell(encoder);
    std::vector<std::string> multiplex{"mplex"};
    for (const std::string& option : VcdMultiplexerOptions())
        multiplex.push_back(option);
    multiplex.insert(multiplex.end(), {"-v", "0", "-o", stream, video, input.music});
    const bool muxed = encoded && bench::RunTool(multiplex);
    fs::remove(video);
    fs::remove(stream);
    return muxed;
}

HandInput MakeHandInput(const VideoDiscParams& params, const std::string& folder) {
    HandInput input;
    input.folder = folder;
    std::vector<uint8_t> rgb(static_cast<size_t>(kVcdFrameWidth) * kVcdFrameHeight * 3);
    CSilentSink quiet;
    for (const std::string& picture : params.frames) {
        VideoFrameSource source{picture, false, "", folder};
        if (!PrepareVideoFrame(source, rgb.data(), kVcdFrameWidth, kVcdFrameHeight, quiet))
            return {};
        std::string ppm = "P6\n" + std::to_string(kVcdFrameWidth) + " " + std::to_string(kVcdFrameHeight) + "\n255\n";
        ppm.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
        input.ppmFrames.push_back(std::move(ppm));
    }
    std::ifstream track(params.audioPath, std::ios::binary);
    std::stringstream bytes;
    bytes << track.rdbuf();
    input.music = folder + "/music.mp2";
    std::ofstream(input.music, std::ios::binary) << CutMpegAudio(bytes.str(), VideoDiscSeconds(params));
    return input;
}

// The disc's photos as a camera makes them (4000 × 3000), so that decoding and shrinking them
// weighs what it weighs for a user.
std::vector<std::string> CameraPhotos(const std::string& folder) {
    std::vector<std::string> photos;
    for (int i = 0; i < kDiscPhotos; ++i) {
        const std::vector<unsigned char> jpeg = MakeBenchJpeg(4000, 3000, static_cast<uint32_t>(i + 7), 90);
        const std::string path = folder + "/camera" + std::to_string(100 + i) + ".jpg";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        photos.push_back(path);
    }
    return photos;
}

void BM_VideoDisc20(benchmark::State& state) {
    const Album& album = TheAlbum();
    const std::string work = album.base + "/disc";
    fs::create_directories(work);
    VideoDiscParams params;
    params.frames = CameraPhotos(work);
    params.secondsPerImage = kSecondsPerImage;
    params.outputPath = work + "/Photo_VCD.mpg";
    params.audioPath = platform::ProgramFolder() + "vcd_def0.mp2";
    params.encoderLibrary = platform::OwnFilePath("Mpegenc.dll").value_or("");
    params.multiplexerLibrary = platform::OwnFilePath("Mplex.dll").value_or("");
    const HandInput hand = MakeHandInput(params, work);
    if (hand.ppmFrames.empty()) {
        state.SkipWithError("the frames could not be made");
        return;
    }
    const std::atomic<bool> cancel{false};
    std::vector<double> laps, theirs;
    for (auto _ : state) {
        state.PauseTiming();
        params.runFolder = work + "/run";
        fs::create_directories(params.runFolder);
        state.ResumeTiming();
        VideoDiscOutcome outcome;
        {
            bench::Lap lap(laps);
            outcome = BuildVideoDisc(params, cancel, {});
        }
        state.PauseTiming();
        if (outcome != VideoDiscOutcome::Built)  // the encoders' own account of the failure
            std::cerr << std::ifstream(params.runFolder + "/encoder.log").rdbuf();
        fs::remove_all(params.runFolder);
        fs::remove(params.outputPath);
        if (outcome != VideoDiscOutcome::Built) {
            // The library allows no more timing calls after an error: leave the loop here.
            state.SkipWithError(("the disc was not built (outcome " + std::to_string(static_cast<int>(outcome)) +
                                 ")").c_str());
            break;
        }
        // The pipeline run by run with ours, so both meet the same load.
        const std::vector<double> one = bench::TimeRuns(1, [&hand] { return RunHandPipeline(hand); });
        if (!one.empty())
            theirs.push_back(one.front());
        state.ResumeTiming();
    }
    bench::SetComparison(state, "vs_pipeline", laps, theirs);
}

}  // namespace

BENCHMARK(BM_BackupZip200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_VideoDisc20)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    // The MPEG libraries and the music live in the build's program folder beside this one.
    const fs::path bin = fs::path(platform::ProgramFolder()).parent_path().parent_path() / "bin";
    platform::OverrideProgramFolder(bin.string());
    return bench::Main(argc, argv);
}
