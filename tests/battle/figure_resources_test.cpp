// The figure resource set's texture lookup and common loading; the flag and piece texture
// manager's slots, colours and repainting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "battle/figures/figure_resources.h"
#include "app/application_services.h"
#include "battle/figures/billboard_sprites.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/figure_shadows.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/model_ops.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/channel/model_operations.h"
#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_set.h"
#include "engine/device/stream.h"
#include "engine/scene/model_instance.h"
#include "render/display_list_mgr.h"
#include "render/view.h"
#include "render/view_module.h"
#include "battle/figures/flag_textures.h"
#include "data/force.h"
#include "engine/device/texture_context.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/scene.h"
#include "engine/system/matrix.h"
#include "render/view_set.h"
#include "data/force_color.h"
#include "tests/battle/figure_demo_fixture.h"
#include "tests/battle/figure_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/headless_device.h"
#include "tests/support/recording_view_module.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/stage_models.h"

namespace zorel::test {
namespace {

class FigureResourcesTest : public FigureFixture {};

TEST_F(FigureResourcesTest, TextureIdsResolveToTheirSlotsAndComposites) {
    const int cases[][2] = {{0, 0},     {85, 85},   {86, 502},  {93, 509},  {94, 511},  {173, 590}, {174, 174},
                            {403, 403}, {404, 468}, {437, 501}, {438, 438}, {439, 460}, {446, 467}, {447, 447},
                            {591, 591}, {592, -1},  {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(FigureTextureSlot(c[0]), c[1]) << c[0];
}

TEST_F(FigureResourcesTest, TheFirstMissingCommonEntryFailsTheLoadAndLetsGoOfWhatItTook) {
    databuild::G1mSkeleton skeleton;
    skeleton.idMap = {0};
    skeleton.bones.resize(1);
    databuild::G1mFile file;
    file.chunks = {databuild::SkeletonChunk(skeleton)};
    const std::string model = databuild::WriteG1m(file);
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(kFigureModelFirstEntry, model));
    ASSERT_TRUE(writer.AddStored(kFigureModelFirstEntry + 1, model));
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    CFigureResourceSet* set = GetFigureResourceSet();
    ASSERT_TRUE(set->CreateFigureHeaps());
    EXPECT_TRUE(set->LoadCommonModels(nullptr) == false);
    EXPECT_NE(set->GetModel(0), nullptr) << "a model read stays until the release";
    EXPECT_NE(set->GetModel(1), nullptr);
    EXPECT_EQ(set->GetModel(2), nullptr);
    EXPECT_FALSE(set->LoadCommonFigures(nullptr));
    EXPECT_EQ(set->GetModel(0), nullptr);
    EXPECT_EQ(set->GetModel(1), nullptr);
    EXPECT_EQ(set->ModelHeap()->GetUsedSize(), 0) << "the model heap holds nothing after the failed load";
    set->DestroyFigureHeaps();
}

TEST_F(FigureResourcesTest, TheHeapsComeFromTheGameHeapAndGoBack) {
    CFigureResourceSet* set = GetFigureResourceSet();
    const std::size_t before = GetGameHeap().FreeBytes();
    ASSERT_TRUE(set->CreateFigureHeaps());
    EXPECT_LT(GetGameHeap().FreeBytes(), before - (10u << 20));
    set->DestroyFigureHeaps();
    EXPECT_EQ(GetGameHeap().FreeBytes(), before);
}

class FlagTexturesTest : public FigureFixture {
protected:
    // Paints into nothing; counts what it was asked, and refuses while a target is down.
    struct Painter : CFlagTextureManager::IPainter {
        bool PaintLargeFlag(int slot, int texture, std::uint32_t colour) override {
            large.push_back({slot, texture, colour});
            return targetUp;
        }
        bool PaintSmallFlag(int slot, std::uint32_t colour) override {
            small.push_back({slot, 0, colour});
            return targetUp;
        }
        bool PaintPiece(int slot, int texture, int style) override {
            pieces.push_back({slot, texture, static_cast<std::uint32_t>(style)});
            return targetUp;
        }
        struct Call {
            int slot, texture;
            std::uint32_t colour;
        };
        std::vector<Call> large, small, pieces;
        bool targetUp = true;
    };
    CFlagTextureManager& flags() { return *GetFlagTextureManager(); }
};

TEST_F(FlagTexturesTest, AForceAndCommanderShareOneSlotWithTheNameShown) {
    const int a = flags().AcquireLargeFlag(3, 10, true);
    const int b = flags().AcquireLargeFlag(3, 10, true);
    const int c = flags().AcquireLargeFlag(3, 11, true);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, 1) << "another commander of the force with his name shown";
    EXPECT_EQ(flags().AcquireLargeFlag(3, 12, false), 0) << "without the name any flag of the force serves";
    EXPECT_EQ(flags().LargeFlagUsers(0), 3);
    EXPECT_EQ(flags().AcquireSmallFlag(3), 0);
    EXPECT_EQ(flags().AcquireSmallFlag(3), 0);
    EXPECT_EQ(flags().AcquireSmallFlag(4), 1);
    flags().ReleaseSmallFlag(0);
    EXPECT_EQ(flags().Tables().small[0], 3) << "one user left";
    flags().ReleaseSmallFlag(0);
    EXPECT_EQ(flags().Tables().small[0], -1);
    EXPECT_EQ(flags().AcquirePiece(200, 1, 0, 1), 0);
    EXPECT_EQ(flags().AcquirePiece(200, 2, 0, 1), 0);
    EXPECT_EQ(flags().Tables().pieces[0].style, 2);
}

TEST_F(FlagTexturesTest, AnExtendedSlotStaysWhileAnotherFlagStillShowsIt) {
    for (int force = 0; force < kLargeFlagBaseSlots; ++force) ASSERT_EQ(flags().AcquireLargeFlag(force, -1, false), force);
    const int slot = flags().AcquireLargeFlag(40, -1, false);
    ASSERT_EQ(slot, kLargeFlagBaseSlots);
    ASSERT_EQ(flags().AcquireLargeFlag(40, -1, false), slot);
    flags().ReleaseLargeFlag(slot);
    EXPECT_EQ(flags().Tables().large[static_cast<std::size_t>(slot)].key, 40) << "the second flag still shows it";
    flags().ReleaseLargeFlag(slot);
    EXPECT_EQ(flags().Tables().large[static_cast<std::size_t>(slot)].key, -1);
    for (int force = 100; force < 100 + kLargeFlagSlots - kLargeFlagBaseSlots; ++force)
        ASSERT_GE(flags().AcquireLargeFlag(force, -1, false), 0);
    EXPECT_EQ(flags().AcquireLargeFlag(999, -1, false), -1) << "all 62 taken";
}

TEST_F(FlagTexturesTest, FlagFiguresTakeAndGiveBackTheirSlots) {
    ASSERT_NE(figures::CreateLargeFlagFigure(0, {0, 0, 0, 1}, 0.0f), nullptr);
    ASSERT_NE(figures::CreateLargeFlagFigure(1, {0, 0, 0, 1}, 0.0f), nullptr);
    figures::SetFlagFigureDesign(0, 5, 20, 1);
    figures::SetFlagFigureDesign(1, 5, 20, 1);
    EXPECT_EQ(Status(0)->GetTextureSlot(), Status(1)->GetTextureSlot());
    EXPECT_TRUE((manager_->GetFigure(0)->GetModelComponent()->modelFlags & kModelTextureRefresh) != 0);
    const int slot = Status(0)->GetTextureSlot();
    // A new design gives the old slot back, so a flag holds one slot at a time.
    figures::SetFlagFigureDesign(1, 5, 20, 1);
    EXPECT_EQ(flags().LargeFlagUsers(slot), 2);
    manager_->DestroyFigureAt(0);
    EXPECT_EQ(flags().Tables().large[static_cast<std::size_t>(slot)].key, 5);
    manager_->DestroyFigureAt(1);
    EXPECT_EQ(flags().Tables().large[static_cast<std::size_t>(slot)].key, -1);
    const int city = figures::CreateCityFlagFigure({0, 0, 0, 1}, 7, 0.0f, 30);
    EXPECT_EQ(flags().Tables().large[static_cast<std::size_t>(Status(city)->GetTextureSlot())].key, 7);
    ASSERT_NE(figures::CreateSmallFlagFigure(5, {0, 0, 0, 1}, 0.0f), nullptr);
    figures::SetFlagFigureDesign(5, 9, 0, 0);
    EXPECT_EQ(flags().Tables().small[static_cast<std::size_t>(Status(5)->GetTextureSlot())], 9);
}

TEST_F(FlagTexturesTest, AForceAbove59PaintsWhiteAndEverythingIsPaintedAgainAfterAReset) {
    world_.AddForce(2).colorId = 4;
    world_.Game().forceColors[4].baseColor = {10, 200, 30};
    world_.AddForce(3).colorId = 5;
    world_.Game().forceColors[5].baseColor = {200, 10, 30};
    EXPECT_EQ(FlagPaintColour(60), 0xFFFFFFFFu);
    EXPECT_EQ(FlagNameColourSlot(60), 42);
    EXPECT_EQ(FlagNameColourSlot(2), 43) << "a dark force colour";
    EXPECT_EQ(FlagNameColourSlot(3), 42);
    EXPECT_EQ(FlagPaintColour(2) >> 24, 248u);
    ASSERT_EQ(flags().AcquireLargeFlag(60, -1, false), 0);
    ASSERT_EQ(flags().AcquireSmallFlag(2), 0);
    ASSERT_EQ(flags().AcquirePiece(100, 3, 0, 0), 0);
    Painter painter;
    painter.targetUp = false;
    EXPECT_EQ(flags().RenderFlagTextures(painter), 0);
    EXPECT_FALSE(flags().LargeFlagPainted(0, 0)) << "tried again on the next pass";
    painter = Painter{};
    EXPECT_EQ(flags().RenderFlagTextures(painter), 5);
    ASSERT_EQ(painter.large.size(), 2u);
    EXPECT_EQ(painter.large[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(painter.small[0].colour, FlagPaintColour(2));
    EXPECT_EQ(painter.pieces[1].colour, 3u);
    EXPECT_EQ(flags().RenderFlagTextures(painter), 0) << "painted once";
    flags().MarkFlagsDirty();
    EXPECT_EQ(flags().RenderFlagTextures(painter), 5);
    // A battle keeps the map's flags aside and gives them back, painted again.
    flags().SaveFlagKeys();
    flags().ResetFlagKeys();
    EXPECT_EQ(flags().Tables().small[0], -1);
    flags().RestoreFlagKeys();
    EXPECT_EQ(flags().Tables().small[0], 2);
    EXPECT_FALSE(flags().SmallFlagPainted(0));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// The demo's common figures through the set-up's own loading, on a headless device.
// The demo's officer 13 (demo/models/figure_set.txt) and the nodes of his spine and of the tip of
// his cape.
constexpr int kCapedOfficerModel = 13;
constexpr int kOfficerSpineNode = 1;
constexpr int kCapeTipNode = 12;

class FigureResourcesDemoTest : public FigureDemoFixture {
protected:
    void TearDown() override {
        TearDownUnitModelSystem();
        FigureDemoFixture::TearDown();
    }
    // A spearman (model 38, weapon 11) in slot 0, 500 before the main view's camera at the origin;
    // the worker channels let go, so that the frames compute every node at once.
    static CUnitDataBase* MakeNearSpearman() {
        ReleaseUnitModelOpQueue();
        ResetMainView();
        GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f,
                                10.0f, 80000.0f, 1.5f, 1.0f);
        SUnitFigureDesc desc;
        desc.slot = 0;
        desc.modelId = 38;
        desc.textureId = 38;
        desc.weapon = 11;
        desc.position = {0.0f, 0.0f, -500.0f, 1.0f};
        return figures::GetUnitModelManager()->CreateFigure(desc);
    }
    // Crowd soldiers of model 42 in slots 1 to count, 100 apart behind the spearman, then a frame.
    static void MakeCrowdAndRunAFrame(int count) {
        for (int slot = 1; slot <= count; ++slot) {
            SUnitFigureDesc desc = figures::FigureDescAt(5, slot, {slot * 100.0f, 0.0f, -600.0f, 1.0f}, 0.0f);
            desc.modelId = 42;
            desc.textureId = 38;
            ASSERT_NE(figures::GetUnitModelManager()->CreateFigure(desc), nullptr);
        }
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    }
};

TEST_F(FigureResourcesDemoTest, TheFiguresShadersLoadWithTheSetUpAndTheOneOnOneShadersWhenAsked) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CClothDrawSection* cloth = GetClothDrawSection();
    ASSERT_NE(cloth, nullptr);
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    std::vector<vhgl::CShader*> made;
    for (int item = 0; item < kUnitShaderCount; ++item) {
        const std::int32_t slot = cloth->UnitShaderSlot(item);
        ASSERT_LT(slot, 64) << "item " << item;
        EXPECT_EQ(table.techniqueIndex[static_cast<std::size_t>(slot)], item) << item;
        made.push_back(table.shader[static_cast<std::size_t>(slot)]);
    }
    EXPECT_GE(cloth->ReplaceColourConstant(), 0);
    // The one-on-one scenes' files wait for their frames.
    for (int f = 0; f < kOneOnOneShaderCount; ++f) EXPECT_EQ(cloth->OneOnOneShaderSlot(f), kNoUnitShaderSlot) << f;
    ASSERT_TRUE(cloth->LoadOneOnOneShaders());
    for (int f = 0; f < kOneOnOneShaderCount; ++f) {
        const std::int32_t slot = cloth->OneOnOneShaderSlot(f);
        ASSERT_LT(slot, 64) << "file " << f;
        EXPECT_EQ(table.techniqueIndex[static_cast<std::size_t>(slot)], kOneOnOneShaderFirstKey + f) << f;
        made.push_back(table.shader[static_cast<std::size_t>(slot)]);
    }
    cloth->ReleaseOneOnOneShaders();
    for (int f = 0; f < kOneOnOneShaderCount; ++f) EXPECT_EQ(cloth->OneOnOneShaderSlot(f), kNoUnitShaderSlot) << f;
    // The leave gives every figure shader back to the table.
    TearDownUnitModelSystem();
    for (const vhgl::CShader* shader : table.shader) {
        EXPECT_EQ(std::find(made.begin(), made.end(), shader), made.end()) << "a figure shader stayed in the table";
    }
}

// The siege weapons' motion slots (the siege action's table: rest, moving, attacking, falling of
// the ram, thrower, volley tower, any other kind, fixed bow, fixed thrower, striker) turn only the
// parts of their own figures that the motion is about, never bone numbers of the people's motions,
// which on a weapon are its wheels, posts and rails.
TEST_F(FigureResourcesDemoTest, TheSiegeWeaponsMotionsTurnTheirOwnParts) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    const CFigureResourceSet* set = GetFigureResourceSet();
    ASSERT_NE(set, nullptr);
    const std::vector<int> wheels = {1, 2, 3, 4};
    struct SSiegeMotion {
        const char* what;
        int slot;
        std::vector<int> nodes;
    };
    const std::vector<SSiegeMotion> motions = {
        {"the ram at rest", 96, {}},           {"the ram rolling", 97, wheels},        {"the ram's blow (its frame)", 99, {0}},
        {"the ram falling", 101, {}},          {"the thrower at rest", 102, {}},       {"the thrower rolling", 103, wheels},
        {"the thrower's arm", 105, {5}},       {"the thrower falling", 107, {}},       {"the volley tower at rest", 108, {}},
        {"the volley tower moving", 109, {}},  {"the volley loosed", 111, {}},         {"the volley tower falling", 113, {}},
        {"the wall ramp at rest", 114, {}},    {"the wall ramp moving", 115, {}},      {"the wall ramp's attack", 117, {}},
        {"the wall ramp falling", 119, {}},    {"the fixed bow at rest", 120, {}},     {"the fixed bow's arms", 121, {3, 4}},
        {"the fixed bow falling", 123, {}},    {"the fixed thrower at rest", 124, {}}, {"the fixed thrower's arm", 125, {4}},
        {"the fixed thrower falling", 127, {}}, {"the striker at rest", 128, {}},      {"the striker's boom", 129, {3}},
        {"the striker falling", 131, {}},
    };
    for (const SSiegeMotion& m : motions) {
        const vhgl::CMotionData2* motion = set->GetMotion(m.slot);
        ASSERT_NE(motion, nullptr) << m.what;
        std::vector<int> turned;
        for (std::uint32_t c = 0; c < motion->channelCount; ++c) turned.push_back(static_cast<int>((motion->channels[c] >> 4) & 0xFFF));
        std::sort(turned.begin(), turned.end());
        EXPECT_EQ(turned, m.nodes) << m.what << " (motion " << m.slot << ")";
        // The blow or shot is resolved at motion time 15: every attack outlasts it.
        if (!m.nodes.empty() && m.slot != 97 && m.slot != 103) {
            EXPECT_GE(motion->frameCount, 20) << m.what;
        }
    }
}

// The bodies' node matrices of a frame: with the worker channels the same, byte for byte, as
// computed at once on the main thread, and ready only once the frame's model work is done.
TEST_F(FigureResourcesDemoTest, TheWorkerChannelsPoseTheBodiesAndWeaponsAsTheFrameDoesAtOnce) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    // First without the channels: every node computed at once.
    ReleaseUnitModelOpQueue();
    ResetMainView();
    GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f, 10.0f,
                            80000.0f, 1.5f, 1.0f);
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    const auto Near = [&](int slot, int weapon, float x) {
        SUnitFigureDesc desc;
        desc.slot = slot;
        desc.modelId = 38;
        desc.textureId = 38;
        desc.weapon = weapon;
        desc.position = {x, 0.0f, -500.0f, 1.0f};
        return manager.CreateFigure(desc);
    };
    const auto Frame = [] {
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    };
    // The rider is made before the soldier it hangs on: it comes first in the lists.
    CUnitDataBase* rider = Near(2, -1, 0.0f);
    CUnitDataBase* spear = Near(0, 11, 0.0f);
    CUnitDataBase* bare = Near(1, -1, 80.0f);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(spear, nullptr);
    ASSERT_NE(bare, nullptr);
    spear->GetPositionComponent()->angles = {0.0f, 0.6f, 0.0f, 0.0f};
    figures::AttachFigure(0, 2, 3);
    // Two frames: at once the rider takes its parent's nodes of the frame before.
    Frame();
    Frame();
    const auto nodesOf = [](const CUnitMainModelObject* object) {
        std::vector<vhgl::S_MATRIX> nodes;
        for (int n = 0; object != nullptr && n < object->PosedNodeCount(); ++n) nodes.push_back(*object->PosedNode(n));
        return nodes;
    };
    const auto weaponOf = [](CUnitDataBase* figure) {
        return static_cast<CUnitMainModelObject*>(figure->GetStatusComponent()->weaponObject);
    };
    CUnitMdModelBase* model = spear->GetModelComponent();
    ASSERT_TRUE(model->NodesReady());
    ASSERT_NE(weaponOf(spear), nullptr);
    const std::vector<vhgl::S_MATRIX> body = nodesOf(model->GetBodyObject());
    const std::vector<vhgl::S_MATRIX> weapon = nodesOf(weaponOf(spear));
    const std::vector<vhgl::S_MATRIX> other = nodesOf(bare->GetModelComponent()->GetBodyObject());
    const std::vector<vhgl::S_MATRIX> riding = nodesOf(rider->GetModelComponent()->GetBodyObject());
    ASSERT_FALSE(riding.empty());
    ASSERT_FALSE(body.empty());
    ASSERT_FALSE(weapon.empty());

