// The smoke over a place under attack, played through the render manager's slots: one slot a
// place while the fight lasts, let go when it ends, and taken again when another owner has its
// slot.
#include <gtest/gtest.h>

#include <optional>

#include "march/army_launch.h"
#include "march/army_sound_flag.h"
#include "march/march_hour.h"
#include "march/target_func.h"
#include "render/render_manager.h"
#include "stage/core/stage.h"
#include "tests/march/march_fixture.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

constexpr int kSiegeSmokeKind = 310;

class EffectSlotMarchTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
        SetUpMarchOnStage();
        SetMarchMapShown(true);
        CPlaceFunc* place = GetPlaceFunc(0);
        place->mapObjectIndex = 0;
        GetStage().cityObjects.pool[0].flags |= CArtificialObject::kVisible;
    }
    void TearDown() override {
        ArmySoundFlag() = 1;
        ReleaseSiegeEffects();
        GetPlaceFunc(0)->flags = 0;
        GetPlaceFunc(0)->mapObjectIndex = -1;
        GetStage().cityObjects.pool[0].flags &= ~CArtificialObject::kVisible;
        rings_.reset();
        MarchTest::TearDown();
    }
    // The slots that play the siege smoke.
    std::vector<CEffectSlot*> Smoke() {
        std::vector<CEffectSlot*> smoke;
        for (CEffectSlot* slot : rings_->Manager().persistentRing) {
            if (slot->kind == kSiegeSmokeKind) smoke.push_back(slot);
        }
        return smoke;
    }
    std::optional<EffectRings> rings_;
};

TEST_F(EffectSlotMarchTest, TheSiegeSmokeTakesARealSlotWhileThePlaceIsUnderAttack) {
    UpdateMarchFrame();
    EXPECT_TRUE(Smoke().empty()) << "no fight, no smoke";

    GetPlaceFunc(0)->flags |= CPlaceFunc::kBesieged;
    UpdateMarchFrame();
    ASSERT_EQ(Smoke().size(), 1u);
    CEffectSlot* smoke = Smoke()[0];
    ASSERT_NE(smoke->owner, nullptr) << "kept under the march's own handle";
    EXPECT_EQ(*smoke->owner, smoke);
    float x = 0;
    float y = 0;
    float z = 0;
    GetPlaceFunc(0)->GetWorldPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(smoke->worldMatrix.m[3][0], x);
    EXPECT_FLOAT_EQ(smoke->worldMatrix.m[3][2], z);
    EXPECT_FLOAT_EQ(smoke->worldMatrix.m[0][0], 0.5f) << "at half size";
    UpdateMarchFrame();
    EXPECT_EQ(Smoke(), std::vector<CEffectSlot*>{smoke}) << "the same slot while the siege lasts";

    // Another owner took the slot over: the march's handle no longer holds it, so it plays anew.
    CEffectSlot** handle = smoke->owner;
    smoke->owner = nullptr;
    smoke->kind = 3;
    UpdateMarchFrame();
    ASSERT_EQ(Smoke().size(), 1u);
    EXPECT_NE(Smoke()[0], smoke);
    EXPECT_EQ(*handle, Smoke()[0]);

    GetPlaceFunc(0)->flags &= ~CPlaceFunc::kBesieged;
    GetPlaceFunc(0)->flags |= CPlaceFunc::kFighting;
    UpdateMarchFrame();
    EXPECT_EQ(Smoke().size(), 1u) << "a fight keeps it";
    GetPlaceFunc(0)->flags = 0;
    UpdateMarchFrame();
    EXPECT_TRUE(Smoke().empty()) << "the fight over: the slot is freed";
    EXPECT_EQ(*handle, nullptr);
    EXPECT_EQ(smoke->kind, 3) << "the other owner's slot is left alone";
}

// A game that ends while a place is under attack takes the render manager and its slots with it;
// the next game in the same process sets the march up on its stage again, and the smoke's handle,
// which points at a slot of the old manager, is dropped without being read (the sanitizer build
// reports the read of the freed slot otherwise).
TEST_F(EffectSlotMarchTest, TheNextGameDropsTheSmokeOfTheSlotsTheLastOneReleased) {
    GetPlaceFunc(0)->flags |= CPlaceFunc::kBesieged;
    UpdateMarchFrame();
    ASSERT_EQ(Smoke().size(), 1u);
    const std::uint32_t releases = GetEffectSlotReleases();
    rings_.reset();
    EXPECT_EQ(GetEffectSlotReleases(), releases + 1);
    rings_.emplace();
    ASSERT_TRUE(rings_->Ready());
    SetUpMarchOnStage();
    EXPECT_TRUE(Smoke().empty());
    UpdateMarchFrame();
    ASSERT_EQ(Smoke().size(), 1u) << "the place still under attack has its smoke in the new slots";
    EXPECT_EQ(*Smoke()[0]->owner, Smoke()[0]);
}

// While a map-target selection holds the armies' sound flag clear, the looping sounds of the map
// fade out step by step; once it is set again they rise back to full volume.
TEST_F(EffectSlotMarchTest, TheMapsLoopingSoundsFadeWhileTheArmySoundFlagIsClear) {
    ResetMarchHourState();
    ASSERT_FLOAT_EQ(GetSiegeSoundFade(), 1.0f);
    ArmySoundFlag() = 0;
    UpdateMarchFrame();
    EXPECT_NEAR(GetSiegeSoundFade(), 0.9f, 1e-5f);
    for (int f = 0; f < 12; ++f) UpdateMarchFrame();
    EXPECT_FLOAT_EQ(GetSiegeSoundFade(), 0.0f) << "faded out, and no further";
    ArmySoundFlag() = 1;
    UpdateMarchFrame();
    EXPECT_NEAR(GetSiegeSoundFade(), 0.1f, 1e-5f);
    for (int f = 0; f < 12; ++f) UpdateMarchFrame();
    EXPECT_FLOAT_EQ(GetSiegeSoundFade(), 1.0f);
}

}  // namespace
}  // namespace zorel::test
