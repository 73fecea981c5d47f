// The duel's riders among the unit figures: each is a horse, a rider on it and a weapon in his
// hand, made by the participant's set-up and gone with his release; a beaten rider loses his
// horse; and the scene loads the motions of the class the rider is made with.
#include "events/duel/duel_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/figures/figure_motion_time.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/scene/model_data.h"
#include "events/duel/duel_unit.h"
#include "events/match/match_camera.h"
#include "events/match/match_figures.h"
#include "events/match/match_manager.h"
#include "render/view_set.h"
#include "tests/battle/figure_demo_fixture.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

class DuelFiguresTest : public FigureFixture {
protected:
    static constexpr int kGuanYu = 635;

    void SetUp() override {
        FigureFixture::SetUp();
        world_.AddForce(World::kWei);
        world_.AddCorps(World::kWeiMain, World::kWei);
        world_.AddCity(World::kXuchang, World::kWeiMain);
        world_.AddServing(World::kCao, World::kWeiMain, World::kXuchang);
        world_.AddServing(kGuanYu, World::kWeiMain, World::kXuchang);
        SetUnitModelOneOnOneMode(true);
    }
    void TearDown() override {
        SetUnitModelOneOnOneMode(false);
        // The riders' timelines slow the match down; with no duel frame to leave, nothing else
        // puts its speed back.
        g_MatchFrameRate = 1.0f;
        FigureFixture::TearDown();
    }
    // The officer's weapon kind (he owns no item, so his own byte).
    void Arm(int officer, int weapon) { world_.Officer(officer).profileCodeB = static_cast<std::uint8_t>(weapon); }
    [[nodiscard]] int ModelOf(int slot) const {
        const CUnitDataBase* f = manager_->GetFigure(slot);
        return f != nullptr ? const_cast<CUnitDataBase*>(f)->GetStatusComponent()->modelId : -1;
    }
};

TEST_F(DuelFiguresTest, EachRiderSitsHisHorseWithHisWeaponAndGoesWithTheDuel) {
    Arm(World::kCao, 2);
    ikkiuchi::CUnit rider;
    rider.Setup(0, 100, 0, World::kCao, true);
    ASSERT_GE(rider.horseFigure, 0);
    ASSERT_GE(rider.figure, 0);
    ASSERT_GE(rider.weaponFigure, 0);
    EXPECT_EQ(manager_->FigureCount(), 3);
    const ikkiuchi::SDuelFigureLook look = ikkiuchi::DuelFigureLook(World::kCao, 0);
    EXPECT_EQ(ModelOf(rider.horseFigure), ikkiuchi::kDuelHorseModel);
    EXPECT_EQ(ModelOf(rider.figure), look.riderModel);
    EXPECT_EQ(ModelOf(rider.weaponFigure), ikkiuchi::kDuelWeaponModelBase + 2);
    EXPECT_EQ(rider.timeline.context.riderFigure, rider.figure);
    EXPECT_EQ(rider.timeline.context.mountFigure, rider.horseFigure);

    // A frame: the rider sits the horse, the weapon is in his hand, and the horse stands at the
    // side's place about the arena's centre.
    rider.SetMotion(ikkiuchi::DUEL_MOTION_IDLE_A);
    rider.Update();
    CUnitMdModelBase* seat = manager_->GetFigure(rider.figure)->GetModelComponent();
    EXPECT_EQ(seat->parent, manager_->GetFigure(rider.horseFigure)->GetModelComponent());
    EXPECT_EQ(seat->parentNode, ikkiuchi::kDuelSaddleNode);
    EXPECT_EQ(manager_->GetFigure(rider.weaponFigure)->GetModelComponent()->parentNode, ikkiuchi::kDuelHandNode);
    vhgl::S_VECTOR4 at{};
    float heading = 0.0f;
    ASSERT_TRUE(GetMatchFigurePlace(rider.horseFigure, &at, &heading));
    EXPECT_NEAR(std::hypot(at.x - kMatchSceneOrigin[0], at.z - kMatchSceneOrigin[2]), 700.0f, 0.5f);

    rider.SetFigureVisible(false);
    for (const int slot : {rider.figure, rider.weaponFigure, rider.horseFigure})
        EXPECT_EQ(manager_->GetFigure(slot)->GetStatusComponent()->hidden, 1) << slot;

    // Beaten, he is on foot: the horse is gone from the figures, not only from the rider.
    const int horse = rider.horseFigure;
    rider.SetMotion(ikkiuchi::DUEL_MOTION_LOSE);
    EXPECT_EQ(rider.horseFigure, -1);
    EXPECT_EQ(manager_->GetFigure(horse), nullptr);
    EXPECT_EQ(manager_->GetFigure(rider.figure)->GetModelComponent()->parent, nullptr);
    rider.Update();
    ASSERT_TRUE(GetMatchFigurePlace(rider.figure, &at, &heading));
    EXPECT_FLOAT_EQ(at.x, kMatchSceneOrigin[0]) << "he stands at the centre";

    rider.Release();
    EXPECT_EQ(manager_->FigureCount(), 0);
    EXPECT_EQ(rider.figure, -1);
    EXPECT_EQ(rider.weaponFigure, -1);
}