    ASSERT_TRUE(SetupUnitModelOpQueue());
    // The stores wiped, so that only the channels' work can fill them again.
    for (CUnitMainModelObject* object : {model->GetBodyObject(), weaponOf(spear),
                                         bare->GetModelComponent()->GetBodyObject(), rider->GetModelComponent()->GetBodyObject()})
        std::fill(object->NodeStore().begin(), object->NodeStore().end(), vhgl::S_MATRIX{});
    vhgl::ResetModelOperationCounts();
    Frame();
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::UpdateSkeletonWithRoot), 3u) << "three bodies, by their classes";
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::UpdateSkeleton), 1u) << "a weapon, by the hand it hangs on";
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::CopyRestPoseToPose), 4u);
    ASSERT_TRUE(model->NodesReady());
    const auto same = [](const std::vector<vhgl::S_MATRIX>& a, const std::vector<vhgl::S_MATRIX>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(vhgl::S_MATRIX)) == 0;
    };
    EXPECT_TRUE(same(nodesOf(model->GetBodyObject()), body));
    EXPECT_TRUE(same(nodesOf(weaponOf(spear)), weapon)) << "the weapon hangs on the body's hand as before";
    EXPECT_TRUE(same(nodesOf(bare->GetModelComponent()->GetBodyObject()), other));
    EXPECT_TRUE(same(nodesOf(rider->GetModelComponent()->GetBodyObject()), riding))
        << "the rider under its parent's node of this frame, though it stands before it in the lists";
    vhgl::S_MATRIX hand{};
    const int last = static_cast<int>(body.size()) - 1;
    ASSERT_TRUE(model->GetNodeMatrix(last, &hand));
    EXPECT_EQ(std::memcmp(&hand, &body[static_cast<std::size_t>(last)], sizeof hand), 0);
}

