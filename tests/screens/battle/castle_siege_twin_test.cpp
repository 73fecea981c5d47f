// The castle scenes without a window: the driver's saves of the castle battles (the siege of the
// player's city at frame 1858, and his own march on city 3 at frame 660; made by
// tests/battle/gl/make_castle_save.cmake, as the scenes on SDL's offscreen driver load them),
// loaded from the start menu's load window on the headless back end, whose device records every
// call that changes its state or draws. The battle resumes on its castle stage, the player starts
// its clock, and after a fixed run of frames the run gives its digests: the battle records, the
// whole game and the device's record of the frames drawn while the clock ran. Each case plays the
// game twice, each play in a process of its own as a player starts the game for it, and the two
// plays give the same digests; and twice in one process, as a player goes back to the title and
// loads the save again, where nothing the first play left (the engine's generators of the
// effects and the gusts, the trees' sway) may reach the second.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "battle/war_mode.h"
#include "engine/device/graphics_device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/screens/battle/castle_save_slot.h"
#include "tests/screens/battle/headless_hand.h"
#include "tests/support/frame_clock_scope.h"
#include "tools/driver/battle_digests.h"

namespace zorel::test::castle_siege_twin {
namespace {

namespace hl = platform::gfx::headless;

// The slot the driver's castle runs saved the battle to ("slot 4" to the player).
constexpr int kTwinSlot = 3;
// Frames of running battle clock before the digests, and the most frames a play may take.
constexpr int kTwinBattleFrames = 240;
constexpr int kTwinFrameLimit = 6000;
constexpr int kTwinClickInterval = 120;
constexpr int kTwinSettleFrames = 6;

struct TwinDigests {
    int stageIndex = -1;
    std::uint64_t records = 0;
    std::uint64_t game = 0;
    std::uint64_t calls = 0;
    std::size_t callCount = 0;
    bool operator==(const TwinDigests&) const = default;
};

enum class TwinPhase { ToBattle, Running, Done };

struct TwinPlay {
    TwinPhase phase = TwinPhase::ToBattle;
    int frames = 0;
    int clickFrame = -kTwinClickInterval;
    int runFrames = 0;
    std::string failure;
    TwinDigests digests;
};
TwinPlay g_play;

void TwinFail(const std::string& why) {
    g_play.failure = why;
    g_play.phase = TwinPhase::Done;
    RequestQuit();
}

platform::gfx::Device* TwinDevice() {
    const vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    return device != nullptr ? device->GetPlatformDevice() : nullptr;
}

// FNV-1a over the device's record, without the objects (their addresses differ from play to play).
std::uint64_t TwinCallsDigest(const std::vector<hl::CallRecord>& calls) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(calls.size() * 26);
    for (const hl::CallRecord& c : calls) {
        bytes.push_back(static_cast<std::uint8_t>(c.kind));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::int32_t>(c.result) & 0xFF));
        for (const std::uint32_t a : c.args)
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(a >> shift));
    }
    return BattleDigest(bytes.data(), bytes.size());
}

// Every frame: the slot's line clicked once it stands still (again a while later if the window
// stays); once the battle runs, the clock started and the device's record begun; after the run,
// the digests.
void TwinEveryFrame() {
    if (++g_play.frames > kTwinFrameLimit && g_play.phase != TwinPhase::Done) return TwinFail("the play did not come to its end");
    const CWarMode* mode = GetWarMode();
    switch (g_play.phase) {
    case TwinPhase::ToBattle: {
        if (mode != nullptr && mode->state == kWarStateRun) {
            g_play.digests.stageIndex = mode->stageIndex;
            ClockPauseFlag = 0;
            platform::gfx::Device* device = TwinDevice();
            if (device == nullptr) return TwinFail("no headless device");
            hl::ClearCalls(device);
            hl::SetCallLogEnabled(device, true);
            g_play.phase = TwinPhase::Running;
            return;
        }
        const CSaveLoadSelectButton* line = FindSaveSlotLine(kTwinSlot);
        if (line == nullptr || GetWindowLayers().IsAnyControlBusy() || g_play.frames - g_play.clickFrame < kTwinClickInterval) return;
        const SViewRect r = line->GetAbsoluteRect();
        const SBattleHandPort port = CHeadlessHand::Get().Port();
        port.queue({SHandMove::Kind::Move, r.x + r.width / 2, r.y + r.height / 2});
        for (int i = 0; i < kTwinSettleFrames; ++i) port.queue({});
        QueueHandClick(port, r.x + r.width / 2, r.y + r.height / 2, 0);
        g_play.clickFrame = g_play.frames;
        return;
    }
    case TwinPhase::Running: {
        if (mode == nullptr || mode->state != kWarStateRun) return TwinFail("the battle ended before its run of frames");
        if (++g_play.runFrames < kTwinBattleFrames) return;
        platform::gfx::Device* device = TwinDevice();
        const std::vector<hl::CallRecord> calls = hl::Calls(device);
        hl::SetCallLogEnabled(device, false);
        g_play.digests.callCount = calls.size();
        g_play.digests.calls = TwinCallsDigest(calls);
        g_play.digests.records = DigestBattleRecords();
        g_play.digests.game = DigestGame();
        g_play.phase = TwinPhase::Done;
        RequestQuit();
        return;
    }
    case TwinPhase::Done: return;
    }
}

