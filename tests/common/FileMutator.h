#pragma once
// Seeded damage to valid files, for the fuzz-style tests of every reader of outside files: what
// a broken disk, a cut download or a hostile sender hands the programs. The same seed gives the
// same files, so a case that fails is found again by running the test again.
//
// MNEMORA_FUZZ_SCALE=<n> runs n times the rounds each test asks for (a deeper local search; the
// suite itself runs a few thousand cases per reader so the sanitizer pass stays short).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace testenv {

class FileMutator {
public:
    explicit FileMutator(uint64_t seed) : m_random(seed) {}

    // A damaged copy of `valid`: one to three changes of the kinds damaged files show.
    std::string Mutate(const std::string& valid) {
        std::string bytes = valid;
        m_description.clear();
        const int changes = 1 + int(Pick(3));
        for (int i = 0; i < changes; ++i) Once(bytes);
        return bytes;
    }

    // What the last Mutate did, for the failure message.
    const std::string& Description() const { return m_description; }

private:
    size_t Pick(size_t n) { return n == 0 ? 0 : size_t(m_random() % n); }

    void Note(const char* what, size_t at) {
        m_description += std::string(what) + "@" + std::to_string(at) + " ";
    }

    // A length or count field set to `value`, 2 or 4 bytes, in either byte order.
    void PutField(std::string& bytes, size_t at, uint32_t value) {
        const size_t width = Pick(2) ? 4 : 2;
        const bool bigEndian = Pick(2) != 0;
        for (size_t i = 0; i < width && at + i < bytes.size(); ++i) {
            const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
            bytes[at + i] = char((value >> shift) & 0xFF);
        }
    }

    void Once(std::string& bytes) {
        if (bytes.empty())
            return;
        const size_t at = Pick(bytes.size());
        switch (Pick(8)) {
            case 0:
                Note("cut", at);
                bytes.resize(at);
                break;
            case 1:
                for (size_t n = 1 + Pick(4), i = 0; i < n; ++i) {
                    const size_t bit = Pick(bytes.size() * 8);
                    bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
                    Note("bit", bit / 8);
                }
                break;
            case 2:
                Note("zero", at);
                PutField(bytes, at, 0);
                break;
            case 3: {
                static constexpr uint32_t kHuge[] = {0xFFFF, 0xFFFFFFFF, 0x7FFF, 0x7FFFFFFF,
                                                     0x10000};
                Note("huge", at);
                PutField(bytes, at, kHuge[Pick(std::size(kHuge))]);
                break;
            }
            case 4: {
                static constexpr uint32_t kNegative[] = {0x8000, 0x80000000, 0xFFFFFFFE, 0xFFFE};
                Note("negative", at);
                PutField(bytes, at, kNegative[Pick(std::size(kNegative))]);
                break;
            }
            case 5:
                Note("byte", at);
                bytes[at] = char(m_random());
                break;
            case 6: {
                const size_t length = 1 + Pick(std::min<size_t>(64, bytes.size() - at));
                Note("drop", at);
                bytes.erase(at, length);
                break;
            }
            default: {
                const size_t from = Pick(bytes.size());
                const size_t length = 1 + Pick(std::min<size_t>(64, bytes.size() - from));
                Note("repeat", at);
                bytes.insert(at, bytes.substr(from, length));
                break;
            }
        }
    }

    std::mt19937_64 m_random;
    std::string m_description;
};

namespace fuzzdetail {

// The case running now, printed when a sanitizer ends the process in the middle of it.
inline std::string& CurrentCase() {
    static std::string text;
    return text;
}

inline void PrintCurrentCase() {
    std::fprintf(stderr, "\nfuzz case running: %s\n", CurrentCase().c_str());
}

inline int Scale() {
    const char* text = std::getenv("MNEMORA_FUZZ_SCALE");
    const int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

}  // namespace fuzzdetail

// Reads `rounds` damaged copies of each valid file with `read` (which must answer, never crash
// or hang: what it answers is for the test to check inside `read`). A read that takes longer
// than `limit` fails the test; one that takes ten times as long ends the process with the case
// named, so a hang shows which file caused it.
inline void FuzzReader(const std::string& reader, const std::vector<std::string>& valid, int rounds,
                       const std::function<void(const std::string& bytes)>& read,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(fuzzdetail::PrintCurrentCase);
#endif
    std::mutex lock;
    std::condition_variable wake;
    bool finished = false;
    std::atomic<int64_t> startedAt{-1};  // steady-clock milliseconds of the running read
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        while (!wake.wait_for(guard, std::chrono::milliseconds(200), [&] { return finished; })) {
            const int64_t started = startedAt.load();
            if (started >= 0 && now() - started > 10 * limit.count()) {
                std::fprintf(stderr, "\nfuzz case hangs: %s\n", fuzzdetail::CurrentCase().c_str());
                std::abort();
            }
        }
    });

    std::hash<std::string> hash;
    FileMutator mutator(hash(reader));
    const int total = rounds * fuzzdetail::Scale();
    for (size_t file = 0; file < valid.size(); ++file) {
        for (int round = 0; round < total; ++round) {
            const std::string bytes = mutator.Mutate(valid[file]);
            {
                std::lock_guard guard(lock);
                fuzzdetail::CurrentCase() = reader + " file " + std::to_string(file) + " round " +
                                            std::to_string(round) + ": " + mutator.Description();
            }
            const int64_t started = now();
            startedAt = started;
            read(bytes);
            startedAt = -1;
            const int64_t took = now() - started;
            EXPECT_LT(took, limit.count()) << fuzzdetail::CurrentCase();
            if (took >= limit.count() || testing::Test::HasFatalFailure())
                break;
        }
    }
    {
        std::lock_guard guard(lock);
        finished = true;
    }
    wake.notify_all();
    watchdog.join();
}

}  // namespace testenv