// A soldier is posed in the motion it plays at the frame's time, not at rest: two times give two
// poses, and the worker channels give the pose of the main thread byte for byte.
TEST_F(FigureResourcesDemoTest, ASoldierIsPosedInItsMotionAtItsTimeOnTheChannelsAsAtOnce) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CUnitDataBase* soldier = MakeNearSpearman();
    ASSERT_NE(soldier, nullptr);
    CUnitMdActionBase* action = soldier->GetActionComponent();
    // The walk, played from the frame's time on.
    const auto FrameAt = [&](float time) {
        action->motion = GetFigureResourceSet()->GetMotion(1);
        action->time = time;
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    };
    const auto nodesOf = [](const CUnitMainModelObject* object) {
        std::vector<vhgl::S_MATRIX> nodes;
        for (int n = 0; object != nullptr && n < object->PosedNodeCount(); ++n) nodes.push_back(*object->PosedNode(n));
        return nodes;
    };
    const auto same = [](const std::vector<vhgl::S_MATRIX>& a, const std::vector<vhgl::S_MATRIX>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(vhgl::S_MATRIX)) == 0;
    };
    CUnitMdModelBase* model = soldier->GetModelComponent();
    const auto weapon = [&] { return static_cast<CUnitMainModelObject*>(soldier->GetStatusComponent()->weaponObject); };
    FrameAt(0.0f);
    FrameAt(0.0f);
    ASSERT_TRUE(model->NodesReady());
    ASSERT_NE(soldier->GetMotionComponent()->GetHandle(), nullptr);
    const std::vector<vhgl::S_MATRIX> start = nodesOf(model->GetBodyObject());
    FrameAt(15.0f);
    const std::vector<vhgl::S_MATRIX> stride = nodesOf(model->GetBodyObject());
    const std::vector<vhgl::S_MATRIX> carried = nodesOf(weapon());
    ASSERT_FALSE(stride.empty());
    ASSERT_FALSE(carried.empty());
    EXPECT_FALSE(same(start, stride)) << "the legs have swung between the walk's first frame and its middle";

    ASSERT_TRUE(SetupUnitModelOpQueue());
    for (CUnitMainModelObject* object : {model->GetBodyObject(), weapon()}) std::fill(object->NodeStore().begin(), object->NodeStore().end(), vhgl::S_MATRIX{});
    vhgl::ResetModelOperationCounts();
    FrameAt(15.0f);
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::ApplyMotionToPose), 2u) << "the body's and the weapon's";
    EXPECT_TRUE(same(nodesOf(model->GetBodyObject()), stride));
    EXPECT_TRUE(same(nodesOf(weapon()), carried));
}

// A mounted officer linked to another figure takes that figure's node 23 as its node 38 once the
// frame's nodes are computed, and only while the link is on and the linked body is posed.
TEST_F(FigureResourcesDemoTest, AMountedOfficerLinkedToAFigureTakesItsNode23AsHisNode38) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    ReleaseUnitModelOpQueue();
    ResetMainView();
    GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f, 10.0f,
                            80000.0f, 1.5f, 1.0f);
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    const auto Make = [&](int slot, int kind, float x) {
        SUnitFigureDesc desc;
        desc.slot = slot;
        desc.kind = kind;
        // The cavalryman's body has nodes beyond 38.
        desc.modelId = 39;
        desc.textureId = 39;
        desc.position = {x, 0.0f, -500.0f, 1.0f};
        return manager.CreateFigure(desc);
    };
    CUnitDataBase* rider = Make(0, 3, 0.0f);
    CUnitDataBase* mount = Make(1, 0, 80.0f);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(mount, nullptr);
    UpdateUnitModels();
    CUnitMdModelBase* riding = rider->GetModelComponent();
    CUnitMdModelBase* carrying = mount->GetModelComponent();
    ASSERT_TRUE(riding->HasBodyObject());
    ASSERT_TRUE(carrying->NodesReady());
    vhgl::S_MATRIX saddle = vhgl::MatrixIdentity();
    saddle.m[3][0] = 123.0f;
    saddle.m[3][1] = 456.0f;
    const struct {
        const char* what;
        int link;
        bool posed;
        bool taken;
    } cases[] = {
        {"linked to a posed body", 1, true, true},
        {"no link", -1, true, false},
        {"the linked body not posed this frame", 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stores of their own at the identity, the linked body's node 23 marked.
        for (CUnitMdModelBase* model : {riding, carrying}) {
            ASSERT_TRUE(model->GetBodyObject()->ReserveNodes());
            ASSERT_GT(model->GetBodyObject()->PosedNodeCount(), kFigureLinkNode);
            std::ranges::fill(model->GetBodyObject()->NodeStore(), vhgl::MatrixIdentity());
        }
        carrying->GetBodyObject()->NodeStore()[24] = saddle;
        carrying->modelFlags = c.posed ? carrying->modelFlags | kModelNodesValid : carrying->modelFlags & ~kModelNodesValid;
        riding->SetLink(c.link);
        riding->FollowLink();
        const vhgl::S_MATRIX& node = *riding->GetBodyObject()->PosedNode(kFigureLinkNode);
        EXPECT_EQ(node.m[3][0] == 123.0f && node.m[3][1] == 456.0f, c.taken);
    }
    // Another kind has no link to follow.
    carrying->SetLink(0);
    std::ranges::fill(carrying->GetBodyObject()->NodeStore(), vhgl::MatrixIdentity());
    carrying->FollowLink();
    EXPECT_EQ(carrying->GetBodyObject()->PosedNode(kFigureLinkNode)->m[3][0], 0.0f);
}

// Keeps the opcodes of the records a channel was given.
struct CrowdRecordingSink final : IUnitModelCommandSink {
    bool Append(const vhgl::S_MODEL_OBJECT_RECORD& head, std::span<const vhgl::CommandWord> operands) override {
        std::vector<std::uint8_t> ops;
        for (std::uint8_t op : head.opcodes)
            if (op != 0) ops.push_back(op);
        records.push_back(ops);
        words.emplace_back(operands.begin(), operands.end());
        return true;
    }
    void Submit() override {}
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::vector<vhgl::CommandWord>> words;
};

// A queue whose records go to a recorder per channel while it lives.
struct SRecordingQueue {
    SRecordingQueue() { queue.UseSinks(&sinkArray); }
    ~SRecordingQueue() { queue.UseSinks(nullptr); }
    SRecordingQueue(const SRecordingQueue&) = delete;
    SRecordingQueue& operator=(const SRecordingQueue&) = delete;
    std::array<CrowdRecordingSink, kUnitModelChannels> sinks;
    std::array<IUnitModelCommandSink*, kUnitModelChannels> sinkArray = {&sinks[0], &sinks[1], &sinks[2]};
    CUnitModelOpQueue queue;
};