// The fixture's save home of the battle (ctest's, made by make_castle_save.cmake).
struct TwinSave {
    const char* name;
    const char* environment;
    int stage;
};

// A case's name where the test lists it.
void PrintTo(const TwinSave& save, std::ostream* out) { *out << save.name; }

// The driver's save, copied into the play's own save folder so that the start menu offers it.
bool TwinCopySave(const TwinSave& save, std::string* failure) {
    const char* from = std::getenv(save.environment);
    if (from == nullptr) {
        *failure = std::string("no ") + save.environment + " (ctest's save of the castle battle) given";
        return false;
    }
    return CopyDriverSave(from, kTwinSlot, failure);
}

// One play of the save from the start menu to the digests.
TwinPlay PlayOnce(const TwinSave& save, int play) {
    g_play = TwinPlay{};
    NewGameStartOptions options;
    options.home = std::string("castle_siege_twin_") + save.name + "_" + std::to_string(play);
    CHeadlessGameRun run;
    if (!run.Start(options)) {
        g_play.failure = "the headless platform did not start";
        return g_play;
    }
    if (!TwinCopySave(save, &g_play.failure)) {
        run.Stop();
        return g_play;
    }
    {
        // The frames pace themselves on the counter: what the device draws of a frame does not
        // hang on how long the machine took over the last.
        ScopedFrameClock clock;
        CHeadlessGameRun::Play(&TwinEveryFrame, kStartChoiceLoad);
    }
    run.Stop();
    return g_play;
}

// One play in a process of its own, as a player starts the game anew for it: nothing a play
// before it left behind in the process (the generators of the grass, the gusts and the effects,
// the engine's caches) reaches it. The digests and any failure come back through a pipe.
TwinPlay PlayInOwnProcess(const TwinSave& save, int play) {
    TwinPlay result;
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        result.failure = "no pipe for the play";
        return result;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const TwinPlay played = PlayOnce(save, play);
        std::string message(reinterpret_cast<const char*>(&played.digests), sizeof played.digests);
        message += played.failure;
        const char* at = message.data();
        std::size_t left = message.size();
        while (left > 0) {
            const ssize_t n = ::write(ends[1], at, left);
            if (n <= 0) break;
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        ::close(ends[1]);
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t n = 0; child > 0 && (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        message.size() < sizeof result.digests) {
        result.failure = "the play's process did not end with its digests";
        return result;
    }
    std::memcpy(&result.digests, message.data(), sizeof result.digests);
    result.failure = message.substr(sizeof result.digests);
    return result;
}

void PrintDigests(const TwinSave& save, const TwinPlay& first, const TwinPlay& second) {
    for (const TwinPlay* p : {&first, &second}) {
        std::printf("%s: stage %d, digest of the battle records %016llx, of the game %016llx, of the device's %zu calls %016llx\n", save.name,
                    p->digests.stageIndex, static_cast<unsigned long long>(p->digests.records), static_cast<unsigned long long>(p->digests.game),
                    p->digests.callCount, static_cast<unsigned long long>(p->digests.calls));
    }
}

class CastleSiegeTwinTest : public ::testing::TestWithParam<TwinSave> {};

// Two plays each in a process of its own, as a player starts the game anew for each; and two in
// this process, as a player goes back to the title and loads the save again.
TEST_P(CastleSiegeTwinTest, TwoPlaysOfTheLoadedBattleGiveTheSameDigests) {
    const TwinSave& save = GetParam();
    struct Way {
        const char* name;
        TwinPlay (*play)(const TwinSave&, int);
    };
    for (const Way& way : {Way{"each in a process of its own", &PlayInOwnProcess}, Way{"both in one process", &PlayOnce}}) {
        SCOPED_TRACE(way.name);
        const TwinPlay first = way.play(save, 1);
        ASSERT_TRUE(first.failure.empty()) << first.failure;
        const TwinPlay second = way.play(save, 2);
        ASSERT_TRUE(second.failure.empty()) << second.failure;
        PrintDigests(save, first, second);
        EXPECT_EQ(first.digests.stageIndex, save.stage) << "the battle resumes on its castle stage";
        EXPECT_NE(first.digests.records, 0u);
        EXPECT_NE(first.digests.game, 0u);
        EXPECT_GT(first.digests.callCount, 0u) << "the frames drew nothing";
        EXPECT_EQ(first.digests, second.digests) << "two plays of one save ended in two battles";
    }
}

INSTANTIATE_TEST_SUITE_P(CastleAndMarch, CastleSiegeTwinTest,
                         ::testing::Values(TwinSave{"castle", "ZOREL_CASTLE_SAVE_HOME", 0}, TwinSave{"march", "ZOREL_MARCH_SAVE_HOME", 3}),
                         [](const ::testing::TestParamInfo<TwinSave>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorel::test::castle_siege_twin
