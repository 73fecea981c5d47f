// Film files: a film written by the film writer plays through the decoding player to its end,
// its pictures reaching the renderer at their size and colours; voice tracks open; bad files and
// refused formats fail the opening.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/clock.h"
#include "platform/film_file.h"
#include "tests/platform/audio_test_support.h"
#include "tests/support/manual_clock.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/test_env.h"

namespace {

// Keeps the first and last picture's centre colour and counts pictures (called on the player's
// thread).
class RecordingRenderer final : public platform::FilmRenderer {
public:
    // A renderer set to refuse fails even a null format, because refuse is tested first. Otherwise
    // null gives NullPointer and any format is accepted.
    platform::FilmResult CheckFormat(const platform::FilmVideoFormat* format) override {
        return refuse ? platform::FilmResult::Fail : format != nullptr ? platform::FilmResult::Ok
                                                                       : platform::FilmResult::NullPointer;
    }
    // Keeps its own copy, whose height and pitch RenderPicture needs to find its sample, so the
    // format must be set before the first picture arrives.
    platform::FilmResult SetFormat(const platform::FilmVideoFormat& f) override {
        format = f;
        return platform::FilmResult::Ok;
    }
    platform::FilmResult RenderPicture(const std::uint8_t* rows) override {
        // The sample is the pixel at a quarter of the height, 20 pixels in. For a 96 by 64 picture
        // with a pitch of 288 that is row 16, byte 16 * 288 + 60 = 4668.
        const std::uint8_t* centre = rows + static_cast<std::ptrdiff_t>(format.height / 4) * format.pitch + 3 * 20;
        // The lock covers the colour bytes, which the test thread reads under the same mutex. The
        // count is atomic, so it can be read without the lock.
        std::lock_guard<std::mutex> lock(mutex);
        last.assign(centre, centre + 3);
        ++pictures;
        return platform::FilmResult::Ok;
    }
    // Has to be set before Open for the refusal to reach the player.
    bool refuse = false;
    platform::FilmVideoFormat format;
    std::mutex mutex;
    std::vector<std::uint8_t> last;
    std::atomic<int> pictures{0};
};

// Ignores its first and last arguments, so each picture gets the same colour and it does not
// matter which pixel or picture is sampled. The size is fixed at 96 by 64, so a film painted with
// it must be specified at that size. Rows are stepped by pitch, which leaves any padding
// untouched.
void PaintBlue(std::int32_t, std::uint8_t* bgr, std::int32_t pitch, void*) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            std::uint8_t* p = bgr + static_cast<std::ptrdiff_t>(y) * pitch + x * 3;
            p[0] = 200;  // blue
            p[1] = 90;
            p[2] = 30;
        }
    }
}

TEST(FilmFile, AWrittenFilmPlaysToItsEndThroughTheDecodingPlayer) {
    const std::string path = zorel::test::TestPath("film.wmv");
    platform::FilmFileSpec params;
    params.width = 96;
    params.height = 64;
    params.frames = 9;
    params.framesPerSecond = 30;
    std::string error;
    ASSERT_TRUE(platform::WriteFilmFile(path, params, &PaintBlue, nullptr, &error)) << error;

    RecordingRenderer renderer;
    auto player = platform::CreateDecodingFilmPlayer();
    ASSERT_TRUE(player->Open(path.c_str(), &renderer));
    EXPECT_EQ(renderer.format.width, 96);
    EXPECT_EQ(renderer.format.height, 64);
    // Three bytes for each of 96 pixels, with no padding at the row's end.
    EXPECT_EQ(renderer.format.pitch, 288);
    std::int32_t w = 0;
    std::int32_t h = 0;
    player->VideoSize(&w, &h);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 64);
    // The film plays on the platform's clock: the test lets it run 5 ms at a look until the film
    // reaches its end, however long a loaded machine takes to decode it.
    zorel::test::SteppedClock clock;
    // Installed before Run, so the film's timing is on the stepped clock from its start.
    zorel::test::ScopedClockSource stepped(&clock);
    ASSERT_TRUE(player->Run());
    EXPECT_EQ(player->State(), platform::FilmState::Running);
    while (!player->TakeCompletion()) platform::SleepMs(5);
    // The loop's last call already took the completion, so asking again must give false.
    EXPECT_FALSE(player->TakeCompletion()) << "the end is reported once";
    EXPECT_EQ(player->State(), platform::FilmState::Stopped);
    // An exact count: a picture dropped or shown twice would fail here.
    EXPECT_EQ(renderer.pictures.load(), 9);
    std::int64_t position = 0;
    ASSERT_TRUE(player->Position(&position));
    // Positions count 10,000,000 to the second. The ninth picture has index 8, so it starts at 8 /
    // 30 s, about 2,666,667, and the tolerance of 100,000 is 10 ms, less than a third of a
    // picture's length.
    EXPECT_NEAR(static_cast<double>(position), 8.0 / 30.0 * 1e7, 1e5) << "the last picture's time";
    std::lock_guard<std::mutex> lock(renderer.mutex);
    // Asserted rather than expected, since the lines below index the three bytes.
    ASSERT_EQ(renderer.last.size(), 3u);
    EXPECT_NEAR(renderer.last[0], 200, 12);
    EXPECT_NEAR(renderer.last[1], 90, 12);
    EXPECT_NEAR(renderer.last[2], 30, 12);
}