// Each crowd group's one skeleton: its rest pose and its figures' motion, then its hierarchy (and its
// palette, for an object that draws through one), on the channels in turn, and posed byte for byte
// as the main thread poses it.
TEST_F(FigureResourcesDemoTest, EachCrowdGroupPosesOneSkeletonOnTheChannelsInTurnAsAtOnce) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    ReleaseUnitModelOpQueue();
    CInstancedSection& crowds = *GetInstancedSection();
    const CFigureResourceSet* set = GetFigureResourceSet();
    // The recoil swings node 1, the blade of the crowds' weapon models.
    static vhgl::CMotionData2* recoil = nullptr;
    recoil = set->GetMotion(4);
    ASSERT_NE(recoil, nullptr);
    const int buffer = UnitModelDisplayBuffer();
    SCrowdGroup* moving = crowds.AcquireInstanceGroup(42, 38, &recoil);
    SCrowdGroup* still = crowds.AcquireInstanceGroup(50, 38, nullptr);
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(still, nullptr);
    CUnitMainModelObject* a = crowds.GroupObject(*moving, buffer, set->GetModel(42));
    CUnitMainModelObject* b = crowds.GroupObject(*still, buffer, set->GetModel(50));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(crowds.GroupMotion(*moving), recoil);
    EXPECT_EQ(crowds.GroupMotion(*still), nullptr);

    // Each group's nodes come from the frame's block of the buffer.
    SScratchBlock& block = figures::GetUnitModelManager()->FrameBlock(buffer);
    crowds.PoseGroupsNow(buffer, block);
    const std::vector<vhgl::S_MATRIX> posedA(a->NodeStore().begin(), a->NodeStore().end());
    const std::vector<vhgl::S_MATRIX> posedB(b->NodeStore().begin(), b->NodeStore().end());
    ASSERT_FALSE(posedA.empty());
    ASSERT_TRUE(a->PoseAtRest(vhgl::MatrixIdentity()));
    EXPECT_NE(std::memcmp(a->NodeStore().data(), posedA.data(), posedA.size() * sizeof(vhgl::S_MATRIX)), 0) << "the blade swung";
    // The still group's object draws through a palette: it is drawn after the group's hierarchy.
    std::vector<vhgl::S_VECTOR4> palette(3 * 256);
    b->paletteTarget = palette.data();

    {
        std::array<CrowdRecordingSink, kUnitModelChannels> sinks;
        std::array<IUnitModelCommandSink*, kUnitModelChannels> sinkArray = {&sinks[0], &sinks[1], &sinks[2]};
        CUnitModelOpQueue queue;
        queue.UseSinks(&sinkArray);
        crowds.EnqueueGroupSkeletons(queue, buffer, block);
        crowds.SubmitInstancedModels(queue, buffer);
        using Ops = std::vector<std::uint8_t>;
        // Each hierarchy scaled by its figures' class.
        EXPECT_EQ(sinks[0].records, (std::vector<Ops>{{kUnitOpDefaultMotion, kUnitOpApplyMotion, kUnitOpApplySkeleton}, {kUnitOpHierarchyScaled}}));
        EXPECT_EQ(sinks[1].records, (std::vector<Ops>{{kUnitOpDefaultMotion, kUnitOpApplySkeleton}, {kUnitOpHierarchyScaled, kUnitOpDrawPalette}}));
        EXPECT_TRUE(sinks[2].records.empty());
        queue.UseSinks(nullptr);
    }

    CUnitModelOpQueue queue;
    ASSERT_TRUE(queue.CreateChannels());
    for (CUnitMainModelObject* object : {a, b}) std::fill(object->NodeStore().begin(), object->NodeStore().end(), vhgl::S_MATRIX{});
    crowds.EnqueueGroupSkeletons(queue, buffer, block);
    queue.SubmitAll();
    crowds.SubmitInstancedModels(queue, buffer);
    queue.SubmitAll();
    queue.SubmitAll();
    ASSERT_EQ(a->NodeStore().size(), posedA.size());
    ASSERT_EQ(b->NodeStore().size(), posedB.size());
    EXPECT_EQ(std::memcmp(a->NodeStore().data(), posedA.data(), posedA.size() * sizeof(vhgl::S_MATRIX)), 0);
    EXPECT_EQ(std::memcmp(b->NodeStore().data(), posedB.data(), posedB.size() * sizeof(vhgl::S_MATRIX)), 0);
    queue.ReleaseChannels();
    const std::vector<vhgl::S_VECTOR4> onChannels = palette;
    std::fill(palette.begin(), palette.end(), vhgl::S_VECTOR4{});
    ASSERT_GT(b->BuildMatrixPalette(), 0u);
    EXPECT_EQ(std::memcmp(palette.data(), onChannels.data(), palette.size() * sizeof(vhgl::S_VECTOR4)), 0)
        << "the channels drew the palette the group's nodes give";

    // A group hung on another follows its root's channel after the roots, its object hanging
    // under its parent's nodes of the buffer, which it lets go once the frame's lists are built.
    still->parent = moving;
    {
        std::array<CrowdRecordingSink, kUnitModelChannels> sinks;
        std::array<IUnitModelCommandSink*, kUnitModelChannels> sinkArray = {&sinks[0], &sinks[1], &sinks[2]};
        CUnitModelOpQueue recording;
        recording.UseSinks(&sinkArray);
        crowds.SubmitInstancedModels(recording, buffer);
        using Ops = std::vector<std::uint8_t>;
        EXPECT_EQ(sinks[0].records, (std::vector<Ops>{{kUnitOpHierarchyScaled}, {kUnitOpDrawPalette}}));
        EXPECT_TRUE(sinks[1].records.empty());
        EXPECT_EQ(still->channel, moving->channel);
        EXPECT_EQ(b->attach.second.nodeMatrices, a->attach.first.nodeMatrices);
        EXPECT_EQ(b->RecordHead().secondNodeMatrices, a->attach.first.nodeMatrices);
        recording.UseSinks(nullptr);
    }
    crowds.ResetInstanceBuffers(buffer);
    EXPECT_EQ(b->attach.second.nodeMatrices, nullptr);
    still->parent = nullptr;
    b->paletteTarget = nullptr;
}

// Crowd figures of one model, texture and motion share one group: the group's object goes into the
// solid models once, drawn from the model's instanced copy, and each figure's copy, at its own
// place and turn, into the group's run of the batch's instance buffer of the frame. A figure whose
// group cannot be had (new groups blocked, none of its texture) draws a body of its own.
TEST_F(FigureResourcesDemoTest, CrowdFiguresOfOneGroupPlaceTheirCopiesInTheBatchsBufferAndTheGroupIsListedOnce) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    (void)MakeNearSpearman();
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    CInstancedSection& crowds = *GetInstancedSection();
    const auto Make = [&](int slot, float x, float turn, int texture) {
        SUnitFigureDesc desc = figures::FigureDescAt(5, slot, {x, 0.0f, -600.0f, 1.0f}, turn);
        desc.modelId = 42;
        desc.textureId = texture;
        return manager.CreateFigure(desc);
    };
    std::vector<CUnitDataBase*> crowd;
    for (const auto& [x, turn] : {std::pair{-150.0f, 0.0f}, std::pair{0.0f, 0.7f}, std::pair{160.0f, 2.0f}})
        crowd.push_back(Make(static_cast<int>(crowd.size()) + 1, x, turn, 38));
    for (const CUnitDataBase* f : crowd) ASSERT_NE(f, nullptr);
    const auto Frame = [] {
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    };
    Frame();
    const auto Crowd = [](CUnitDataBase* f) { return static_cast<CUnitMdModelInstance*>(f->GetModelComponent()); };
    SCrowdGroup* group = Crowd(crowd[0])->instanceGroup;
    ASSERT_NE(group, nullptr);
    for (CUnitDataBase* f : crowd) {
        EXPECT_TRUE(Crowd(f)->SharesGroup());
        EXPECT_EQ(Crowd(f)->instanceGroup, group);
    }
    CClothDrawSection& cloth = *GetClothDrawSection();
    EXPECT_EQ(cloth.Solid().OpaqueCount(), 3u) << "the spearman's body and weapon, the group's object once";
    const int buffer = UnitModelDisplayBuffer();
    ASSERT_EQ(crowds.PlacedCopies(*group, buffer), 3);
    CUnitMainModelObject* object = Crowd(crowd[0])->GetBodyObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->crowdCopies);
    EXPECT_NE(object->attach.first.modelData, GetFigureResourceSet()->GetModel(42)) << "the instanced copy";
    ASSERT_NE(object->instanceContext, nullptr);
    vhgl::CDX9VertexStream* stream = object->instanceContext->streams[buffer][0];
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->stride, vhgl::kInstanceMatrixColorBytes);
    const auto* written = static_cast<const std::uint8_t*>(stream->Lock(0, 3 * stream->stride, 0));
    ASSERT_NE(written, nullptr);
    std::vector<std::uint8_t> records(written, written + 3 * stream->stride);
    (void)stream->Unlock();
    for (CUnitDataBase* f : crowd) {
        std::array<std::uint8_t, vhgl::kInstanceMatrixColorBytes> expected{};
        vhgl::WriteInstanceMatrixColor(expected.data(), Crowd(f)->worldMatrix, nullptr);
        int found = 0;
        for (std::size_t k = 0; k < 3; ++k) found += std::memcmp(records.data() + k * stream->stride, expected.data(), expected.size()) == 0;
        EXPECT_EQ(found, 1) << "its own copy, where it stands and as it is turned";
    }

    crowds.BlockNewGroups(true);
    CUnitDataBase* alone = Make(4, 300.0f, 0.0f, 39);
    ASSERT_NE(alone, nullptr);
    Frame();
    EXPECT_FALSE(Crowd(alone)->SharesGroup());
    EXPECT_TRUE(Crowd(alone)->HasBodyObject());
    EXPECT_EQ(cloth.Solid().OpaqueCount(), 4u) << "its own body beside the group's object";
    EXPECT_EQ(crowds.PlacedCopies(*group, UnitModelDisplayBuffer()), 3);
}

