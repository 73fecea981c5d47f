// The match music by the opponent: the ten officers with a slot of their own, and the two
// general slots chosen by the opponent's record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "events/match/match_music.h"
#include "sound/sound_entry.h"
#include "tests/events/match_world.h"

namespace {

using W = zorel::test::World;

// Checks the choice of slot through GetMatchMusicSlot alone, then the playback through
// PlayMatchBgm, whose effect is read back as lines of the sound log. Officer kXun stands in for
// the officers without a slot of their own, so the tests write that record in the fixture's world
// before each question.
class MatchMusicTest : public zorel::test::MatchWorldTest {};

TEST_F(MatchMusicTest, TenOfficersHaveTheirOwnSlotAndTheOthersOneOfTwoByTheirRecord) {
    struct Own {
        int officer;
        int slot;
    };
    for (const Own c : {Own{333, 54}, Own{610, 55}, Own{356, 56}, Own{355, 56}, Own{359, 56}, Own{283, 57},
                        Own{380, 58}, Own{94, 59}, Own{241, 60}, Own{635, 61}})
        EXPECT_EQ(GetMatchMusicSlot(c.officer), c.slot) << "officer " << c.officer;
    struct General {
        int byte;
        int slot;
    };
    CBushou& xun = world.Officer(W::kXun);
    // Only a byte of exactly 1 gives 62. The values 2 and 255 are here because a plain test for
    // nonzero would wrongly send them to 62 as well.
    for (const General c : {General{1, 62}, General{0, 63}, General{255, 63}, General{2, 63}}) {
        xun.sex = static_cast<std::uint8_t>(c.byte);
        EXPECT_EQ(GetMatchMusicSlot(W::kXun), c.slot) << "byte " << c.byte;
    }
    EXPECT_EQ(GetMatchMusicSlot(1299), 63) << "an officer without a record";
    EXPECT_EQ(GetMatchMusicSlot(-1), 63);
}

TEST_F(MatchMusicTest, TheSlotPlaysItsOwnTrackWhenTheSettingsGiveNone) {
    world.Officer(W::kXun).sex = 1;
    StartSoundLog();
    PlayMatchBgm(W::kXun);
    PlayMatchBgm(283);
    // The log is taken before logging stops, and its order shows that each call played one track.
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    EXPECT_EQ(log, (std::vector<std::string>{"Bgm 62", "Bgm 57"}));
}

}  // namespace
