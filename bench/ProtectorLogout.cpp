// Locking and opening a Photo Protector folder of 1 GiB (256 photos of 4 MiB in four albums):
// the logout that enciphers every photo into its .ejp file under the "Processing!" window, and
// the login's walk that deciphers them again, each against `cp -r` of the same folder as it
// stands before the walk, followed by `sync` of the copied files and folders ("vs_cp_sync", goal
// <= 1.5), run in the same repetition: the walk puts every new form on the disk before it removes
// the old one, so the copy's reference is on the disk too. Like the walk, the reference flushes
// only what it wrote: a `sync` of the whole machine would also time every other program's unwritten
// data. Plain `cp -r` ("vs_cp") is shown beside it. The folder is made before any timing; the walk
// that brings it back for the next run is not timed, nor is removing the reference's copy, and both
// sides start with the disk written back. Seven runs each, so that the medians hold on a busy
// machine.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include "core/account/AccountRecord.h"
#include "platform/Registry.h"
#include "protector/ProtectorFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kAlbums = 4;
constexpr int kPhotosPerAlbum = 64;
constexpr size_t kPhotoSize = size_t{4} << 20;
constexpr char kPassword[] = "benchmark password";

struct Protector {
    std::string folder;
    std::unique_ptr<platform::Registry> registry;
    std::unique_ptr<AccountRecord> account;
};

Protector& TheProtector() {
    static Protector protector = [] {
        Protector p;
        const std::string scratch = bench::RunScratch().Path();
        p.folder = scratch + "/Folder-Album/Photo Protector";
        p.registry = std::make_unique<platform::Registry>(scratch + "/registry.db");
        p.account = std::make_unique<AccountRecord>(*p.registry);
        p.account->m_OptionBlock.userName = "bench";
        std::vector<char> bytes(kPhotoSize);
        uint32_t x = 1;
        for (int album = 0; album < kAlbums; ++album) {
            const std::string albumFolder = p.folder + "/Album " + std::to_string(album);
            fs::create_directories(albumFolder);
            for (int photo = 0; photo < kPhotosPerAlbum; ++photo) {
                // Camera data does not compress: neither side gains from a file system that might.
                for (char& c : bytes) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
                std::ofstream(albumFolder + "/DSC" + std::to_string(1000 + photo) + ".jpg", std::ios::binary)
                    .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
        }
        return p;
    }();
    return protector;
}

// Logs in without the dialog: the walk is what the benchmark times, not the typing.
void LogIn(AccountRecord& account) {
    account.m_szPassword = kPassword;
    account.m_bLoggedIn = 1;
}

// `cp -r` of the folder to `copy`; with `durable` followed by `sync` of every file and folder of
// the copy (each flushed on its own, as the walk flushes its new forms and their folders).
bool CopyFolder(const std::string& folder, const std::string& copy, bool durable = false) {
    if (!durable)
        return bench::RunTool({"cp", "-r", folder, copy});
    return bench::RunTool(
        {"sh", "-c", "cp -r \"$0\" \"$1\" && find \"$1\" -exec sync -- {} +", folder, copy});
}

// Both references, once each, into `plain` and `durable`.
bool TimeReferences(const std::string& folder, std::vector<double>& plain, std::vector<double>& durable) {
    const std::string copy = bench::RunScratch().File("cp-copy");
    for (const bool sync : {false, true}) {
        ::sync();
        const std::vector<double> one = bench::TimeRuns(1, [&] { return CopyFolder(folder, copy, sync); });
        fs::remove_all(copy);
        if (one.empty())
            return false;
        (sync ? durable : plain).push_back(one.front());
    }
    return true;
}

void SetRatios(benchmark::State& state, const std::vector<double>& laps, const std::vector<double>& plain,
               const std::vector<double>& durable) {
    if (laps.empty() || plain.size() != laps.size() || durable.size() != laps.size())
        return;
    state.counters["vs_cp"] = bench::Median(laps) / bench::Median(plain);
    bench::SetComparison(state, "vs_cp_sync", laps, durable);
}

void BM_ProtectorLogout1GiB(benchmark::State& state) {
    Protector& p = TheProtector();
    CProtectorFolder protector(*p.account, p.folder);
    std::vector<double> laps, plain, durable;
    for (auto _ : state) {
        state.PauseTiming();
        // The references copy the folder as the logout finds it: in plaintext.
        TimeReferences(p.folder, plain, durable);
        LogIn(*p.account);
        sync();
        state.ResumeTiming();
        bool locked = false;
        {
            bench::Lap lap(laps);
            locked = protector.Logout(nullptr);
        }
        state.PauseTiming();
        LogIn(*p.account);
        const bool opened = protector.LockProtector(false, nullptr) == CProtectorFolder::LockResult::Done;
        state.ResumeTiming();
        if (!locked || !opened) {
            state.SkipWithError("the walk left files");
            return;
        }
    }
    SetRatios(state, laps, plain, durable);
}
BENCHMARK(BM_ProtectorLogout1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_ProtectorLogin1GiB(benchmark::State& state) {
    Protector& p = TheProtector();
    CProtectorFolder protector(*p.account, p.folder);
    std::vector<double> laps, plain, durable;
    for (auto _ : state) {
        state.PauseTiming();
        LogIn(*p.account);
        const bool locked = protector.Logout(nullptr);
        // The references copy the folder as the login finds it: enciphered.
        TimeReferences(p.folder, plain, durable);
        LogIn(*p.account);
        sync();
        state.ResumeTiming();
        bool opened = false;
        {
            bench::Lap lap(laps);
            opened = protector.LockProtector(false, nullptr) == CProtectorFolder::LockResult::Done;
        }
        if (!locked || !opened) {
            state.SkipWithError("the walk left files");
            return;
        }
    }
    SetRatios(state, laps, plain, durable);
}
BENCHMARK(BM_ProtectorLogin1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    return bench::MainOffscreen(argc, argv);
}