// The shadow casters of a frame with a crowd: every sharing figure hands its group's object and
// its own box, the object to be drawn (all its copies at once) for the first of them only; a
// figure with a body of its own hands that body, drawn.
TEST_F(FigureResourcesDemoTest, ACrowdGroupsObjectIsDrawnIntoTheShadowsOnceForAllItsFigures) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CUnitDataBase* spearman = MakeNearSpearman();
    ASSERT_NE(spearman, nullptr);
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    MakeCrowdAndRunAFrame(3);
    ASSERT_FALSE(HasFatalFailure());
    struct Recorder final : figures::IFigureShadowRenderer {
        void QueueShadowCaster(const figures::SFigureShadowCaster& caster) override { casters.push_back(caster); }
        std::vector<figures::SFigureShadowCaster> casters;
    } recorder;
    const int queued = figures::QueueFigureShadowCasters(GetMainView().eye, 100000.0f, recorder);
    ASSERT_EQ(queued, 4);
    const CUnitMainModelObject* group = manager.GetFigure(1)->GetModelComponent()->GetBodyObject();
    int drawn = 0;
    int boxes = 0;
    for (const figures::SFigureShadowCaster& c : recorder.casters) {
        if (c.body == spearman->GetModelComponent()->GetBodyObject()) {
            EXPECT_TRUE(c.drawn) << "a body of its own";
            continue;
        }
        EXPECT_EQ(c.body, group);
        ++boxes;
        drawn += c.drawn ? 1 : 0;
    }
    EXPECT_EQ(boxes, 3) << "each sharer's box";
    EXPECT_EQ(drawn, 1) << "the group's object drawn once";
}

// The leave lets the crowds' instanced copies and their batches' buffers go with the figure
// resources, before the models: once the groups are given back (the first step of the resources'
// release) nothing is left in the model heap, whose block is then freed under them.
TEST_F(FigureResourcesDemoTest, TheLeaveLetsTheCrowdsCopiesGoBeforeTheModelHeapIsFreed) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    ASSERT_NE(MakeNearSpearman(), nullptr);
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    CInstancedSection& crowds = *GetInstancedSection();
    CFigureResourceSet& set = *GetFigureResourceSet();
    for (int model : kCrowdModels) ASSERT_GT(crowds.BatchesOf(model), 0) << model;
    bool buffers = false;
    for (int i = 0; i < crowds.BatchCount(); ++i) buffers = buffers || crowds.Batch(i).instances != nullptr;
    ASSERT_TRUE(buffers) << "the device made the batches' instance buffers";
    MakeCrowdAndRunAFrame(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(crowds.GroupsInUse(), 1) << "the two soldiers share a group, whose objects hold the copy";

    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) sprites->ClearBillboardSpriteSet();
    manager.ReleaseAllFigures();
    set.ReleaseFigureResources();
    for (int model : kCrowdModels) EXPECT_EQ(crowds.BatchesOf(model), 0) << model;
    for (int i = 0; i < crowds.BatchCount(); ++i) EXPECT_EQ(crowds.Batch(i).instances, nullptr) << "batch " << i;
    crowds.ReleaseAllGroups();
    EXPECT_EQ(set.ModelHeap()->GetUsedSize(), 0) << "something of the figures still lives in the model heap";
}

// A body skinned through a palette has it drawn from the frame's nodes right after its hierarchy,
// in the same record, and one with a parameter block has the block refreshed there; the worker
// channels draw the palette the main thread draws, byte for byte. The weapon's record keeps its
// hierarchy alone.
TEST_F(FigureResourcesDemoTest, ASoldierSkinnedThroughAPaletteHasItDrawnAfterItsHierarchyOnTheChannelsAsAtOnce) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CUnitDataBase* soldier = MakeNearSpearman();
    ASSERT_NE(soldier, nullptr);
    soldier->GetPositionComponent()->angles = {0.0f, 0.6f, 0.0f, 0.0f};
    const auto Frame = [] {
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    };
    Frame();
    CUnitMdModelBase* model = soldier->GetModelComponent();
    CUnitMainModelObject* body = model->GetBodyObject();
    ASSERT_NE(body, nullptr);
    std::vector<vhgl::S_VECTOR4> palette(3 * 256);
    int parameters = 0;
    body->paletteTarget = palette.data();
    body->attachments = &parameters;
    Frame();
    ASSERT_TRUE(model->NodesReady());
    const std::vector<vhgl::S_VECTOR4> atOnce = palette;
    const auto drawn = [](const std::vector<vhgl::S_VECTOR4>& p) {
        return std::any_of(p.begin(), p.end(), [](const vhgl::S_VECTOR4& v) { return v.x != 0.0f || v.w != 0.0f; });
    };
    ASSERT_TRUE(drawn(atOnce)) << "the palette is drawn at once from the nodes";

    {
        std::array<CrowdRecordingSink, kUnitModelChannels> sinks;
        std::array<IUnitModelCommandSink*, kUnitModelChannels> sinkArray = {&sinks[0], &sinks[1], &sinks[2]};
        CUnitModelOpQueue queue;
        queue.UseSinks(&sinkArray);
        queue.SetChannel(1);
        model->EnqueueHierarchy(queue);
        using Ops = std::vector<std::uint8_t>;
        EXPECT_EQ(sinks[1].records, (std::vector<Ops>{{kUnitOpHierarchyScaled, kUnitOpDrawPalette, kUnitOpBlendingPalette}, {kUnitOpHierarchy}}));
        body->attachments = nullptr;
        sinks[1].records.clear();
        model->EnqueueHierarchy(queue);
        EXPECT_EQ(sinks[1].records, (std::vector<Ops>{{kUnitOpHierarchyScaled, kUnitOpDrawPalette}, {kUnitOpHierarchy}}));
        queue.UseSinks(nullptr);
    }

    ASSERT_TRUE(SetupUnitModelOpQueue());
    std::fill(palette.begin(), palette.end(), vhgl::S_VECTOR4{});
    vhgl::ResetModelOperationCounts();
    Frame();
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::PrepareDrawPalette), 1u) << "the body's, not the weapon's";
    EXPECT_EQ(std::memcmp(palette.data(), atOnce.data(), palette.size() * sizeof(vhgl::S_VECTOR4)), 0);
    body->paletteTarget = nullptr;
}

// An officer wears the cape of his model's cloth chunk (a ponytail over its three bones) and a
// spearman none. After the hierarchy, on the same record, the officer's cloth is stepped by 1/30 s
// (the palette after the step: by the cloth worker, as the ponytail drives the bones it is made
// from); the spearman's record holds the hierarchy alone. Ridden forward on the worker channels,
// the cape swings off the place his back would hold it at and goes on moving from frame to frame.
TEST_F(FigureResourcesDemoTest, AnOfficersCapeIsSteppedAfterHisHierarchyAndSwingsAsHeRides) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CUnitDataBase* spearman = MakeNearSpearman();
    ASSERT_NE(spearman, nullptr);
    SUnitFigureDesc desc;
    desc.kind = 2;
    desc.slot = 1;
    desc.modelId = kCapedOfficerModel;
    desc.textureId = kCapedOfficerModel;
    desc.position = {150.0f, 0.0f, -500.0f, 1.0f};
    desc.angles = {0.0f, std::numbers::pi_v<float>, 0.0f, 0.0f};
    CUnitDataBase* officer = figures::GetUnitModelManager()->CreateFigure(desc);
    ASSERT_NE(officer, nullptr);
    const auto Frame = [] {
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    };
    Frame();
    CUnitMdModelBase* rider = officer->GetModelComponent();
    CUnitMdModelBase* foot = spearman->GetModelComponent();
    ASSERT_NE(rider->GetBodyObject(), nullptr);
    ASSERT_NE(foot->GetBodyObject(), nullptr);
    ASSERT_TRUE(rider->HasCloth());
    EXPECT_FALSE(foot->HasCloth());
    const vhgl::S_CLOTH_SET& cape = *rider->GetBodyObject()->clothSet;
    EXPECT_EQ(cape.ponytailCount, 1u);
    ASSERT_NE(cape.ponytails[0], nullptr);
    EXPECT_EQ(cape.ponytails[0]->disabledMask, 0u) << "every bone of the cape is in the skeleton";

    {
        using Ops = std::vector<std::uint8_t>;
        std::vector<vhgl::S_VECTOR4> palette(3 * 256);
        const struct {
            const char* what;
            CUnitMdModelBase* model;
            bool palette;
            std::vector<Ops> records;
        } cases[] = {
            // A body's hierarchy takes its class's node scale record, a weapon's none.
            {"officer", rider, false, {{kUnitOpHierarchyScaled, kUnitOpSimulateCloth}}},
            {"officer drawn through a palette", rider, true, {{kUnitOpHierarchyScaled, kUnitOpClothAndPalette}}},
            {"spearman", foot, false, {{kUnitOpHierarchyScaled}, {kUnitOpHierarchy}}},
            {"spearman drawn through a palette", foot, true, {{kUnitOpHierarchyScaled, kUnitOpDrawPalette}, {kUnitOpHierarchy}}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::array<CrowdRecordingSink, kUnitModelChannels> sinks;
            std::array<IUnitModelCommandSink*, kUnitModelChannels> sinkArray = {&sinks[0], &sinks[1], &sinks[2]};
            CUnitModelOpQueue queue;
            queue.UseSinks(&sinkArray);
            queue.SetChannel(2);
            CUnitMainModelObject* body = c.model->GetBodyObject();
            body->paletteTarget = c.palette ? palette.data() : nullptr;
            // A reset time is taken by the step it is set for, and the wind goes to the cloth.
            c.model->SetClothResetTime(0.5f);
            c.model->SetWind({30.0f, 0.0f, -20.0f, 1.0f});
            c.model->EnqueueHierarchy(queue);
            body->paletteTarget = nullptr;
            if (c.model == rider) {
                const vhgl::CClothBaseObject& tail = *cape.ponytails[0];
                EXPECT_EQ(c.model->clothResetTime, 0.0f);
                EXPECT_NE(tail.flags & vhgl::kClothResetPending, 0u);
                EXPECT_EQ(tail.timeScale, 0.5f);
                EXPECT_EQ(tail.wind.x, 30.0f);
                EXPECT_EQ(tail.wind.z, -20.0f);
            } else {
                EXPECT_EQ(c.model->clothResetTime, 0.5f) << "without cloth nothing takes it";
            }
            c.model->SetClothResetTime(0.0f);
            c.model->SetWind({0.0f, 0.0f, 0.0f, 1.0f});
            queue.UseSinks(nullptr);
            EXPECT_EQ(sinks[2].records, c.records);
            if (sinks[2].words.empty() || c.model != rider) continue;
            // The step's operands behind the scaled hierarchy's three: the cloth and 1/30 s, or the
            // palette, an unread word, the cloth and 1/30 s.
            const std::vector<vhgl::CommandWord>& w = sinks[2].words[0];
            const std::vector<vhgl::CommandWord> step =
                c.palette ? std::vector<vhgl::CommandWord>{vhgl::WordFromPointer(palette.data()), 0, vhgl::WordFromPointer(&cape), vhgl::WordFromFloat(1.0f / 30.0f)}
                          : std::vector<vhgl::CommandWord>{vhgl::WordFromPointer(&cape), vhgl::WordFromFloat(1.0f / 30.0f)};
            ASSERT_EQ(w.size(), 3 + step.size());
            EXPECT_EQ(std::vector<vhgl::CommandWord>(w.begin() + 3, w.end()), step);
        }
    }

    // On the channels: the officer rides forward, away from the camera (his back and cape towards it).
    ASSERT_TRUE(SetupUnitModelOpQueue());
    CUnitMainModelObject* body = rider->GetBodyObject();
    const auto InSpine = [&](int node) {
        const vhgl::S_MATRIX* spine = body->PosedNode(kOfficerSpineNode);
        const vhgl::S_MATRIX* n = body->PosedNode(node);
        EXPECT_TRUE(spine != nullptr && n != nullptr);
        if (spine == nullptr || n == nullptr) return vhgl::S_VECTOR4{};
        vhgl::S_MATRIX inverse{};
        EXPECT_TRUE(vhgl::MatrixInverse(inverse, *spine));
        const vhgl::S_MATRIX local = vhgl::MatrixMultiply(*n, inverse);
        return vhgl::S_VECTOR4{local.m[3][0], local.m[3][1], local.m[3][2], 1.0f};
    };
    Frame();
    ASSERT_TRUE(rider->NodesReady());
    // At rest the cape hangs down his back: its tip's bone well below the top of his spine
    // (104 below its first bone when straight) and 28 behind it, the demo's people being built at
    // twice their drawn size (their soldiers' class draws them at half).
    const vhgl::S_VECTOR4 rest = InSpine(kCapeTipNode);
    EXPECT_LT(rest.y, -80.0f);
    EXPECT_GT(rest.y, -114.0f);
    EXPECT_NEAR(rest.z, -28.0f, 4.0f);
    CUnitMdPositionBase* position = officer->GetPositionComponent();
    float swung = 0.0f;
    int moving = 0;
    vhgl::S_VECTOR4 last = rest;
    for (int frame = 0; frame < 20; ++frame) {
        position->position.z -= 20.0f;
        Frame();
        ASSERT_TRUE(rider->NodesReady());
        const vhgl::S_VECTOR4 tip = InSpine(kCapeTipNode);
        swung = std::max(swung, std::hypot(tip.y - rest.y, tip.z - rest.z));
        if (std::hypot(tip.y - last.y, tip.z - last.z) > 0.05f) ++moving;
        last = tip;
    }
    EXPECT_GT(swung, 5.0f) << "the cape trails behind the rider";
    EXPECT_GE(moving, 10) << "the cape moves from frame to frame";
    ReleaseUnitModelOpQueue();
}

