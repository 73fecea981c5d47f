// The sound-effect manager and the game's sound start-up: settings that switch effects off, no
// device, the volumes, the per-number and same-frame limits, stealing in both pools, the number
// range, the quit flag and the commit of one frame.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame_services.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/library/se_player.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "data/environment.h"
#include "tests/sound/game/game_sound_fixture.h"

namespace zorel::test {
namespace {

// Sends effect requests to the sound-effect manager, steps frames and reads the outcome back from
// the manager's slots. Boot starts the fixture with a pack of the given categories, initialises
// the managers, loads the sound data and keeps the active manager in se_; tests that need another
// start-up call Start themselves. Requests go through the game's free functions or straight to
// se_, and most expectations count occupied slots rather than listen to output. The frame step
// between requests matters: it resets the same-frame check, and slots and library voices are given
// back only as frames pass.
class SeManagerTest : public GameSoundFixture {
protected:
    void Boot(const std::vector<std::uint32_t>& categories = {0, 1, 9}) {
        Start(SoundEffectPackOf(categories));
        ASSERT_TRUE(InitSoundManagers());
        ASSERT_TRUE(LoadSoundData());
        se_ = GetActiveSeManager();
        ASSERT_NE(se_, nullptr);
    }
    // A free slot holds the number -1, so Playing(-1) counts the free slots and any other argument
    // counts the copies of that effect, 2-D and 3-D together.
    [[nodiscard]] int Playing(int number) const {
        int n = 0;
        for (int i = 0; i < CSeManager::kSlots; ++i) n += se_->Slot(i).number == number ? 1 : 0;
        return n;
    }
    [[nodiscard]] int InUse() const { return Playing(-1) == CSeManager::kSlots ? 0 : CSeManager::kSlots - Playing(-1); }
    // Fields other than number and flags keep the defaults of SSeRequest; a test that wants a
    // handle or a position sets it on the returned copy.
    static SSeRequest Request(int number, std::uint32_t flags = 0) {
        SSeRequest r;
        r.number = number;
        r.flags = flags;
        return r;
    }
    CSeManager* se_ = nullptr;
};

TEST_F(SeManagerTest, WithoutADeviceStartUpCompletesAndEveryEntryIsNeutral) {
    EXPECT_FALSE(PlaySe(1)) << "before start-up";
    // The false asks the fixture for no device. Start-up must still report success, with a manager
    // that exists but is not initialised.
    Start(SoundEffectPackOf({0}), false);
    EXPECT_TRUE(InitSoundManagers());
    EXPECT_TRUE(LoadSoundData());
    EXPECT_TRUE(ApplySoundVolumes());
    ASSERT_NE(GetSeManager(), nullptr);
    EXPECT_FALSE(GetSeManager()->IsInitialised());
    // Starts at a non-zero value, so the 0 expected below proves that the failed play wrote the
    // handle.
    std::uint32_t handle = 7;
    EXPECT_FALSE(PlaySe(1, 1.0f, &handle));
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(PlaySe3D(1, 0, 0, 0));
    EXPECT_FALSE(StopSe(1, 0));
    EXPECT_FALSE(IsSePlaying(1));
    EXPECT_FALSE(SetSePosition(1, {0, 0, 0, 1}));
    EXPECT_EQ(GetSeMasterVolume(), 0.0f);
    EXPECT_EQ(GetCurrentBgm(), -1);
    EXPECT_FALSE(IsBgmPlaying());
    EXPECT_FALSE(HasBgmTrack(2));
    // These calls return nothing to check; the test only needs them to come back without a device.
    PlayBgm(2, 0.5f);
    StopBgm(100);
    ResumeBgm();
    StopAllSe(100);
    PlaySystemSe0();
    UpdateSound();
    ShutdownSoundManagers();
    EXPECT_EQ(GetSeManager(), nullptr);
}

TEST_F(SeManagerTest, SeModeOneSilencesOnlyTheEffects) {
    // Written before Start so that the whole start-up runs with the setting in place.
    SetSetting("SE_MODE", 1);
    Start(SoundEffectPackOf({0}));
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
    EXPECT_EQ(GetActiveSeManager(), nullptr);
    EXPECT_FALSE(PlaySe(1));
    // With no active effect manager this and the frame step must simply return.
    PlaySystemSe0();
    UpdateSound();
}

TEST_F(SeManagerTest, AVolumeSettingIsItsNinthAndLargerCountsAsNine) {
    Boot();
    struct Case {
        std::uint8_t setting;
        float volume;
    };
    // Level 4 gives 4/9, about 0.444; level 12 is cut to 9 and gives 1.0, the same as level 9.
    for (const Case c : {Case{4, 4.0f / 9.0f}, Case{12, 1.0f}, Case{0, 0.0f}, Case{9, 1.0f}}) {
        GetEnvironment().playConfig[CEnvironment::kVolumeLevels + 1] = c.setting;
        GetEnvironment().playConfig[CEnvironment::kVolumeLevels] = c.setting;
        EXPECT_FLOAT_EQ(GetSeVolumeSetting(), c.volume) << int{c.setting};
        EXPECT_FLOAT_EQ(GetBgmVolumeSetting(), c.volume) << int{c.setting};
        // Carries the settings into the managers, whose master volumes are then compared with the
        // same expected value.
        ASSERT_TRUE(ApplySoundVolumes());
        EXPECT_FLOAT_EQ(GetSeMasterVolume(), c.volume) << int{c.setting};
        ASSERT_NE(GetActiveBgmManager(), nullptr);
        EXPECT_FLOAT_EQ(GetActiveBgmManager()->MasterVolume(), c.volume) << int{c.setting};
    }
    // The play configuration is global, so the levels set here would otherwise reach later tests.
    GetEnvironment().ResetPlayConfig();
}

TEST_F(SeManagerTest, TheEleventhCopyIsDroppedAsSuccessUnlessForced) {
    Boot();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(se_->PlaySe(Request(5)));
        // Without this step the second copy would already fall to the same-frame check, and the
        // per-number limit of ten would not be reached.
        se_->Update();
    }
    EXPECT_EQ(Playing(5), 10);
    std::uint32_t handle = 9;
    SSeRequest eleventh = Request(5);
    eleventh.handle = &handle;
    EXPECT_TRUE(se_->PlaySe(eleventh)) << "a limit drops the request and reports it played";
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(Playing(5), 10);
    EXPECT_TRUE(se_->PlaySe(Request(5, kSeRequestForced)));
    EXPECT_EQ(Playing(5), 11);
    EXPECT_TRUE(se_->Play3DSe(Request(5)));
    EXPECT_EQ(Playing(5), 11) << "the 3-D play keeps the per-number limit";
}

TEST_F(SeManagerTest, ASecondRequestInOneFrameIsDroppedUnlessFlagged) {
    Boot();
    struct Case {
        std::uint32_t flags;
        int copies;
    };
    // Each case takes a fresh number (20, 21, 22), so copies left by an earlier case do not enter
    // its count.
    int number = 20;
    for (const Case c : {Case{0, 1}, Case{kSeRequestForced, 2}, Case{kSeRequestNoFrameCheck, 2}}) {
        EXPECT_TRUE(se_->PlaySe(Request(number)));
        EXPECT_TRUE(se_->PlaySe(Request(number, c.flags)));
        EXPECT_EQ(Playing(number), c.copies) << c.flags;
        EXPECT_TRUE(se_->Play3DSe(Request(number)));
        EXPECT_EQ(Playing(number), c.copies + 1) << "no same-frame check in 3-D";
        ++number;
    }
    se_->Update();
    EXPECT_TRUE(se_->PlaySe(Request(20)));
    // Number 20 had one 2-D and one 3-D copy from the loop; this request makes the third.
    EXPECT_EQ(Playing(20), 3) << "a later frame plays again";
}

TEST_F(SeManagerTest, AFull2DPoolFailsAnOrdinaryRequestAndAProtectedOneStealsTheFirstUnprotected) {
    Boot();
    EXPECT_TRUE(IsProtectedSeId(139));
    EXPECT_TRUE(se_->PlaySe(Request(140)));  // protected: never a candidate
    // Together with 140 this fills the 2-D pool exactly. The numbers all differ, so neither the
    // per-number limit nor the same-frame check drops one.
    for (int n = 0; n < CSeManager::kPool2D - 1; ++n) ASSERT_TRUE(se_->PlaySe(Request(n)));
    UpdateSound();
    // A full pool reports failure, unlike the per-number limit, which drops the request and
    // reports success.
    EXPECT_FALSE(se_->PlaySe(Request(40)));
    EXPECT_EQ(Playing(0), 1);
    // The library takes a stolen voice's handle back at its next commit, so the stealing
    // request itself finds the library's pool still full; the frame after, it plays.
    (void)se_->PlaySe(Request(139));
    EXPECT_EQ(Playing(0), 0) << "number 0, the first unprotected voice, was stopped and freed";
    EXPECT_EQ(Playing(140), 1);
    UpdateSound();
    EXPECT_TRUE(se_->PlaySe(Request(139)));
    EXPECT_EQ(Playing(139), 1);
    (void)se_->PlaySe(Request(41, kSeRequestForced));
    // Number 0 is already gone, so 1 is now the first unprotected voice.
    EXPECT_EQ(Playing(1), 0) << "a forced request steals too";
}

TEST_F(SeManagerTest, AForced3DRequestStealsTheVoiceFarthestInXAndZ) {
    Boot();
    for (int n = 0; n < CSeManager::kPool3D; ++n) {
        SSeRequest r = Request(n);
        // x runs from 0 to 6 with z at 1, so these voices lie at most about 6.1 from the origin in
        // the plane, well inside the two at 50.
        r.position = {static_cast<float>(n % 7), 0.0f, 1.0f, 1.0f};
        if (n == 30) r.position = {0.0f, 5000.0f, 0.0f, 1.0f};  // high, but near in the plane
        if (n == 50) r.position = {40.0f, 0.0f, -30.0f, 1.0f};  // 50 away
        if (n == 70) r.position = {-30.0f, 0.0f, 40.0f, 1.0f};  // as far, later
        ASSERT_TRUE(se_->Play3DSe(r)) << n;
    }
    UpdateSound();
    EXPECT_FALSE(se_->Play3DSe(Request(100)));
    (void)se_->Play3DSe(Request(101, kSeRequestForced));
    // Voices 50 and 70 are both 50 away, as 40² + 30² = 2500. Voice 30 is 5000 up but at 0 in the
    // plane, so it stays.
    EXPECT_EQ(Playing(50), 0);
    EXPECT_EQ(Playing(70), 1) << "the first of equally far voices goes";
    EXPECT_EQ(Playing(30), 1);
    UpdateSound();
    ASSERT_TRUE(se_->Play3DSe(Request(101, kSeRequestForced)));
    EXPECT_EQ(Playing(101), 1);
    for (int i = 0; i < CSeManager::kSlots; ++i) {
        if (se_->Slot(i).number == 101) {
            EXPECT_EQ(se_->Slot(i).flags, kSeSlot3D | kSeSlotKeep);
        }
    }
    SSeRequest bad = Request(102, kSeRequestForced);
    // Being forced does not get a request with a NaN coordinate reported as played.
    bad.position = {NAN, 0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(se_->Play3DSe(bad));
}

TEST_F(SeManagerTest, NumbersResolveOnlyInsideTheRangeAndALoadedBank) {
    Boot();
    struct Case {
        int number;
        bool plays;
    };
    // The cases fit 128 numbers to a category: 1279 is the last number of category 9, 128 the
    // first of category 1, and 640 the first of category 5, which Boot did not load. 1280 and -1
    // lie outside the range.
    for (const Case c : {Case{1280, false}, Case{1279, true}, Case{-1, false}, Case{640, false}, Case{128, true}}) {
        EXPECT_EQ(PlaySe(c.number), c.plays) << c.number;
    }
    EXPECT_EQ(Playing(1279), 1);
    EXPECT_EQ(se_->BankOf(9, 0), 9);
    EXPECT_EQ(se_->BankOf(5, 0), -1);
    struct Kind {
        int number;
        int kind;
    };
    // Neighbouring numbers pin the edges where the kind changes: 12 and 13, 18 and 19, 383 and
    // 384.
    for (const Kind k : {Kind{12, 1}, Kind{13, 3}, Kind{18, 3}, Kind{19, 1}, Kind{383, 3}, Kind{384, 1}, Kind{386, 3},
                         Kind{767, 1}, Kind{895, 3}}) {
        EXPECT_EQ(GetSeOutputKind(k.number), k.kind) << k.number;
    }
}

TEST_F(SeManagerTest, PackPairsPastTheTenthCategoryAreLeftAlone) {
    Boot({0, 9, 10, 11});
    EXPECT_EQ(se_->BankOf(0, 0), 0);
    EXPECT_EQ(se_->BankOf(9, 0), 9);
    // The last number of category 9 still resolves, so the pairs for 10 and 11 did not disturb the
    // tenth category.
    EXPECT_TRUE(PlaySe(1279));
}

TEST_F(SeManagerTest, WhileQuittingOnlyNumberZeroPlays) {
    Boot();
    frame_services::RequestQuit();
    EXPECT_TRUE(PlaySe(0));
    EXPECT_FALSE(PlaySe(1));
    // The quit flag holds back the 3-D entry as well as the 2-D one.
    EXPECT_FALSE(PlaySe3D(2, 0, 0, 0));
    EXPECT_EQ(Playing(0), 1);
    EXPECT_EQ(Playing(1) + Playing(2), 0);
}

TEST_F(SeManagerTest, APlayAndItsStopInOneFrameReachOneCommit) {
    Boot();
    std::uint32_t handle = 0;
    ASSERT_TRUE(PlaySe(1, 1.0f, &handle));
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(IsSePlaying(handle)) << "requested, not yet committed";
    EXPECT_TRUE(StopSe(handle, 0));
    EXPECT_FALSE(IsSePlaying(handle)) << "the stop replaced the start before any commit";
    UpdateSound();
    // Mixes four passes after the commit, so a start that had slipped through would show in the
    // peaks.
    core_->Run(4);
    for (float peak : core_->Peaks()) EXPECT_EQ(peak, 0.0f) << "nothing sounded";
    UpdateSound();
    EXPECT_EQ(Playing(1), 0) << "the next frame step frees the slot";

    ASSERT_TRUE(PlaySe(2, 1.0f, &handle));
    UpdateSound();
    EXPECT_EQ(Playing(2), 1);
    EXPECT_TRUE(se_->SetSeVolume(handle, 0.5f));
    EXPECT_FALSE(se_->SetSeVolume(0, 0.5f));
    // A level scales the voice over its own volume, which it keeps: a level set every frame
    // never compounds.
    int slot = -1;
    // The handle names the library's voice and not a slot index, so the slot has to be searched
    // for.
    for (int i = 0; i < CSeManager::kSlots; ++i)
        if (se_->Slot(i).handle == handle) slot = i;
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(se_->SetSeLevel(handle, 0.3f));
    EXPECT_TRUE(se_->SetSeLevel(handle, 0.3f));
    EXPECT_FLOAT_EQ(se_->Slot(slot).volume, 0.5f);
    EXPECT_FALSE(se_->SetSeLevel(0, 0.3f));
}

TEST_F(SeManagerTest, DelayedRequestsPlayWhenTheirCountRunsOut) {
    Boot();
    // With a count of 2 the first frame step leaves one to go and the second plays the request.
    ASSERT_TRUE(se_->QueueSe(Request(3), 2));
    se_->Update();
    EXPECT_EQ(Playing(3), 0);
    se_->Update();
    EXPECT_EQ(Playing(3), 1);
}

}  // namespace
}  // namespace zorel::test