// The player's skip takes the rider's own motion to the blow with his timeline: its play time is
// moved on by what the exchange had left to its impact (122 less the clock); the horse's is not.
TEST_F(DuelFiguresTest, ASkipMovesTheRidersOwnMotionOnToTheBlow) {
    ikkiuchi::CUnit rider;
    rider.Setup(0, 100, 0, World::kCao, true);
    ASSERT_GE(rider.figure, 0);
    rider.SetMotion(12);
    for (int n = 0; n < 10; ++n) rider.Update();
    ASSERT_GT(rider.clock, 0.0f);
    figures::AdvanceFigureMotionTime(rider.figure, 30.0f - figures::GetFigureMotionFrame(rider.figure));
    ASSERT_FLOAT_EQ(figures::GetFigureMotionFrame(rider.figure), 30.0f);
    const float horse = figures::GetFigureMotionFrame(rider.horseFigure);
    const float clock = rider.clock;
    rider.SkipMotionToImpact();
    EXPECT_FLOAT_EQ(figures::GetFigureMotionFrame(rider.figure), 30.0f + 122.0f - clock);
    EXPECT_FLOAT_EQ(figures::GetFigureMotionFrame(rider.horseFigure), horse);
    // Outside an exchange the motion keeps its time.
    rider.SetMotion(ikkiuchi::DUEL_MOTION_IDLE_A);
    const float idle = figures::GetFigureMotionFrame(rider.figure);
    rider.SkipMotionToImpact();
    EXPECT_FLOAT_EQ(figures::GetFigureMotionFrame(rider.figure), idle);
    rider.Release();
}

TEST_F(DuelFiguresTest, TheSceneLoadsTheMotionsOfTheClassTheRiderIsMadeWith) {
    struct Case {
        int officer;
        int weapon;
        int weaponClass;
    };
    // Kind 8 is the long blade: his own motions for the one who carries it best.
    constexpr Case kCases[] = {{kGuanYu, 8, 2}, {World::kCao, 8, 1}, {World::kCao, 3, 1}, {World::kCao, 2, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "officer " << c.officer << " weapon " << c.weapon);
        Arm(c.officer, c.weapon);
        const ikkiuchi::SDuelSceneLists lists = ikkiuchi::CollectDuelSceneLists(c.officer, c.officer);
        ASSERT_EQ(lists.participants.size(), 1u) << "the same pair is listed once";
        EXPECT_EQ(lists.participants[0].column, c.weaponClass);
        ikkiuchi::CUnit rider;
        rider.Setup(0, 100, 1, c.officer, false);
        ASSERT_GE(rider.figure, 0);
        EXPECT_EQ(manager_->GetFigure(rider.figure)->GetStatusComponent()->GetDuelColumn(), lists.participants[0].column);
        rider.Release();
    }
}

TEST_F(DuelFiguresTest, TheListsNameEachModelAndTextureOnce) {
    Arm(World::kCao, 2);
    Arm(kGuanYu, 8);
    const ikkiuchi::SDuelSceneLists lists = ikkiuchi::CollectDuelSceneLists(World::kCao, kGuanYu);
    for (const std::vector<int>* list : {&lists.models, &lists.textures}) {
        std::vector<int> sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    }
    EXPECT_EQ(std::count(lists.models.begin(), lists.models.end(), ikkiuchi::kDuelHorseModel), 1);
    EXPECT_NE(std::find(lists.models.begin(), lists.models.end(), ikkiuchi::kDuelWeaponModelBase + 8), lists.models.end());
    EXPECT_NE(std::find(lists.models.begin(), lists.models.end(), ikkiuchi::kDuelWeaponModelBase + 2), lists.models.end());
    EXPECT_EQ(lists.participants.size(), 2u);
}