// Every node of the scaled set stands v times as far from its first node as the plain set's does
// and its axes are v times as long.
void ExpectNodesScaledBy(const vhgl::S_MATRIX* scaled, const vhgl::S_MATRIX* plain, int nodes, float v) {
    ASSERT_GT(nodes, 1);
    const auto length = [](const vhgl::S_MATRIX& m, int row) {
        return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
    };
    for (int n = 0; n < nodes; ++n) {
        const vhgl::S_MATRIX& a = scaled[n];
        const vhgl::S_MATRIX& b = plain[n];
        for (int c = 0; c < 3; ++c) {
            const float want = v * (b.m[3][c] - plain[0].m[3][c]);
            EXPECT_NEAR(a.m[3][c] - scaled[0].m[3][c], want, 1e-3f * std::max(1.0f, std::fabs(want))) << "node " << n << " axis " << c;
        }
        for (int row = 0; row < 3; ++row) EXPECT_NEAR(length(a, row), v * length(b, row), 1e-3f * v) << "node " << n;
    }
}

// The same of two figures' bodies.
void ExpectNodesScaledBy(CUnitMdModelBase& scaled, CUnitMdModelBase& plain, float v) {
    ASSERT_TRUE(scaled.NodesReady());
    ASSERT_TRUE(plain.NodesReady());
    ASSERT_EQ(scaled.GetBodyObject()->PosedNodeCount(), plain.GetBodyObject()->PosedNodeCount());
    ExpectNodesScaledBy(scaled.GetBodyObject()->PosedNode(0), plain.GetBodyObject()->PosedNode(0),
                        scaled.GetBodyObject()->PosedNodeCount(), v);
}

// A figure of the kind, model and class in the slot, x along from the near spearman's place.
CUnitDataBase* MakeClassFigure(int slot, int kind, int model, int paramIndex, float x) {
    SUnitFigureDesc desc;
    desc.kind = kind;
    desc.slot = slot;
    desc.modelId = desc.textureId = model;
    desc.paramIndex = paramIndex;
    desc.position = {x, 0.0f, -500.0f, 1.0f};
    return figures::GetUnitModelManager()->CreateFigure(desc);
}

void UnitModelFrame() {
    UpdateUnitModels();
    BuildUnitModelDrawLists(GetMainView());
}

// Each figure's body is posed at its class's size: beside a figure of the same model at class 1
// (1.0), at once and on the worker channels alike; the channels get the body's hierarchy with the
// class's node scale record.
TEST_F(FigureResourcesDemoTest, EachFiguresNodesTakeTheScaleOfItsClass) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    (void)MakeNearSpearman();  // the main view, the channels let go
    figures::GetUnitModelManager()->DestroyFigureAt(0);
    const struct {
        const char* what;
        int kind;
        int model;
        int paramIndex;
        float scale;
    } cases[] = {
        {"battle soldier", 0, 38, 0, 0.5f}, {"battle horse", 3, 40, 2, 0.6f},  {"placed siege weapon", 6, 57, 5, 245.0f},
        {"map unit", 10, 39, 11, 0.25f},    {"townsfolk", 10, 70, 16, 0.03125f},
    };
    std::vector<std::pair<CUnitDataBase*, CUnitDataBase*>> pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float x = 40.0f * static_cast<float>(i);
        CUnitDataBase* scaled = MakeClassFigure(static_cast<int>(2 * i), cases[i].kind, cases[i].model, cases[i].paramIndex, x);
        CUnitDataBase* plain = MakeClassFigure(static_cast<int>(2 * i + 1), cases[i].kind, cases[i].model, 1, x);
        ASSERT_NE(scaled, nullptr);
        ASSERT_NE(plain, nullptr);
        pairs.emplace_back(scaled, plain);
    }
    const auto check = [&](const char* how) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(how) + ": " + cases[i].what);
            ExpectNodesScaledBy(*pairs[i].first->GetModelComponent(), *pairs[i].second->GetModelComponent(), cases[i].scale);
        }
    };
    UnitModelFrame();
    UnitModelFrame();
    check("at once");

    {
        SRecordingQueue recording;
        recording.queue.SetChannel(0);
        pairs[0].first->GetModelComponent()->EnqueueHierarchy(recording.queue);
        using Ops = std::vector<std::uint8_t>;
        EXPECT_EQ(recording.sinks[0].records, (std::vector<Ops>{{kUnitOpHierarchyScaled}})) << "the soldier's body, scaled by its class";
    }

    ASSERT_TRUE(SetupUnitModelOpQueue());
    UnitModelFrame();
    UnitModelFrame();
    check("on the channels");
}

// An officer's cape is bound to the nodes of whatever his body hangs under, as the frame finds
// it: mounted on a horse, its cloth takes the horse's model as its second one and is asked to
// start again from rest where it now hangs; while he stays mounted it is not bound again; taken
// off, it is unbound and starts again the same way.
TEST_F(FigureResourcesDemoTest, AnOfficersCapeIsBoundAgainWheneverHisBodyChangesItsParent) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    ASSERT_NE(MakeNearSpearman(), nullptr);
    CUnitDataBase* officer = MakeClassFigure(1, 2, kCapedOfficerModel, 1, 150.0f);
    ASSERT_NE(officer, nullptr);
    constexpr int kHorseSlot = 2;
    constexpr int kSeatNode = 13;
    CUnitDataBase* horse = MakeClassFigure(kHorseSlot, 3, 40, 2, -300.0f);
    ASSERT_NE(horse, nullptr);
    UnitModelFrame();
    CUnitMdModelBase* rider = officer->GetModelComponent();
    ASSERT_TRUE(rider->HasCloth());
    const CUnitMainModelObject* body = rider->GetBodyObject();
    const CUnitMainModelObject* mount = horse->GetModelComponent()->GetBodyObject();
    ASSERT_NE(mount, nullptr);
    const vhgl::CClothBaseObject& tail = *body->clothSet->ponytails[0];
    const auto Restarts = [&] { return (tail.flags & vhgl::kClothResetPending) != 0; };
    EXPECT_EQ(tail.secondModelData, nullptr);
    ASSERT_FALSE(Restarts()) << "the first step took the start from rest";

    figures::AttachFigure(kHorseSlot, 1, kSeatNode);
    rider->AttachToParent();
    EXPECT_EQ(tail.secondModelData, mount->attach.first.modelData) << "bound to the horse";
    EXPECT_EQ(body->parentBody, mount);
    EXPECT_EQ(body->parentNode, kSeatNode);
    EXPECT_TRUE(Restarts());
    UnitModelFrame();
    EXPECT_FALSE(Restarts()) << "the frame's step started it again";
    UnitModelFrame();
    EXPECT_FALSE(Restarts()) << "not bound again while the parent stays";
    EXPECT_EQ(tail.secondModelData, mount->attach.first.modelData);

    figures::DetachFigure(1);
    rider->AttachToParent();
    EXPECT_EQ(tail.secondModelData, nullptr) << "unbound";
    EXPECT_EQ(body->parentBody, nullptr);
    EXPECT_TRUE(Restarts());
    // Mounted again by the frame itself.
    figures::AttachFigure(kHorseSlot, 1, kSeatNode);
    UnitModelFrame();
    EXPECT_EQ(tail.secondModelData, mount->attach.first.modelData);
    EXPECT_EQ(body->parentBody, mount);
}

