// Locking and opening a Photo Protector folder of 1 GiB (256 photos of 4 MiB in four albums):
// the logout that enciphers every photo into its .ejp file under the "Processing!" window, and
// the login's walk that deciphers them again, each against copies of the same folder as it
// stands before the walk, run in the same repetition: `cp -r` followed by a flush of each copied
// file and folder ("vs_cp_flush", goal <= 1.5; the walk puts every new form on the disk before it
// removes the old one, and like the walk this flushes only what it wrote), `cp -r && sync`
// ("vs_cp_sync", goal <= 1; `sync` writes back the whole machine, so it also times what other
// programs left unwritten) and plain `cp -r` ("vs_cp", shown beside them). The folder is made
// before any timing; the walk that brings it back for the next run is not timed, nor is removing
// the references' copies, and every side starts with the disk written back. Seven runs each, so
// that the medians hold on a busy machine.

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

// How a reference copies the folder.
enum class Copy { Plain, FlushPerFile, SyncAfter };
constexpr Copy kCopies[] = {Copy::Plain, Copy::FlushPerFile, Copy::SyncAfter};

// `cp -r` of the folder to `copy`, then a flush of every file and folder of the copy (each on
// its own, as the walk flushes its new forms and their folders), or `sync`.
bool CopyFolder(const std::string& folder, const std::string& copy, Copy how) {
    switch (how) {
        case Copy::Plain:
            return bench::RunTool({"cp", "-r", folder, copy});
        case Copy::FlushPerFile:
            return bench::CopyFlushingEachFile(folder, copy);
        case Copy::SyncAfter:
            return bench::RunTool({"sh", "-c", "cp -r \"$0\" \"$1\" && sync", folder, copy});
    }
    return false;
}

// Seconds of each reference's runs.
struct References {
    std::vector<double> plain, flushed, synced;
    std::vector<double>& Of(Copy how) {
        return how == Copy::Plain ? plain : how == Copy::FlushPerFile ? flushed : synced;
    }
};

// Each reference once.
bool TimeReferences(const std::string& folder, References& references) {
    const std::string copy = bench::RunScratch().File("cp-copy");
    for (const Copy how : kCopies) {
        ::sync();
        const std::vector<double> one = bench::TimeRuns(1, [&] { return CopyFolder(folder, copy, how); });
        fs::remove_all(copy);
        if (one.empty())
            return false;
        references.Of(how).push_back(one.front());
    }
    return true;
}

void SetRatios(benchmark::State& state, const std::vector<double>& laps, const References& references) {
    for (const auto* one : {&references.plain, &references.flushed, &references.synced})
        if (laps.empty() || one->size() != laps.size())
            return;
    state.counters["vs_cp"] = bench::Median(laps) / bench::Median(references.plain);
    state.counters["vs_cp_sync"] = bench::Median(laps) / bench::Median(references.synced);
    state.counters["cp_sync_ms"] = bench::Median(references.synced) * 1e3;
    bench::SetComparison(state, "vs_cp_flush", laps, references.flushed);
}

void BM_ProtectorLogout1GiB(benchmark::State& state) {
    Protector& p = TheProtector();
    CProtectorFolder protector(*p.account, p.folder);
    std::vector<double> laps;
    References references;
    for (auto _ : state) {
        state.PauseTiming();
        // The references copy the folder as the logout finds it: in plaintext.
        TimeReferences(p.folder, references);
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
    SetRatios(state, laps, references);
}
BENCHMARK(BM_ProtectorLogout1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_ProtectorLogin1GiB(benchmark::State& state) {
    Protector& p = TheProtector();
    CProtectorFolder protector(*p.account, p.folder);
    std::vector<double> laps;
    References references;
    for (auto _ : state) {
        state.PauseTiming();
        LogIn(*p.account);
        const bool locked = protector.Logout(nullptr);
        // The references copy the folder as the login finds it: enciphered.
        TimeReferences(p.folder, references);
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
    SetRatios(state, laps, references);
}
BENCHMARK(BM_ProtectorLogin1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    return bench::MainOffscreen(argc, argv);
}