// Each side's figures find their textures once the lists are loaded: a generic body's side
// texture is built over its base, so the base is listed with it.
TEST_F(DuelFiguresTest, AGenericBodysSideTextureIsListedWithItsBase) {
    struct Case {
        int body;
        int side;
        int texture;
    };
    const Case kCases[] = {{4, 0, 370}, {21, 0, 404}, {21, 1, 405}, {37, 1, 437}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "body " << c.body << " side " << c.side);
        world_.Officer(World::kCao).profileNumber = static_cast<std::uint8_t>(c.body);
        const ikkiuchi::SDuelSceneLists lists =
            c.side == 0 ? ikkiuchi::CollectDuelSceneLists(World::kCao, kGuanYu) : ikkiuchi::CollectDuelSceneLists(kGuanYu, World::kCao);
        EXPECT_EQ(ikkiuchi::DuelFigureLook(World::kCao, c.side).riderTexture, c.texture);
        const auto listed = [&lists](int t) { return std::find(lists.textures.begin(), lists.textures.end(), t) != lists.textures.end(); };
        EXPECT_TRUE(listed(c.texture));
        EXPECT_TRUE(listed(ikkiuchi::kDuelRiderTextureBase + c.body)) << "the body's base texture";
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// The demo's own duel figures, loaded as the duel loads them on a headless device.
class DuelFiguresDemoTest : public FigureDemoFixture {
protected:
    // The load binds the models in the view set's scene, which it makes on first use.
    void TearDown() override {
        TearDownUnitModelSystem();
        ResetPlayRender();
        FigureDemoFixture::TearDown();
    }
};

TEST_F(DuelFiguresDemoTest, TheDemosRidersHorseAndWeaponsLoadWithTheirMotions) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CFigureResourceSet* set = GetFigureResourceSet();
    ASSERT_NE(set, nullptr);
    // Motion sets 0-2 in each weapon class the duel packs hold, the horse and a body of each kind.
    const std::vector<int> models{ikkiuchi::kDuelRiderModelBase + 4, ikkiuchi::kDuelRiderModelBase + 25, ikkiuchi::kDuelHorseModel,
                                  ikkiuchi::kDuelWeaponModelBase + 8};
    // Body 25's side texture 412 with its base 391; the horse's coat 439 over its base 438.
    const std::vector<int> textures{370, 391, 412, 438, 439, 455};
    const std::vector<SOneOnOneParticipant> sides{{0, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
    ASSERT_TRUE(set->LoadDuelFigures(device_, models, textures, sides));
    for (const int n : models) EXPECT_NE(set->GetModel(n), nullptr) << "model " << n;
    for (const int t : textures) EXPECT_NE(set->GetTextureSlot(t), nullptr) << "texture " << t;
    // The figures look their textures up by id: the side and coat textures are the composites.
    for (const int t : textures) EXPECT_NE(set->GetTexture(t), nullptr) << "figure texture " << t;
    for (int n = 155; n <= 262; ++n) EXPECT_NE(set->GetMotion(n), nullptr) << "motion " << n;
    // Every item of the loaded models names a technique of the scene: an item without one is
    // skipped by the figures' pass and the rider puts no pixel on the screen.
    for (const int n : models) {
        const vhgl::CModelData* model = set->GetModel(n);
        if (model == nullptr || model->meshGroups == nullptr) continue;
        const vhgl::S_MESH_GROUP_TABLE& table = *model->meshGroups;
        int items = 0;
        for (std::uint32_t g = 0; g < table.listCount[0]; ++g) {
            const vhgl::S_MESH_GROUP& group = table.groups[table.listFirst[0] + g];
            for (std::uint32_t b = 0; b < group.BindingCount(); ++b, ++items)
                EXPECT_GE(group.bindings[b].shaderIndex, 0) << "model " << n << ", group " << g << ", item " << b;
        }
        EXPECT_GT(items, 0) << "model " << n;
    }
    set->ReleaseDuelFigures();
    EXPECT_EQ(set->GetModel(ikkiuchi::kDuelHorseModel), nullptr);
}

}  // namespace
}  // namespace zorel::test