// A crowd group's one skeleton is posed at its figures' class, as a body of their own is: a group of
// battle soldiers (class 0, 0.5) beside a group of the same model, texture and motion at class 1
// (the class keeps them apart), at once and on the worker channels alike; the channels get each
// group's hierarchy with its class's node scale record.
TEST_F(FigureResourcesDemoTest, ACrowdGroupIsPosedAtItsFiguresClass) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    (void)MakeNearSpearman();
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    manager.DestroyFigureAt(0);
    std::array<CUnitDataBase*, 2> crowd{};
    for (int i = 0; i < 2; ++i) {
        SUnitFigureDesc desc = figures::FigureDescAt(5, i, {40.0f * static_cast<float>(i), 0.0f, -500.0f, 1.0f}, 0.0f);
        desc.modelId = 42;
        desc.textureId = 38;
        desc.paramIndex = i;
        crowd[static_cast<std::size_t>(i)] = manager.CreateFigure(desc);
        ASSERT_NE(crowd[static_cast<std::size_t>(i)], nullptr);
    }
    const auto Group = [&](int i) { return static_cast<CUnitMdModelInstance*>(crowd[static_cast<std::size_t>(i)]->GetModelComponent())->instanceGroup; };
    const auto check = [&](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_NE(Group(0), nullptr);
        ASSERT_NE(Group(1), nullptr);
        EXPECT_NE(Group(0), Group(1)) << "figures of two sizes share no skeleton";
        const CUnitMainModelObject* soldier = crowd[0]->GetModelComponent()->GetBodyObject();
        const CUnitMainModelObject* plain = crowd[1]->GetModelComponent()->GetBodyObject();
        ASSERT_TRUE(soldier != nullptr && plain != nullptr);
        ASSERT_EQ(soldier->PosedNodeCount(), plain->PosedNodeCount());
        ExpectNodesScaledBy(soldier->PosedNode(0), plain->PosedNode(0), soldier->PosedNodeCount(), 0.5f);
    };
    UnitModelFrame();
    UnitModelFrame();
    check("at once");
    {
        SRecordingQueue recording;
        GetInstancedSection()->SubmitInstancedModels(recording.queue, UnitModelDisplayBuffer());
        using Ops = std::vector<std::uint8_t>;
        EXPECT_EQ(recording.sinks[0].records, (std::vector<Ops>{{kUnitOpHierarchyScaled}}));
        EXPECT_EQ(recording.sinks[1].records, (std::vector<Ops>{{kUnitOpHierarchyScaled}}));
    }
    ASSERT_TRUE(SetupUnitModelOpQueue());
    UnitModelFrame();
    UnitModelFrame();
    check("on the channels");
}

// Through the display lists' buffers in turn, a crowd group is posed each frame into its object of
// the buffer that the frame's late update lists, and its figures draw that object there: three
// frames, three objects, each the one posed and listed in its frame.
TEST_F(FigureResourcesDemoTest, ACrowdGroupIsPosedIntoTheBufferItsFrameLists) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    (void)MakeNearSpearman();
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    manager.DestroyFigureAt(0);
    const bool made = GetDisplayListMgr() == nullptr;
    if (made) {
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
    }
    CDisplayListMgr& lists = *GetDisplayListMgr();
    std::array<CUnitMdModelInstance*, 2> crowd{};
    for (int i = 0; i < 2; ++i) {
        SUnitFigureDesc desc = figures::FigureDescAt(5, i, {60.0f * static_cast<float>(i), 0.0f, -500.0f, 1.0f}, 0.0f);
        desc.modelId = 42;
        desc.textureId = 38;
        CUnitDataBase* figure = manager.CreateFigure(desc);
        ASSERT_NE(figure, nullptr);
        crowd[static_cast<std::size_t>(i)] = static_cast<CUnitMdModelInstance*>(figure->GetModelComponent());
    }
    std::vector<const CUnitMainModelObject*> objects;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const std::uint32_t next = lists.UpdateBuffer();
        UpdateUnitModels();
        ASSERT_TRUE(lists.BeginWrite());
        EXPECT_EQ(lists.WriteBuffer(), next) << "the update knew the buffer its late update writes";
        BuildUnitModelDrawLists(GetMainView());
        lists.EndWrite();
        SCrowdGroup* group = crowd[0]->instanceGroup;
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(crowd[1]->instanceGroup, group);
        const CUnitMainModelObject* drawn = crowd[0]->GetBodyObject();
        EXPECT_EQ(drawn, group->objects[next]) << "the figures draw the group's object of the buffer";
        EXPECT_EQ(GetInstancedSection()->PlacedCopies(*group, static_cast<int>(next)), 2);
        ASSERT_NE(drawn, nullptr);
        EXPECT_NE(drawn->attach.first.nodeMatrices, nullptr) << "posed in its frame";
        if (std::find(objects.begin(), objects.end(), drawn) == objects.end()) objects.push_back(drawn);
    }
    EXPECT_EQ(objects.size(), 3u) << "one object a buffer";
    if (made) ReleaseDisplayListMgr();
}

// A camera module whose figure scale is 3.
class ZoomedViewModule final : public zorel::test::RecordingViewModule {
public:
    [[nodiscard]] float GetFigureScale() const override { return 3.0f; }
};

CViewModuleBase* MakeZoomedViewModule(std::int32_t /*kind*/, void* storage, std::size_t bytes) {
    return bytes >= sizeof(ZoomedViewModule) ? ::new (storage) ZoomedViewModule() : nullptr;
}

// A large flag of class 7 is drawn at the current camera module's figure scale (the camera's
// zoom), at 1 without a module; a city's flag (class 17) keeps its class's value.
TEST_F(FigureResourcesDemoTest, ABattleFlagGrowsWithTheCamerasZoomAndACitysFlagKeepsItsClass) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    (void)MakeNearSpearman();
    figures::GetUnitModelManager()->DestroyFigureAt(0);
    constexpr int kLargeFlagKind = 7;
    constexpr int kLargeFlagModel = 53;
    CUnitDataBase* zoomed = MakeClassFigure(0, kLargeFlagKind, kLargeFlagModel, 7, 0.0f);
    CUnitDataBase* city = MakeClassFigure(1, kLargeFlagKind, kLargeFlagModel, 17, 100.0f);
    CUnitDataBase* plainZoomed = MakeClassFigure(2, kLargeFlagKind, kLargeFlagModel, 1, 0.0f);
    CUnitDataBase* plainCity = MakeClassFigure(3, kLargeFlagKind, kLargeFlagModel, 1, 100.0f);
    ASSERT_TRUE(zoomed != nullptr && city != nullptr && plainZoomed != nullptr && plainCity != nullptr);
    UnitModelFrame();
    UnitModelFrame();
    {
        SCOPED_TRACE("no camera module");
        ExpectNodesScaledBy(*zoomed->GetModelComponent(), *plainZoomed->GetModelComponent(), 1.0f);
    }
    SetViewModuleFactoryForTests(&MakeZoomedViewModule);
    CreateViewModule(kViewModuleBattle);
    UnitModelFrame();
    UnitModelFrame();
    {
        SCOPED_TRACE("zoomed out three times");
        ExpectNodesScaledBy(*zoomed->GetModelComponent(), *plainZoomed->GetModelComponent(), 3.0f);
        ExpectNodesScaledBy(*city->GetModelComponent(), *plainCity->GetModelComponent(), 0.09375f);
    }
    DestroyViewModule();
    SetViewModuleFactoryForTests(nullptr);
}

// Each of the figures' passes sets the figures' render states and gives the device back the
// states it found, so that what is drawn after the figures is drawn as before them.
TEST_F(FigureResourcesDemoTest, EveryFigurePassGivesBackTheRenderStatesItFound) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CClothDrawSection* cloth = GetClothDrawSection();
    ASSERT_NE(cloth, nullptr);
    vhgl::CScene* made = vhgl::CreateScene(device_, nullptr);
    ASSERT_NE(made, nullptr);
    vhgl::CScene& scene = *made;
    const struct {
        const char* what;
        void (*pass)(CClothDrawSection&, vhgl::CScene&);
    } passes[] = {
        {"opaque", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawUnitModelsOpaque(s, false); }},
        {"blended", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawUnitModelsBlended(s, true); }},
        {"fading", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawUnitModelsFading(s, false); }},
        {"sprites", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawBillboardSides(s); }},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.what);
        device_->SetCullMode(static_cast<std::uint32_t>(platform::gfx::CullMode::None));
        device_->SetDepthFunc(7);
        device_->SetScissorTestEnable(1);
        device_->SetAlphaTestEnable(0);
        device_->SetAlphaTest(2, 77);
        device_->SetStencilEnable(1);
        vhgl::S_DX9_RENDER_STATE before;
        before.Assign(device_);
        p.pass(*cloth, scene);
        vhgl::S_DX9_RENDER_STATE after;
        after.Assign(device_);
        EXPECT_EQ(after.cullMode, before.cullMode);
        EXPECT_EQ(after.depthFunc, before.depthFunc);
        EXPECT_EQ(after.scissorTest, before.scissorTest);
        EXPECT_EQ(after.alphaTestEnable, before.alphaTestEnable);
        EXPECT_EQ(after.alphaFunc, before.alphaFunc);
        EXPECT_EQ(after.alphaRef, before.alphaRef);
        EXPECT_EQ(after.stencilEnable, before.stencilEnable);
        EXPECT_EQ(cloth->PassId(), kUnitPassNone);
    }
    (void)made->Release();
}

