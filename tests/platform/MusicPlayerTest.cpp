#include "platform/MusicPlayer.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Process.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

using platform::MusicPlayer;

namespace {

void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void PutBE(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A quarter second of a 440 Hz tone, 8 kHz mono 16-bit PCM.
std::string ToneWave() {
    std::string samples;
    const int count = 2000;
    for (int i = 0; i < count; ++i)
        PutLE(samples, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.3456))), 2);
    std::string wav = "RIFF";
    PutLE(wav, 36 + static_cast<uint32_t>(samples.size()), 4);
    wav += "WAVEfmt ";
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2);         // PCM
    PutLE(wav, 1, 2);         // mono
    PutLE(wav, 8000, 4);      // rate
    PutLE(wav, 16000, 4);     // bytes a second
    PutLE(wav, 2, 2);         // block
    PutLE(wav, 16, 2);        // bits
    wav += "data";
    PutLE(wav, static_cast<uint32_t>(samples.size()), 4);
    return wav + samples;
}

// One short note on channel 0, as a type 0 standard MIDI file.
std::string OneNoteMidi() {
    std::string track;
    track += std::string("\x00\x90\x3c\x60", 4);  // note on, middle C
    track += std::string("\x60\x80\x3c\x00", 4);  // after 96 ticks, note off
    track += std::string("\x00\xff\x2f\x00", 4);  // end of track
    std::string mid = "MThd";
    PutBE(mid, 6, 4);
    PutBE(mid, 0, 2);    // format 0
    PutBE(mid, 1, 2);    // one track
    PutBE(mid, 96, 2);   // ticks a quarter note
    mid += "MTrk";
    PutBE(mid, static_cast<uint32_t>(track.size()), 4);
    return mid + track;
}

// Encodes a short tone with GStreamer's tools; false when they or the encoder are missing.
bool EncodeTone(const std::string& path, const std::vector<std::string>& encoder) {
    std::vector<std::string> argv{"gst-launch-1.0", "-q", "audiotestsrc", "num-buffers=5", "!",
                                  "audioconvert", "!"};
    for (const std::string& part : encoder) argv.push_back(part);
    argv.insert(argv.end(), {"!", "filesink", "location=" + path});
    return platform::RunAndWait(argv) == 0;
}

// Whether GStreamer has the named element (the decoder a format needs).
bool HasElement(const std::string& element) {
    return platform::RunAndWait({"gst-inspect-1.0", "--exists", element}) == 0;
}

// Waits until the player has opened the file or given up.
MusicPlayer::State Settle(MusicPlayer& player) {
    (void)QTest::qWaitFor([&] { return player.GetState() != MusicPlayer::State::Loading; },
                          testenv::kEventLimitMs);
    return player.GetState();
}

}  // namespace

TEST(MusicPlayer, PlaysEachMusicFormat) {
    const std::string folder = testenv::MakeTempFolder("music");
    struct Case {
        const char* name;
        const char* decoder;  // the element whose absence alone excuses a failure
    };
    ASSERT_TRUE(testenv::WriteFile(folder + "/tone.wav", ToneWave()));
    ASSERT_TRUE(testenv::WriteFile(folder + "/note.mid", OneNoteMidi()));
    const bool mp3 = EncodeTone(folder + "/tone.mp3", {"lamemp3enc", "!", "id3v2mux"});
    const bool wma = EncodeTone(folder + "/tone.wma", {"avenc_wmav2", "!", "asfmux"});

    MusicPlayer player;
    for (const Case& c : {Case{"tone.wav", "wavparse"}, Case{"note.mid", "fluiddec"},
                          Case{"tone.mp3", "mpg123audiodec"}, Case{"tone.wma", "avdec_wmav2"}}) {
        const std::string name = c.name;
        if ((name == "tone.mp3" && !mp3) || (name == "tone.wma" && !wma)) {
            ADD_FAILURE() << "could not make " << name << " (gst-launch-1.0 and its encoders)";
            continue;
        }
        ASSERT_TRUE(player.Play(folder + "/" + name)) << name;
        const MusicPlayer::State state = Settle(player);
        if (state == MusicPlayer::State::Failed && !HasElement(c.decoder)) {
            std::printf("[ SKIPPED ] %s: no %s decoder installed\n", c.name, c.decoder);
            continue;
        }
        EXPECT_EQ(state, MusicPlayer::State::Playing) << name;
        EXPECT_TRUE(player.IsPlaying()) << name;
    }
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetState(), MusicPlayer::State::Stopped);
}

TEST(MusicPlayer, KeepsPlayingPastTheEndOfTheFile) {
    const std::string path = testenv::MakeTempFolder("loop") + "/short.wav";
    ASSERT_TRUE(testenv::WriteFile(path, ToneWave()));  // a quarter second
    MusicPlayer player;
    ASSERT_TRUE(player.Play(path));
    ASSERT_EQ(Settle(player), MusicPlayer::State::Playing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Rounds() >= 3; }, testenv::kEventLimitMs))
        << "the file ended and started again " << player.Rounds() << " times";
    EXPECT_EQ(player.GetState(), MusicPlayer::State::Playing);
    EXPECT_TRUE(player.IsPlaying());
}

TEST(MusicPlayer, FilesThatCannotPlay) {
    const std::string folder = testenv::MakeTempFolder("bad");
    MusicPlayer player;
    EXPECT_FALSE(player.Play(folder + "/missing.mp3"));
    EXPECT_FALSE(player.Play(folder)) << "a folder is no music file";
    EXPECT_FALSE(player.Play(""));
    EXPECT_FALSE(player.IsPlaying());

    // A file that is there but holds no music starts, then fails and reports it.
    ASSERT_TRUE(testenv::WriteFile(folder + "/noise.mp3", std::string(4096, '\x5a')));
    std::string reported;
    player.SetErrorHandler(
        [&](const std::string& message) { reported = message.empty() ? "?" : message; });
    ASSERT_TRUE(player.Play(folder + "/noise.mp3"));
    EXPECT_EQ(Settle(player), MusicPlayer::State::Failed);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(reported.empty());

    // The same player plays the next good file.
    ASSERT_TRUE(testenv::WriteFile(folder + "/good.wav", ToneWave()));
    ASSERT_TRUE(player.Play(folder + "/good.wav"));
    EXPECT_EQ(Settle(player), MusicPlayer::State::Playing);
}
