// Throughput of the digest and the stream cipher over 256 MiB in memory; scripts/bench.sh
// prints OpenSSL's figures for the same algorithms beside them.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <cstdint>
#include <vector>

#include "core/account/Md5.h"
#include "core/account/Rc4.h"

namespace {

// 256 MiB, that is 256 << 20 = 268,435,456 bytes, shared by both benchmarks.
constexpr size_t kBufferSize = size_t{256} << 20;

std::vector<uint8_t>& Buffer() {
    // Filled once, on the first call, by a linear congruential generator that keeps the top byte
    // of each step; as a static it is built before either timing loop reads it and is reused by
    // both.
    static std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> bytes(kBufferSize);
        uint32_t x = 0x12345678;
        for (auto& b : bytes) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(x >> 24);
        }
        return bytes;
    }();
    return buffer;
}

void BM_Md5(benchmark::State& state) {
    auto& buffer = Buffer();
    uint8_t digest[Md5::kDigestSize];
    for (auto _ : state) {
        Md5Digest(buffer.data(), buffer.size(), digest);
        // Marks the digest as used, so the hashing is not optimized away.
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

void BM_Rc4(benchmark::State& state) {
    auto& buffer = Buffer();
    const Rc4Key key = Rc4KeyFromText("throughput key");
    Rc4State rc4;
    // The key schedule runs once, outside the timing, and the same rc4 state is handed to every
    // pass.
    Rc4Init(key.data(), key.size(), rc4);
    for (auto _ : state) {
        Rc4Crypt(buffer.data(), buffer.size(), rc4);
        // Makes the compiler treat memory as read and written, so the pass over the buffer is
        // kept.
        benchmark::ClobberMemory();
    }
    // Bytes processed equals iterations × 256 MiB, from which the library reports throughput per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

}  // namespace

BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Rc4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