// The view's other model list is drawn with the figures' solid models: its opaque run in the
// opaque pass, its blended run in the blended pass, and in neither the fading nor the sprites'.
TEST_F(FigureResourcesDemoTest, TheModelPassesDrawTheViewsOtherModelListBesideTheFiguresSolidOnes) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    CClothDrawSection* cloth = GetClothDrawSection();
    ASSERT_NE(cloth, nullptr);
    const bool made = GetDisplayListMgr() == nullptr;
    if (made) {
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
    }
    CDisplayListMgr& lists = *GetDisplayListMgr();
    ASSERT_TRUE(lists.BeginWrite());
    lists.EndWrite();
    ASSERT_TRUE(lists.BeginRead());
    struct CountingList final : CDisplayListMgr::SDisplayListBase {
        void Clear(std::uint32_t) override {}
        void ClearAll() override {}
        void DrawSolid(vhgl::CScene&, std::uint32_t b) const override { solid.push_back(b); }
        void DrawSolidAlphaCut(vhgl::CScene&, std::uint32_t) const override {}
        void DrawBlended(vhgl::CScene&, std::uint32_t b) const override { blended.push_back(b); }
        void DrawBlendedUnblended(vhgl::CScene&, std::uint32_t) const override {}
        void DrawSolidAlt(vhgl::CScene&, std::uint32_t) const override {}
        void DrawExtraAlt(vhgl::CScene&, std::uint32_t) const override {}
        void DrawSolidAndBlended(vhgl::CScene&, std::uint32_t b) const override { both.push_back(b); }
        [[nodiscard]] bool HasEntries(std::uint32_t) const override { return true; }
        mutable std::vector<std::uint32_t> solid, blended, both;
    };
    CountingList other;
    CDisplayListMgr::SDisplayListBase* kept = lists.lists[0][kUnitOtherModelList];
    lists.lists[0][kUnitOtherModelList] = &other;
    vhgl::CScene* scene = vhgl::CreateScene(device_, nullptr);
    ASSERT_NE(scene, nullptr);
    const struct {
        const char* what;
        void (*pass)(CClothDrawSection&, vhgl::CScene&);
        std::size_t solid, blended;
    } passes[] = {
        {"opaque", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawUnitModelsOpaque(s, false); }, 1, 0},
        {"blended", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawUnitModelsBlended(s, true); }, 0, 1},
        {"fading", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawUnitModelsFading(s, false); }, 0, 0},
        {"sprites", [](CClothDrawSection& c, vhgl::CScene& s) { c.DrawBillboardSides(s); }, 0, 0},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.what);
        other.solid.clear();
        other.blended.clear();
        p.pass(*cloth, *scene);
        EXPECT_EQ(other.solid, std::vector<std::uint32_t>(p.solid, lists.ReadBuffer()));
        EXPECT_EQ(other.blended, std::vector<std::uint32_t>(p.blended, lists.ReadBuffer()));
        EXPECT_TRUE(other.both.empty());
    }
    (void)scene->Release();
    lists.lists[0][kUnitOtherModelList] = kept;
    lists.EndRead();
    if (made) ReleaseDisplayListMgr();
}

TEST_F(FigureResourcesDemoTest, TheDemosCommonFiguresLoadThroughTheSetUp) {
    ASSERT_TRUE(SetUpUnitModelSystem());
    // The billboard animations read with the resources, and the sprite set's batches built.
    ASSERT_NE(GetBillboardAnimationManager(), nullptr);
    EXPECT_TRUE(GetBillboardAnimationManager()->IsLoaded());
    ASSERT_NE(GetBillboardSpriteSet(), nullptr);
    EXPECT_EQ(GetBillboardSpriteSet()->BuiltBatches(), 6);
    const CFigureResourceSet* set = GetFigureResourceSet();
    for (int n = 0; n < 278; ++n) EXPECT_NE(set->GetModel(n), nullptr) << "model " << n;
    for (int s = 0; s < 174; ++s) EXPECT_NE(set->GetTextureSlot(s), nullptr) << "texture " << s;
    // The far figures' sprites, twelve a pack, and with them every sprite row has its picture.
    for (int s = kFigureSpriteFirstSlot; s < kFigureSpriteFirstSlot + kFigureSpritePacks * kFigureSpritesPerPack; ++s)
        EXPECT_NE(set->GetTextureSlot(s), nullptr) << "sprite " << s;
    EXPECT_EQ(set->GetTextureSlot(kFigureSpriteFirstSlot + kFigureSpritePacks * kFigureSpritesPerPack), nullptr);
    EXPECT_TRUE(GetBillboardSpriteSet()->BuildBillboardSpriteSet(kBillboardSetUpScale));
    for (int id : {86, 93, 94, 150, 170, 173}) EXPECT_NE(set->GetTexture(id), nullptr) << "variant " << id;
    for (int n = 0; n < kFigureCommonMotions; ++n) EXPECT_NE(set->GetMotion(n), nullptr) << "motion " << n;
    EXPECT_EQ(set->GetMotion(kFigureCommonMotions), nullptr);
    // A composite shows the variant over its base's other contexts.
    const vhgl::CDX9TexContext* composite = set->GetTexture(100);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->GetEntry(0), set->GetTextureSlot(100)->GetEntry(0));
    ASSERT_NE(figures::GetUnitModelManager(), nullptr);
    EXPECT_TRUE(figures::GetUnitModelManager()->HasPool());
    ASSERT_NE(GetFlagTextureManager(), nullptr);
    EXPECT_EQ(GetFlagTextureManager()->LargeFlagCapacity(), kLargeFlagSlots);
    TearDownUnitModelSystem();
    EXPECT_EQ(GetFigureResourceSet(), nullptr);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(FlagTexturesTest, ADeviceResetPaintsEveryFlagAgain) {
    ASSERT_EQ(flags().AcquireSmallFlag(2), 0);
    Painter painter;
    ASSERT_EQ(flags().RenderFlagTextures(painter), 1);
    application_services::GetApplicationServices().unitModelDeviceReset();
    EXPECT_FALSE(flags().SmallFlagPainted(0));
    EXPECT_EQ(flags().RenderFlagTextures(painter), 1);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(FigureResourcesTest, ADuelLoadsItsParticipantsMotionsAndItsReleaseKeepsTheCommonSlots) {
    databuild::G1mSkeleton skeleton;
    skeleton.idMap = {0};
    skeleton.bones.resize(1);
    databuild::G1mFile file;
    file.chunks = {databuild::SkeletonChunk(skeleton)};
    const std::string model = databuild::WriteG1m(file);
    databuild::G2aMotion motion;
    motion.frameCount = 10;
    const std::string motionBytes = databuild::WriteG2a(motion);
    std::string models;
    std::string duelMotions;
    std::string horseMotions;
    ASSERT_TRUE(databuild::ZpItemPack({model, model}, &models));
    ASSERT_TRUE(databuild::ZpItemPack(std::vector<std::string>(20, motionBytes), &duelMotions));
    ASSERT_TRUE(databuild::ZpItemPack(std::vector<std::string>(5, motionBytes), &horseMotions));
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(848, models));
    ASSERT_TRUE(writer.AddStored(857, duelMotions));
    ASSERT_TRUE(writer.AddStored(860, horseMotions));
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    CFigureResourceSet* set = GetFigureResourceSet();
    ASSERT_TRUE(set->CreateFigureHeaps());
    PutMotion(0, 30);
    PutMotion(154, 30);
    // Two participants of motion set 1 in column 2: pack 857 fills 228-245 and stops there.
    EXPECT_FALSE(set->LoadDuelFigures(nullptr, {278, 279, 300}, {}, {{1, 2}, {1, 2}})) << "the other packs are missing";
    EXPECT_NE(set->GetModel(278), nullptr);
    EXPECT_NE(set->GetModel(279), nullptr);
    EXPECT_EQ(set->GetModel(300), nullptr) << "an item the pack lacks leaves its slot empty";
    for (int n = 155; n <= 159; ++n) EXPECT_NE(set->GetMotion(n), nullptr) << n;
    for (int n = 228; n <= 245; ++n) EXPECT_NE(set->GetMotion(n), nullptr) << n;
    EXPECT_EQ(set->GetMotion(227), nullptr);
    EXPECT_EQ(set->GetMotion(246), nullptr) << "the pack's items past its last slot are left";
    EXPECT_EQ(set->GetMotion(160), nullptr);
    set->ReleaseDuelFigures();
    EXPECT_EQ(set->GetModel(278), nullptr);
    EXPECT_EQ(set->GetMotion(228), nullptr);
    EXPECT_EQ(set->GetMotion(155), nullptr);
    EXPECT_NE(set->GetMotion(0), nullptr) << "the common slots stay";
    EXPECT_NE(set->GetMotion(154), nullptr);
    set->ReleaseFigureResources();
    set->DestroyFigureHeaps();
}

}  // namespace
}  // namespace zorel::test
