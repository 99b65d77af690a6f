// Encrypting a 1 GiB file into an .ejp file and decrypting it again, on disk in the temp folder
// (TMPDIR, else /tmp). The registry used is a throw-away store beside the files.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "platform/Paths.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"

namespace {

namespace fs = std::filesystem;

// 2^30 bytes, which the constructor writes as exactly 1024 blocks of 1 MiB.
constexpr uint64_t kFileSize = uint64_t{1} << 30;

class BenchFiles {
public:
    BenchFiles() {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp.
        folder_ = platform::MakeUniqueTempFolder(tmp && *tmp ? tmp : "/tmp", "ejp-bench-").value();
        registry_ = std::make_unique<platform::Registry>(folder_ + "/registry.db");
        // The account is built from the registry, so the registry must exist first.
        account_ = std::make_unique<AccountRecord>(*registry_);
        account_->m_OptionBlock.userName = "bench";
        account_->m_szPassword = "benchmark password";

        std::ofstream out(Plain(), std::ios::binary);
        std::vector<char> block(1 << 20);
        uint32_t x = 1;
        // A linear congruential step keeps the top byte of each value. The seed is fixed, so every
        // run writes the same bytes; the first is (1 × 1664525 + 1013904223) >> 24 = 60.
        for (char& c : block) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
        for (uint64_t written = 0; written < kFileSize; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ~BenchFiles() {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing if removal fails.
        fs::remove_all(folder_, ec);
    }

    std::string Plain() const { return folder_ + "/photo.jpg"; }
    std::string Protected() const { return folder_ + "/photo.jpg.ejp"; }
    std::string Restored() const { return folder_ + "/restored.jpg"; }
    const AccountRecord& Account() const { return *account_; }

private:
    std::string folder_;
    std::unique_ptr<platform::Registry> registry_;
    // Declared after registry_, so it is destroyed before the registry it was made from.
    std::unique_ptr<AccountRecord> account_;
};

// A function-local static: the 1 GiB file is written once, on first use, outside any timed loop,
// and both benchmarks share it.
BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

void BM_EncryptEjp1GiB(benchmark::State& state) {
    BenchFiles& files = Files();
    for (auto _ : state) {
        if (EncryptToFile(files.Account(), files.Plain(), files.Protected()) != kEjpDone)
            state.SkipWithError("encryption failed");
    }
    // With three iterations this reports 3 × 2^30 = 3,221,225,472 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_DecryptEjp1GiB(benchmark::State& state) {
    BenchFiles& files = Files();
    // When the decrypt benchmark runs alone, the .ejp file is made here, before timing starts.
    if (!fs::exists(files.Protected()))
        EncryptToFile(files.Account(), files.Plain(), files.Protected());
    for (auto _ : state) {
        if (!DecryptToFile(files.Account(), files.Protected(), files.Restored()))
            state.SkipWithError("decryption failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

}  // namespace

// Real time, since the work is mostly disk input and output.
BENCHMARK(BM_EncryptEjp1GiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecryptEjp1GiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
