/*
 * Drives the two MPEG libraries through one BuildContext handed to them as a void pointer.
 * ReportProgress forwards positions with the current phase, AskCancelled reads the shared flag,
 * and MakePicture renders each requested frame. BuildVideoDisc loads the encoder, writes video.m1v
 * in the run folder and closes the encoder. It then loads the multiplexer to join that video with
 * the audio into disc.mpg, and finally moves the stream to the output path. Each step can end the
 * build with its own outcome.
 */
#include "create/VideoDiscBuild.h"

#include <dlfcn.h>

#include <filesystem>

#include "core/files/FileUtils.h"
#include "core/files/MessageSink.h"
#include "create/VideoFrames.h"
#include "mpegshim/MpegShim.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// What the libraries' callbacks reach.
struct BuildContext {
    const VideoDiscParams* params;
    const std::atomic<bool>* cancel;
    const VideoDiscProgress* progress;
    // Switched to kPhaseMultiplex before the multiplexer runs, so its reports carry that phase.
    int phase;
    CSilentSink sink;
};

void ReportProgress(void* context, int position, int total) {
    auto* build = static_cast<BuildContext*>(context);
    if (*build->progress)
        (*build->progress)(build->phase, position, total);
}

int AskCancelled(void* context) {
    // 1 tells the library to stop and 0 to go on.
    return static_cast<BuildContext*>(context)->cancel->load() ? 1 : 0;
}

int MakePicture(void* context, int index, uint8_t* rgb) {
    auto* build = static_cast<BuildContext*>(context);
    const VideoDiscParams& params = *build->params;
    // The library asks for a frame by its list index; the picture is drawn at the VCD frame size
    // into the library's buffer, and a failure answers 0.
    VideoFrameSource source{params.frames[static_cast<size_t>(index)], params.albumPages,
                            params.pageModel, params.runFolder};
    return PrepareVideoFrame(source, rgb, kVcdFrameWidth, kVcdFrameHeight, build->sink) ? 1 : 0;
}

// A library loaded by its absolute path for one call, closed again when done.
class CLoadedLibrary {
public:
    explicit CLoadedLibrary(const std::string& path)
        : m_handle(!path.empty() && path[0] == '/' ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr) {}
    ~CLoadedLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;
    void* Entry(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

private:
    void* m_handle;
};

// The finished stream into the output's place: renamed, or copied beside it and renamed when
// the output lies on another file system, so a half-copied file never carries its name.
bool MoveIntoPlace(const std::string& finished, const std::string& output) {
    std::error_code error;
    // rename fails when the output lies on another file system; the copy below handles that case.
    fs::rename(finished, output, error);
    if (!error)
        return true;
    const std::string partial = output + ".part";
    fs::copy_file(finished, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, output, error);
    if (error) {
        // The .part file is removed after any failure of the copy or the rename.
        fs::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace

double VideoDiscSeconds(const VideoDiscParams& params) {
    // For 12 frames at 3 seconds each this gives 36 seconds, the length handed to the multiplexer.
    return static_cast<double>(params.frames.size()) * params.secondsPerImage;
}

VideoDiscOutcome BuildVideoDisc(const VideoDiscParams& params, const std::atomic<bool>& cancel,
                                const VideoDiscProgress& progress) {
    // Nothing is built without frames, a positive seconds value and a run folder.
    if (params.frames.empty() || params.secondsPerImage <= 0 || params.runFolder.empty())
        return VideoDiscOutcome::NotWritten;
    BuildContext context{&params, &cancel, &progress, kPhasePictures, {}};
    MpegShimCallbacks callbacks{&context, &ReportProgress, &AskCancelled};
    const std::string video = params.runFolder + "/video.m1v";
    const std::string stream = params.runFolder + "/disc.mpg";
    const std::string log = params.runFolder + "/encoder.log";
    {
        // Each library lives in its own block, so the encoder is closed before the multiplexer is
        // loaded.
        CLoadedLibrary encoder(params.encoderLibrary);
        auto* encode = reinterpret_cast<MpegencEntry>(encoder.Entry("Mpegenc"));
        if (!encode)
            return VideoDiscOutcome::NoLibrary;
        const int code = encode(&callbacks, &MakePicture, static_cast<int>(params.frames.size()),
                                params.secondsPerImage, video.c_str(), log.c_str());
        // Cancellation is checked before the return code, so a stopped encoder reports Cancelled
        // rather than a failure.
        if (cancel)
            return VideoDiscOutcome::Cancelled;
        // A nonzero code, or a nonzero FileAttrKind for the video file, counts as an encoder
        // failure.
        if (code != 0 || FileAttrKind(video) != 0)
            return VideoDiscOutcome::EncoderFailed;
    }
    {
        context.phase = kPhaseMultiplex;
        CLoadedLibrary multiplexer(params.multiplexerLibrary);
        auto* multiplex = reinterpret_cast<MplexEntry>(multiplexer.Entry("Mplex"));
        if (!multiplex)
            return VideoDiscOutcome::NoLibrary;
        const int code = multiplex(&callbacks, params.audioPath.c_str(), video.c_str(), stream.c_str(),
                                   VideoDiscSeconds(params), params.runFolder.c_str(), log.c_str());
        if (cancel)
            return VideoDiscOutcome::Cancelled;
        // The stream must also be non-empty for the multiplexing to count as done.
        if (code != 0 || FileAttrKind(stream) != 0 || FileSizeByStat(stream) <= 0)
            return VideoDiscOutcome::MultiplexFailed;
    }
    return MoveIntoPlace(stream, params.outputPath) ? VideoDiscOutcome::Built : VideoDiscOutcome::NotWritten;
}