TEST(FilmFile, VoiceTracksOpenAndBadFilesOrRefusedFormatsDoNot) {
    const std::string voice = zorel::test::TestPath("voice.wma");
    std::string error;
    ASSERT_TRUE(platform::WriteVoiceFile(voice, 0.5, 550.0, &error)) << error;
    auto player = platform::CreateDecodingFilmPlayer();
    EXPECT_TRUE(player->OpenVoice(voice.c_str()));
    EXPECT_FALSE(player->OpenVoice(zorel::test::TestPath("none.wma").c_str()));

    RecordingRenderer renderer;
    const std::string junk = zorel::test::TestPath("junk.wmv");
    // 17 is the text's length without its closing null.
    ASSERT_TRUE(platform::WriteFileAtomically(junk, "not a film at all", 17));
    EXPECT_FALSE(player->Open(junk.c_str(), &renderer));
    EXPECT_FALSE(player->Open(voice.c_str(), &renderer)) << "a voice track has no pictures";
    // The voice track opened earlier does not count: with no film opened, Run fails.
    EXPECT_FALSE(player->Run()) << "nothing opened";

    const std::string film = zorel::test::TestPath("film2.wmv");
    platform::FilmFileSpec params;
    params.width = 96;
    params.height = 64;
    params.frames = 2;
    params.toneHz = 0.0;
    ASSERT_TRUE(platform::WriteFilmFile(film, params, &PaintBlue, nullptr, &error)) << error;
    // The film itself is well formed and its pictures match PaintBlue's size, so the refusal from
    // CheckFormat is what the opening fails on.
    renderer.refuse = true;
    EXPECT_FALSE(player->Open(film.c_str(), &renderer));
}

// Root mean square of the samples: 0.5 and -0.5 give sqrt(0.5 / 2) = 0.5, so the sign does not
// cancel out. No samples count as silence, which also avoids a division by zero.
float Loudness(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float v : samples) sum += static_cast<double>(v) * v;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

TEST(FilmFile, TheFilmsToneAndItsVoiceTrackPlayOnTheFilmEngineAtTheFilmVolume) {
    const std::string path = zorel::test::TestPath("tone.wmv");
    const std::string voice = zorel::test::TestPath("tone.wma");
    platform::FilmFileSpec params;
    params.width = 96;
    params.height = 64;
    params.frames = 30;
    std::string error;
    ASSERT_TRUE(platform::WriteFilmFile(path, params, &PaintBlue, nullptr, &error)) << error;
    ASSERT_TRUE(platform::WriteVoiceFile(voice, 1.0, 550.0, &error)) << error;

    audiotest::Engine engine;
    // Set before the player is created and cleared only after the inner block has destroyed it, so
    // the engine is in place for the player's whole life.
    platform::SetFilmAudioEngine(engine.engine);
    {
        RecordingRenderer renderer;
        auto player = platform::CreateDecodingFilmPlayer();
        EXPECT_TRUE(player->HasSoundOutput());
        ASSERT_TRUE(player->Open(path.c_str(), &renderer));
        ASSERT_TRUE(player->OpenVoice(voice.c_str()));
        player->SetVolume(0);
        ASSERT_TRUE(player->Run());
        EXPECT_GT(Loudness(engine.Run(10)), 0.1f) << "tone and voice at full volume";
        player->SetVolume(-3000);
        const float quieter = Loudness(engine.Run(10));
        EXPECT_GT(quieter, 0.005f);
        // The same 0.1 that the full volume had to exceed, so the two readings cannot overlap. The
        // lower bound of 0.005 shows that the sound is reduced and not cut off.
        EXPECT_LT(quieter, 0.1f);
        player->SetVolume(-10000);
        EXPECT_LT(Loudness(engine.Run(10)), 1e-4f) << "silent at the lowest level";
        player->Stop();
    }
    platform::SetFilmAudioEngine(nullptr);
}

}  // namespace
