// A story event's sounds over the headless device: held effects take the event's slots from the
// last down, a seventh finds none, the slots empty when stopped or when the event ends, and
// nothing plays with the manager off or (but effect 0) while the game quits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_services.h"
#include "events/story/event_manager.h"
#include "events/story/event_sound.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

class EventSoundTest : public GameSoundFixture {
protected:
    void Boot() {
        Start(SoundEffectPackOf({0, 1, 9}));
        ASSERT_TRUE(InitSoundManagers());
        ASSERT_TRUE(LoadSoundData());
        ASSERT_NE(GetActiveSeManager(), nullptr);
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        frame_services::ClearQuitRequest();
        ShutdownSoundManagers();
        GameSoundFixture::TearDown();
    }
    EventContext context_{};
};

TEST_F(EventSoundTest, HeldSoundsFillTheSlotsFromTheLastAndEndWithTheEvent) {
    Boot();
    const int held[] = {139, 140, 141, 142, 143, 146};
    for (const int id : held) PlayEventSound(context_, id);
    for (int slot = 0; slot < EventContext::kSceneSounds; ++slot) EXPECT_NE(context_.sceneSounds[static_cast<std::size_t>(slot)], 0u) << slot;
    (void)TakeSoundLog();
    PlayEventSound(context_, 139);  // no slot left
    EXPECT_TRUE(TakeSoundLog().empty());
    StopEventSound(context_, 5);
    EXPECT_EQ(context_.sceneSounds[5], 0u);
    PlayEventSound(context_, 1166);
    EXPECT_NE(context_.sceneSounds[5], 0u) << "the emptied slot is found again";
    FinishEventContext(context_);
    for (const std::uint32_t h : context_.sceneSounds) EXPECT_EQ(h, 0u);
    StopEventSound(context_, 6);  // out of range: nothing
}

// Each held sound takes the last empty slot: the first slot 5, the next 4, and once 5 and 3 are
// emptied again the next goes to 5, then 3.
TEST_F(EventSoundTest, AHeldSoundTakesTheHighestEmptySlot) {
    Boot();
    const auto taken = [this] {
        std::vector<int> slots;
        for (int slot = 0; slot < EventContext::kSceneSounds; ++slot)
            if (context_.sceneSounds[static_cast<std::size_t>(slot)] != 0) slots.push_back(slot);
        return slots;
    };
    PlayEventSound(context_, 139);
    EXPECT_EQ(taken(), (std::vector<int>{5}));
    PlayEventSound(context_, 140);
    EXPECT_EQ(taken(), (std::vector<int>{4, 5}));
    for (const int id : {141, 142, 143}) PlayEventSound(context_, id);
    EXPECT_EQ(taken(), (std::vector<int>{1, 2, 3, 4, 5}));
    StopEventSound(context_, 5);
    StopEventSound(context_, 3);
    PlayEventSound(context_, 146);
    EXPECT_EQ(taken(), (std::vector<int>{1, 2, 4, 5}));
    PlayEventSound(context_, 1166);
    EXPECT_EQ(taken(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(EventSoundTest, OneShotsPlayOnceAndNotWhileQuitting) {
    Boot();
    PlayEventSound(context_, 7);
    frame_services::RequestQuit();
    PlayEventSound(context_, 8);
    PlayEventSound(context_, 0);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 7", "Se 0"}));
    for (const std::uint32_t h : context_.sceneSounds) EXPECT_EQ(h, 0u);
}

TEST_F(EventSoundTest, WithTheManagerOffNothingPlaysAndSlotsStillEmpty) {
    StartSoundLog();
    ASSERT_EQ(GetActiveSeManager(), nullptr);
    PlayEventSound(context_, 139);
    PlayEventSound(context_, 7);
    EXPECT_TRUE(TakeSoundLog().empty());
    context_.sceneSounds[2] = 1234;
    StopEventSounds(context_);
    EXPECT_EQ(context_.sceneSounds[2], 0u);
}

}  // namespace
}  // namespace zorel::test
