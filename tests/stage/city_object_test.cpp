// The map's city objects over a city of the test's own: the record, the part models by
// prosperity, facilities and detail, the matrices of the city layout, the garrison (guards,
// torches, fires) as the prosperity and the owner change, the damage effect at a fifth of the
// ceiling, the facility-built effect, the city view's ambient sound, the map positions and the
// stage's release.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/archive.h"
#include "app/screen_settings.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/system/matrix.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/city_object.h"
#include "stage/objects/model_resource.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bytes.h"

namespace zorel::test {
namespace {

// Drives one city object and its game record through the calls that turn the record into models,
// matrices, guard figures and effects. A typical test edits record(), the object's matrices or its
// detail level, calls UpdateEffects or AcquireModels, then compares the object's slots with the
// figure manager's own counts. The game data, stage pool, figure and flag managers and renderer
// are globals, so SetUp builds a known state and TearDown takes it apart again. UpdateEffects
// builds on what the last call left in the slots, so cases that need a fresh fill call StopEffects
// first. The last two tests need no fixture.
constexpr int kCity = 5;  // layout model 4
constexpr int kCityForce = 2;
constexpr int kCityCorps = 3;
constexpr int kCityRuler = 120;
constexpr float kStandX = 1000.0f;
constexpr float kTorchX = 3000.0f;

// The translation sits in row 3 and the turn stays identity, so a point placed through this matrix
// is simply shifted by x, y and z.
vhgl::S_MATRIX At(float x, float y, float z) {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// City 5 held by force 2 (ruler 120) through corps 3, two walls of 3000 under a ceiling of 3000,
// and a city object whose layout has every guard stand, torch point and fire point.
class CityObjectTest : public StageFixture {
protected:
    // The game data and renderer are reset before the city is filled in, because a reset
    // afterwards would wipe the record the tests rely on.
    void SetUp() override {
        StageFixture::SetUp();
        ResetGameData();
        ResetPlayRender();
        StartFigures();
        CGame& game = GetGameData();
        CCity& c = game.cities[kCity];
        c.gundanId = kCityCorps;
        game.gundans[kCityCorps].id = kCityCorps;
        game.gundans[kCityCorps].forceId = kCityForce;
        game.forces[kCityForce].id = kCityForce;
        game.forces[kCityForce].rulerId = kCityRuler;
        // Stage 0 goes with the two filled entries of taikyuu below. The other two entries are 0,
        // yet a city set up like this shows no damage effect, so those zeros do not count as the
        // weakest wall.
        c.battleStageId = 0;
        game.battleStages[0].stageByte[2] = 2;
        // This is the ceiling the damage test measures against: a fifth of 3000 is 600.
        c.extraWord = 3000;
        c.taikyuu = {3000, 3000, 0, 0};
        c.hanei = 3;
        CCityObject& o = city();
        // The kind is the city id by which the object finds its record, so it has to match the
        // pool index used by record().
        o.kind = kCity;
        // Stands fill the matrices from 25 on and torch points those from 55 on. Each x is the
        // base plus the slot number, so an x read back tells which point was used. The bases must
        // stay well away from 0, because a point whose x is about 0 counts as missing and ends the
        // fill.
        for (int i = 0; i < CCityObject::kGuards; ++i) o.matrices[static_cast<std::size_t>(25 + i)] = At(kStandX + static_cast<float>(i), 50.0f, 2000.0f);
        for (int i = 0; i < CCityObject::kTorches; ++i) o.matrices[static_cast<std::size_t>(55 + i)] = At(kTorchX + static_cast<float>(i), 60.0f, 0.0f);
        // Matrices 103 and 104 are the two fire points. Their x, y and z all differ, so the
        // workshop test can tell which parts are added to the workshop's place and which are taken
        // as they are.
        o.matrices[103] = At(5.0f, 7.0f, 9.0f);
        o.matrices[104] = At(6.0f, 8.0f, 10.0f);
    }
    void TearDown() override {
        // The effects are stopped while the figure manager and the renderer still exist, since the
        // guards live in the one and the torches and fires in the other.
        city().StopEffects();
        StopFigures();
        ResetPlayRender();
        ResetGameData();
        StageFixture::TearDown();
    }
    static CCityObject& city() { return GetStage().cityObjects.pool[kCity]; }
    static CCity& record() { return GetGameData().cities[kCity]; }
    // The unit-figure manager with its pool, and the flags' texture slots.
    static void StartFigures() {
        // ASSERT macros return from the function they stand in, which is why this helper is void.
        // A failure here leaves the helper but does not stop SetUp from going on.
        ASSERT_TRUE(figures::CreateUnitModelManager(GetGameHeap()));
        ASSERT_TRUE(figures::GetUnitModelManager()->InitFigurePool(GetGameHeap()));
        CreateFlagTextureManager();
        GetFlagTextureManager()->InitSlots();
    }
    static void StopFigures() {
        // The pool is released through the manager, so this has to come before the manager is
        // destroyed.
        if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->ReleaseFigurePool();
        figures::DestroyUnitModelManager();
        DestroyFlagTextureManager();
    }
    // Counts all figures in the manager, not only the city's. Comparing it with GuardsIn shows
    // whether a guard was destroyed or merely dropped from its slot.
    static int Figures() { return figures::GetUnitModelManager()->FigureCount(); }
    static CUnitDataBase* Guard(int i) { return figures::GetUnitModelManager()->GetFigure(city().guardFigures[static_cast<std::size_t>(i)]); }
    // How many of the slots [first, last) hold a figure, and how many a torch.
    static int GuardsIn(int first, int last) {
        int n = 0;
        // Uses IsFigureIndex and not a test against -1, because other values out of range, such as
        // 15660, also mean an empty slot.
        for (int i = first; i < last; ++i) n += CCityObject::IsFigureIndex(city().guardFigures[static_cast<std::size_t>(i)]) ? 1 : 0;
        return n;
    }
    static int TorchesIn(int first, int last) {
        int n = 0;
        for (int i = first; i < last; ++i) n += city().torchEffects[static_cast<std::size_t>(i)] != nullptr ? 1 : 0;
        return n;
    }
};

TEST_F(CityObjectTest, TheRecordIsSevenBytesAndANewCityHasNoFigures) {
    CCityObject fresh;
    for (std::int32_t figure : fresh.guardFigures) EXPECT_EQ(figure, -1);
    EXPECT_EQ(fresh.damageEffect, nullptr);
    // Eight bytes are written: two words and four single bytes. The last one, 0xEE, is there to be
    // left unread, so a position of 7 shows that Load stops at the end of the record.
    const std::string bytes = ByteWriter().U16(300).U16(420).U8(45).U8(17).U8(2).U8(0xEE).Str();
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(fresh.Load(archive));
    EXPECT_EQ(archive.Position(), 7u);
    EXPECT_EQ(fresh.gridX, 300);
    EXPECT_EQ(fresh.gridZ, 420);
    EXPECT_EQ(fresh.rotation, 45);
    EXPECT_EQ(fresh.kind, 17);
    EXPECT_EQ(fresh.state, 2);
    // The in-use flag, the height and the scale are not in the seven bytes, so these checks cover
    // what the object holds besides the record after a load.
    EXPECT_EQ(fresh.flags & CArtificialObject::kInUse, CArtificialObject::kInUse);
    EXPECT_EQ(fresh.height, 0.0f);
    EXPECT_EQ(fresh.scale, 1.0f);
    EXPECT_EQ(fresh.GetFootprint(3), std::make_pair(5, 5));
    EXPECT_EQ(fresh.GetPartCount(), 22);
    EXPECT_EQ(fresh.GetClassValue(), 7);
}

TEST_F(CityObjectTest, APartTakesItsModelByProsperityFacilityAndDetail) {
    // Without the registry's full-detail models every city draws its low-detail ones: layout 4
    // gives main models 56 and 57.
    record().nougyouHouseId = {3, 5, 9, 40};
    // The arrays go with parts in runs of five, a centre followed by four slots: shougyou has
    // parts 2 to 6, nougyou 7 to 11 and bunka 12 to 16. A slot's part is the centre plus 1 plus
    // the slot number, so nougyou slot 2 is part 7 + 1 + 2 = 10.
    record().nougyouHouseLevel = {1, 1, 1, 1};
    record().bunkaHouseId = {17, 0, 0, 0};
    record().bunkaHouseLevel = {1, 0, 0, 0};
    record().shougyouHouseId = {2, 0, 0, 0};
    record().shougyouHouseLevel = {0, 0, 0, 0};
    struct Case {
        const char* what;
        int prosperity;
        int part;
        int model;
    };
    // In these rows a facility's model is 218 plus its kind: kind 9 gives 227 and kind 17 gives
    // 235. The centres fit the same row at steps of 7 (218, 225, 232, 239). A kind has to belong
    // to the group whose slot holds it, so kinds 3 and 5 in nougyou slots give -1.
    const Case cases[] = {
        {"the city", 0, 0, 57},
        {"the town inside", 0, 1, 56},
        {"no districts at prosperity 0", 0, 2, -1},
        {"district 1's centre", 2, 2, 218},
        {"district 2's centre", 2, 7, 225},
        {"district 3's centre", 2, 12, 232},
        {"district 4's centre", 2, 17, 239},
        {"kind 9 in group 2 slot 2", 2, 10, 227},
        {"kind 5 is not group 2's", 2, 9, -1},
        {"kind 3 is not group 2's", 2, 8, -1},
        {"a kind of 40 is none", 2, 11, -1},
        {"kind 17 in group 3 slot 0", 3, 13, 235},
        {"a slot not built", 3, 3, -1},
        {"a level above 3 counts as not 0", 7, 2, 218},
    };
    for (const Case& c : cases) {
        // Only the prosperity changes between cases. PartModelId works from the record as it
        // stands, so no models have to be acquired first.
        record().hanei = static_cast<std::uint8_t>(c.prosperity);
        EXPECT_EQ(city().PartModelId(c.part), c.model) << c.what;
    }
    EXPECT_EQ(city().GetKindModelId(), 56);
    // For an id past the last city the two calls differ: PartModelId refuses with -1, while
    // GetKindModelId falls back to layout 0. Callers of GetKindModelId therefore get a usable
    // model id even for a bad kind.
    city().kind = 60;
    EXPECT_EQ(city().PartModelId(0), -1) << "no city of id 60";
    EXPECT_EQ(city().GetKindModelId(), 52) << "layout 0 in low detail";
}

TEST_F(CityObjectTest, AtDetailLevelThreeOnlyTheTwoMainPartsAreTaken) {
    record().hanei = 3;
    record().shougyouHouseId = {1, 2, 3, 4};
    record().shougyouHouseLevel = {1, 1, 1, 1};
    // Level 2 is the last level at which district parts are taken and level 3 the first at which
    // they are not, so the pair pins the boundary.
    for (int level : {0, 2, 3}) {
        SCOPED_TRACE(level);
        city().ReleaseModels();
        // Cleared on each pass so that the 6.0 checked below must come from this AcquireModels
        // call and not from the pass before.
        city().boundsMax = {0.0f, 0.0f, 0.0f, 1.0f};
        city().lodLevel = level;
        city().AcquireModels();
        EXPECT_NE(city().GetPartModel(0), nullptr);
        EXPECT_NE(city().GetPartModel(1), nullptr);
        for (int part : {2, 3, 6}) EXPECT_EQ(city().GetPartModel(part) != nullptr, level < 3) << part;
        // Part 8 is the first slot of the second district. The record gives it no facility, so it
        // stays empty at near levels too, where its neighbours in district 1 are taken.
        EXPECT_EQ(city().GetPartModel(7 + 1), nullptr) << "an empty facility place has none";
        if (level < 3) {
            EXPECT_EQ(city().GetPartModelId(3), 219);
        }
        EXPECT_EQ(city().boundsMax.y, 6.0f) << "the fixed city box";
    }
    city().ReleaseModels();
    for (int part = 0; part < CCityObject::kParts; ++part) EXPECT_EQ(city().GetPartModel(part), nullptr);
}

// With the registry's models: near, a city takes its full-detail models and its district models
// with their model data; from detail level 1 on its main models are the low-detail ones, and at
// level 3 the district parts take nothing. A visible city outlines its box.
TEST_F(CityObjectTest, WithTheRegistryTheDetailLevelPicksTheModelsAndTheOutlineTheirBox) {
    // The screen settings are global, so the quality is kept here and put back at the end for the
    // tests that follow.
    const std::uint8_t quality = GetScreenSettings().cgQuality;
    OpenArchive(StageModelEntries());
    MakeDevice();
    auto registry = std::make_unique<CModelResource>();
    // The registry is loaded before it is installed, so that the city finds the models and
    // textures in place when it first acquires them.
    ASSERT_TRUE(registry->LoadCityModels());
    ASSERT_TRUE(registry->LoadCityTextures());
    ASSERT_TRUE(registry->LoadObjectTextures());
    SetModelResource(registry.get());
    record().hanei = 3;
    record().shougyouHouseId = {1, 0, 0, 0};
    record().shougyouHouseLevel = {1, 0, 0, 0};
    struct Case {
        std::uint8_t quality;
        int level;
        int main;  // part 1's model; part 0's is the next
        int facility;  // part 3's, -1 when not taken
    };
    // Full-detail main models need both quality 1 and level 0. Either quality 2 or a level from 1
    // up gives the low-detail pair, which is 52 higher: 4 becomes 56. The facility depends on the
    // level alone, so quality 2 at level 0 still takes model 219.
    const Case cases[] = {{1, 0, 4, 219}, {1, 1, 56, 219}, {1, 3, 56, -1}, {2, 0, 56, 219}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << int{c.quality} << " level " << c.level);
        GetScreenSettings().cgQuality = c.quality;
        city().ReleaseModels();
        city().lodLevel = c.level;
        city().AcquireModels();
        // GetKindModelId looks at the quality but not at the detail level. At quality 1 and level
        // 1 it still answers 4 while part 1 has in fact taken model 56, so it can't stand in for
        // GetPartModelId.
        EXPECT_EQ(city().GetKindModelId(), c.quality == 2 ? 56 : 4);
        EXPECT_EQ(city().GetPartModelId(1), c.main);
        EXPECT_EQ(city().GetPartModelId(0), c.main + 1);
        ASSERT_NE(city().GetPartModel(0), nullptr);
        // The model id is also the index into the registry's models. The part points at the
        // registry's own model data, so the registry has to outlive the acquired parts.
        EXPECT_EQ(city().GetPartModel(0)->attach.first.modelData, registry->models[static_cast<std::size_t>(c.main + 1)]);
        EXPECT_EQ(city().GetPartModel(0), &city().ownModels[0]) << "city models are never instanced";
        CStageModelObject* facility = city().GetPartModel(3);
        if (c.facility < 0) {
            EXPECT_EQ(facility, nullptr);
        } else {
            EXPECT_EQ(city().GetPartModelId(3), c.facility);
            ASSERT_NE(facility, nullptr);
            EXPECT_EQ(facility->attach.first.modelData, registry->models[static_cast<std::size_t>(c.facility)]);
        }
    }

    // The debug outline: four red sides around the city's model box, only while it is visible.
    GetScreenSettings().cgQuality = 1;
    city().lodLevel = 0;
    city().AcquireModels();
    city().matrices[0] = vhgl::MatrixIdentity();
    // The main view is shared, so a copy is kept and put back after drawing.
    const CView kept = GetMainView();
    // The eye stands above and in front of the origin and looks at it, where the identity matrix
    // has just put the city.
    GetMainView().SetEye({0.0f, 2000.0f, -3000.0f, 1.0f});
    GetMainView().SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
    GetMainView().UpdateMatrices();
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor, 0xFF000000u, 1.0f, 0));
    for (const bool visible : {false, true}) {
        city().flags = visible ? CArtificialObject::kVisible : 0;
        // The batch counter also holds what was drawn before, so the test takes the difference
        // around the call: one primitive for each of the four sides.
        const std::uint32_t before = device_->Batch().primitiveCount;
        city().DrawOutline(device_);
        EXPECT_EQ(device_->Batch().primitiveCount - before, visible ? 4u : 0u) << visible;
    }
    device_->EndScene();
    GetMainView() = kept;

    // The city lets go of its parts first, as they point into the registry. The global pointer is
    // cleared next, so that nothing can reach the registry once it is released and freed.
    city().ReleaseModels();
    SetModelResource(nullptr);
    registry->Release();
    registry.reset();
    GetScreenSettings().cgQuality = quality;
}

// Prosperity 3 means 30 guards and 14 torches, prosperity 2 means 15 and 4. Going down must empty
// only the slots above the new count and leave the lower ones untouched, not rebuild the garrison.
TEST_F(CityObjectTest, ACityFromProsperityThreeToTwoLosesItsUpperGuardsAndTorches) {
    record().hanei = 3;
    city().UpdateEffects();
    ASSERT_EQ(GuardsIn(0, 30), 30);
    ASSERT_EQ(TorchesIn(0, 14), 14);
    EXPECT_EQ(Figures(), 30);
    // Each guard is a large flag on its stand, turned to the season's heading, with the owner's
    // colour and its ruler for a key (no name): the flags share the force's texture slot.
    CUnitDataBase* first = Guard(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPositionComponent()->position.x, kStandX);
    EXPECT_EQ(first->GetPositionComponent()->position.y, 50.0f);
    EXPECT_EQ(first->GetPositionComponent()->GetAngles()->y, GetSeasonalHeading());
    // The cast below is only valid for a figure of this kind, so a mismatch has to end the test
    // here.
    ASSERT_EQ(first->GetStatusComponent()->figureKind, 7);
    const auto* flag = static_cast<const CUnitMdLargeHataStates*>(first->GetStatusComponent());
    EXPECT_EQ(flag->modelId, 53);
    EXPECT_EQ(flag->paramIndex, 17);
    EXPECT_EQ(flag->flagKey, kCityForce);
    EXPECT_EQ(flag->flagKey2, kCityRuler);
    EXPECT_EQ(flag->flagOption, 0);
    ASSERT_GE(flag->flagSlot, 0);
    // All 30 guards carry the same force and ruler keys, so they share one texture slot, and its
    // user count equals the number of guards.
    EXPECT_EQ(GetFlagTextureManager()->LargeFlagUsers(flag->flagSlot), 30);
    EXPECT_EQ(city().torchEffects[13]->kind, 233);
    EXPECT_EQ(city().torchEffects[13]->worldMatrix.m[3][0], kTorchX + 13.0f);
    EXPECT_EQ(city().damageEffect, nullptr) << "the walls stand";

    // The indices and pointers are kept from before the drop. Finding the same values afterwards
    // shows that the lower guards and torches are the same ones and were not destroyed and made
    // anew.
    const auto kept = city().guardFigures;
    const auto torches = city().torchEffects;
    record().hanei = 2;
    city().UpdateEffects();
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(city().guardFigures[i], kept[i]) << "guard " << i << " stays";
    EXPECT_EQ(GuardsIn(15, 30), 0);
    EXPECT_EQ(Figures(), 15) << "the upper guards are gone from the manager";
    // The flag pointer belongs to guard 0, which stays at prosperity 2, so it can still be read
    // after the upper guards are destroyed.
    EXPECT_EQ(GetFlagTextureManager()->LargeFlagUsers(flag->flagSlot), 15) << "and have given their flag slot back";
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(city().torchEffects[i], torches[i]) << "torch " << i << " stays";
    EXPECT_EQ(TorchesIn(4, 14), 0);
    // The kept pointer can still be read because a released effect only has its slot marked free.
    // The city's own pointer has been cleared by then, as the count above shows.
    EXPECT_EQ(torches[4]->kind, kFreeEffectKind) << "a released torch's slot is free";

    // A second update at the same level changes nothing.
    city().UpdateEffects();
    EXPECT_EQ(Figures(), 15);
    EXPECT_EQ(TorchesIn(0, 14), 4);
}

TEST_F(CityObjectTest, AStandOrPointTheLayoutLacksEndsTheFill) {
    struct Case {
        int prosperity;
        int missingStand;
        int guards;
        int missingTorch;
        int torches;
    };
    // The first row would fill 15 stands at prosperity 2, but stand 9 is missing, so only stands 0
    // to 8 get a guard: 9 in all. Guards and torches stop independently, each at its own gap.
    const Case cases[] = {{2, 9, 9, 2, 2}, {3, 20, 20, 10, 10}, {3, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingStand);
        // Guards left from the case before would hide the gap, so each fill starts from empty
        // slots.
        city().StopEffects();
        record().hanei = static_cast<std::uint8_t>(c.prosperity);
        const vhgl::S_MATRIX stand = city().matrices[static_cast<std::size_t>(25 + c.missingStand)];
        const vhgl::S_MATRIX torch = city().matrices[static_cast<std::size_t>(55 + c.missingTorch)];
        // Only x is changed, while y and z keep their values, so x alone decides whether a point
        // is there. The value 1.0e-6 shows that the test for 0 has a tolerance; the torch point
        // below uses an exact 0.
        city().matrices[static_cast<std::size_t>(25 + c.missingStand)].m[3][0] = 1.0e-6f;
        city().matrices[static_cast<std::size_t>(55 + c.missingTorch)].m[3][0] = 0.0f;
        city().UpdateEffects();
        EXPECT_EQ(GuardsIn(0, 30), c.guards) << "the stands after the missing one stay empty";
        EXPECT_EQ(TorchesIn(0, 14), c.torches);
        city().matrices[static_cast<std::size_t>(25 + c.missingStand)] = stand;
        city().matrices[static_cast<std::size_t>(55 + c.missingTorch)] = torch;
    }
}

TEST_F(CityObjectTest, TheGarrisonGoesWithTheOwnerOrAtProsperityOneOnlyWhenSlot25Stands) {
    struct Case {
        const char* what;
        int prosperity;
        bool ownerGone;
        int guardsLeft;
    };
    // The lower garrison fills slots 0 to 14 and leaves slot 25 empty. That slot decides whether
    // the garrison is cleared, so the 15 guards stay in both the second and the fourth case, while
    // a full garrison of 30 goes.
    const Case cases[] = {
        {"a full garrison, the owner gone", 3, true, 0},
        {"the lower garrison, the owner gone", 2, true, 15},
        {"a full garrison at prosperity 1", 3, false, 0},
        {"the lower garrison at prosperity 1", 2, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        city().StopEffects();
        // The case before may have changed either the owner or the prosperity, so both are set
        // again before the first fill.
        record().gundanId = kCityCorps;
        record().hanei = static_cast<std::uint8_t>(c.prosperity);
        city().UpdateEffects();
        if (c.ownerGone) record().gundanId = 0xFF;
        else record().hanei = 1;
        city().UpdateEffects();
        EXPECT_EQ(GuardsIn(0, 30), c.guardsLeft);
        EXPECT_EQ(Figures(), c.guardsLeft);
    }
}

TEST_F(CityObjectTest, AFigureIndexIsValidBelow15660AndAFailedFigureIsTriedAgain) {
    for (const auto& [index, valid] : {std::pair{-1, false}, {0, true}, {15659, true}, {15660, false}}) {
        EXPECT_EQ(CCityObject::IsFigureIndex(index), valid) << index;
    }
    // A slot holding 15660 is empty: the fill gives it a figure of the manager.
    record().hanei = 2;
    // 15660 is the first value out of range. If the fill tested only for -1, it would take this
    // slot as occupied and guard 0 would never appear.
    city().guardFigures[0] = 15660;
    city().UpdateEffects();
    EXPECT_NE(Guard(0), nullptr);
    // The guards are stopped while their manager is still there. IsFigureIndex checks only the
    // range, so an index left over from the old manager would look valid to the next one and the
    // slot would not be filled.
    city().StopEffects();

    // Without a manager, or with every slot of it taken, the slots stay empty until there is room.
    StopFigures();
    city().UpdateEffects();
    EXPECT_EQ(GuardsIn(0, 30), 0);
    StartFigures();
    const vhgl::S_VECTOR4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    // The manager hands out slots in rising order, which the loop checks while filling the pool.
    // The next request then fails with -1.
    for (int i = 0; i < figures::kFigureSlots; ++i) ASSERT_EQ(figures::CreateMapHorseFigure(origin, 2, 0.0f), i);
    EXPECT_EQ(figures::CreateMapHorseFigure(origin, 2, 0.0f), -1);
    city().UpdateEffects();
    EXPECT_EQ(city().guardFigures[0], -1);
    // One free slot is enough for exactly one guard. The fill goes from slot 0 upwards, so guard 0
    // takes it and the rest stay empty until a later update.
    figures::GetUnitModelManager()->DestroyFigureAt(15659);
    city().UpdateEffects();
    EXPECT_EQ(city().guardFigures[0], 15659) << "tried again with the freed slot";
    EXPECT_EQ(GuardsIn(1, 30), 0);
}

TEST_F(CityObjectTest, TheDamageEffectShowsAtAFifthOfTheCeilingAndAlwaysAtProsperityZero) {
    struct Case {
        const char* what;
        int prosperity;
        int weakest;
        bool shown;
    };
    // The limit is 3000 / 5 = 600 and is itself included: 600 shows the effect and 601 does not.
    // Wall 0 stays at 3000 throughout, so it is the weakest wall that counts. At prosperity 0 the
    // walls don't matter.
    const Case cases[] = {
        {"just above a fifth", 2, 601, false},
        {"at a fifth", 2, 600, true},
        {"below", 3, 10, true},
        {"prosperity 0, walls whole", 0, 3000, true},
    };
    // The damage effect is placed by matrix 0, so a distinct x here shows that it stands at the
    // city itself.
    city().matrices[0] = At(70.0f, 80.0f, 90.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record().hanei = static_cast<std::uint8_t>(c.prosperity);
        record().taikyuu[1] = static_cast<std::uint16_t>(c.weakest);
        city().UpdateEffects();
        ASSERT_EQ(city().damageEffect != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(city().damageEffect->kind, 311);
            EXPECT_EQ(city().damageEffect->worldMatrix.m[3][0], 70.0f) << "at the city";
        }
    }
    // Repaired walls take it away again.
    record().hanei = 2;
    // Whole walls alone would not be enough after the last case, since prosperity 0 shows the
    // effect whatever the walls are. The prosperity has to rise as well.
    record().taikyuu[1] = 3000;
    city().UpdateEffects();
    EXPECT_EQ(city().damageEffect, nullptr);
}

TEST_F(CityObjectTest, AWorkshopLightsItsTwoFiresAtTheFirePointsOwnHeight) {
    record().hanei = 1;
    // Kind 6 in slot 1 lands on part 2 + 1 + 1 = 4 and gives model 218 + 6 = 224, the one that
    // lights fires.
    record().shougyouHouseId = {0, 6, 0, 0};
    record().shougyouHouseLevel = {0, 1, 0, 0};
    // The height of 999 is far from the fire points' 7 and 8, so a fire that took its height from
    // the workshop would be plain to see.
    city().matrices[4] = At(400.0f, 999.0f, 800.0f);
    ASSERT_EQ(city().PartModelId(4), 224);
    city().UpdateEffects();
    ASSERT_NE(city().fireEffects[0], nullptr);
    ASSERT_NE(city().fireEffects[1], nullptr);
    EXPECT_EQ(city().fireEffects[0]->kind, 241);
    const float* at = city().fireEffects[0]->worldMatrix.m[3];
    // The fire point's x and z are added to the workshop's: 400 + 5 = 405 and 800 + 9 = 809. The
    // height comes from the fire point alone. The second fire takes matrix 104, so its x is 400 +
    // 6 = 406.
    EXPECT_EQ(at[0], 405.0f);
    EXPECT_EQ(at[1], 7.0f) << "not the workshop's height";
    EXPECT_EQ(at[2], 809.0f);
    EXPECT_EQ(city().fireEffects[1]->worldMatrix.m[3][0], 406.0f);
    city().lodLevel = 3;
    // The burning fires are stopped first, so an empty slot afterwards shows that the update at
    // level 3 did not light them again.
    city().StopEffects();
    city().UpdateEffects();
    EXPECT_EQ(city().fireEffects[0], nullptr) << "far away the workshop is not taken";
    EXPECT_EQ(GuardsIn(0, 30), 0) << "prosperity 1 has no guards";
}

TEST_F(CityObjectTest, AFacilityEffectPlaysAtItsDistrictsPlace) {
    // The x of each matrix is 100 times its part number, so the effect's x names the part it was
    // played at.
    for (int part = 0; part < CCityObject::kParts; ++part) city().matrices[static_cast<std::size_t>(part)] = At(100.0f * static_cast<float>(part), 1.0f, 2.0f);
    struct Case {
        int kind;
        int slot;
        int part;  // -1 none
    };
    // Each part follows from the kind's group and the slot: kind 27 belongs to the fourth
    // district, so slot 3 gives 17 + 1 + 3 = 21. Kinds 7 and 14 fall on the numbers of district
    // centres and give no effect, nor does a slot past 3. Kind 17 is a real facility with a model
    // but plays none either.
    const Case cases[] = {{9, 2, 10}, {17, 0, -1}, {1, 0, 3}, {6, 3, 6}, {27, 3, 21}, {22, 1, 19}, {7, 0, -1}, {14, 0, -1}, {2, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " slot " << c.slot);
        // Effects of the case before are cleared, so the last persistent effect can only come from
        // this call, and none at all means nothing was played.
        ResetPlayRender();
        rings_->Manager().StopAllEffects();
        city().PlayFacilityEffect(c.kind, c.slot);
        const CEffectSlot* effect = rings_->LastPersistent();
        if (c.part < 0) {
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->kind, 317);
        EXPECT_EQ(effect->worldMatrix.m[3][0], 100.0f * static_cast<float>(c.part));
        EXPECT_EQ(effect->owner, nullptr) << "played once, kept by nobody";
    }
}

TEST_F(CityObjectTest, TheLayoutPutsTheFacilityPlacesInTheirDistrictsFrame) {
    // Each layout matrix turned a quarter about y (x to -z, z to x) and moved by its number.
    std::array<vhgl::S_MATRIX, CCityObject::kMatrices> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        vhgl::S_MATRIX& m = out[k];
        m = vhgl::S_MATRIX{};
        m.m[0][2] = -1.0f;
        m.m[1][1] = 1.0f;
        m.m[2][0] = 1.0f;
        m.m[3][0] = 10.0f * static_cast<float>(k);
        m.m[3][3] = 1.0f;
    }
    std::array<vhgl::S_MATRIX, CCityObject::kMatrices> m{};
    // The layout's order is not the city's: centres 2, 7, 12 and 17 come from layout matrices 7,
    // 6, 4 and 5. At both ends of the tail the shift is 17, as matrix 25 comes from 8 and matrix
    // 104 from 87.
    CCityObject::ComposeMatrices(out.data(), m);
    auto x = [&m](int i) { return m[static_cast<std::size_t>(i)].m[3][0]; };
    auto y = [&m](int i) { return m[static_cast<std::size_t>(i)].m[3][1]; };
    auto z = [&m](int i) { return m[static_cast<std::size_t>(i)].m[3][2]; };
    struct Case {
        int matrix;
        float x, y, z;
    };
    // With this turn an offset (x, y, z) becomes (z, y, -x). For matrix 3 the offset (-70, 1, -25)
    // becomes (-25, 1, 70), which is added to the centre at x = 70 and gives (45, 1, 70). An
    // offset added without the turn would fail here.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0.0f},       {1, 0.0f, 0.0f, 0.0f},
        {2, 70.0f, 0.0f, 0.0f},      {3, 70.0f - 25.0f, 1.0f, 70.0f},  // out[7] and offset B (-70, 1, -25)
        {6, 70.0f + 25.0f, 1.0f, -70.0f},
        {7, 60.0f, 0.0f, 0.0f},      {8, 60.0f - 45.0f, 1.0f, 63.0f},  // out[6] and offset A (-63, 1, -45)
        {12, 40.0f, 0.0f, 0.0f},     {16, 40.0f + 45.0f, 1.0f, -63.0f},
        {17, 50.0f, 0.0f, 0.0f},     {19, 50.0f + 45.0f, 1.0f, 63.0f},
        {22, 30.0f, 0.0f, 0.0f},     {23, 10.0f, 0.0f, 0.0f}, {24, 20.0f, 0.0f, 0.0f},
        {25, 80.0f, 0.0f, 0.0f},     {104, 870.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(x(c.matrix), c.x) << c.matrix;
        EXPECT_FLOAT_EQ(y(c.matrix), c.y) << c.matrix;
        EXPECT_FLOAT_EQ(z(c.matrix), c.z) << c.matrix;
    }
    EXPECT_EQ(m[3].m[0][2], -1.0f) << "a facility place keeps its district's turn";

    // Without the registry only the city's own matrix is there, ten units below its base.
    city().gridX = 32;
    city().gridZ = 64;
    city().height = 100.0f;
    city().Place();
    // The half added to the grid cell puts the city at the cell's centre: column 32 lies at 32.5
    // steps and row 64 at 64.5.
    EXPECT_FLOAT_EQ(city().GetMatrix(0).m[3][0], 32.5f * kObjectStepSize);
    EXPECT_FLOAT_EQ(city().GetMatrix(1).m[3][1], 90.0f);
    EXPECT_FLOAT_EQ(city().GetMatrix(1).m[3][2], 64.5f * kObjectStepSize);
    // SetUp had put a stand here, so the 0 shows that Place overwrites the old layout matrices.
    // With x at 0, a later UpdateEffects would find no stand to fill.
    EXPECT_EQ(city().GetMatrix(25).m[3][0], 0.0f) << "no guard stands without the layout";
}

TEST_F(CityObjectTest, TheStagesReleaseStopsTheEffectsOfTheFirstSixtyCities) {
    record().hanei = 2;
    city().UpdateEffects();
    ASSERT_EQ(GuardsIn(0, 15), 15);
    CCityObject& spare = GetStage().cityObjects.pool[65];
    // The effect is given the address of the pointer that holds it, as its owner. Index 65 lies
    // outside the 60 objects whose effects Release stops.
    spare.damageEffect = GetRenderManager()->PlayEffect(311, spare.matrices[0], &spare.damageEffect, 0);
    GetStage().Release();
    EXPECT_EQ(GuardsIn(0, 30), 0);
    EXPECT_EQ(Figures(), 0);
    EXPECT_EQ(TorchesIn(0, 14), 0);
    EXPECT_NE(spare.damageEffect, nullptr) << "a city object past the 60 is left alone";
    // Release left this pointer set and TearDown only stops city 5, so it is cleared by hand and
    // doesn't linger in the shared pool.
    spare.damageEffect = nullptr;
}

TEST(CityMapPosition, EachCityHasItsPlaceAndABadIdTakesCityZeros) {
    struct Case {
        int city;
        int x;
        int z;
    };
    // The valid ids run from 0 to 59. 60 and -1 are the nearest bad ids on either side, and both
    // fall back to city 0's place.
    const Case cases[] = {{0, 295682, 53391}, {27, 121688, 107272}, {59, 129397, 229930}, {60, 295682, 53391}, {-1, 295682, 53391}};
    for (const Case& c : cases) EXPECT_EQ(GetCityMapPosition(c.city), std::make_pair(c.x, c.z)) << c.city;
}

// Without a sound system the ambient calls still ask for their sound, but nothing plays.
TEST(CityAmbientSe, LevelsOneToThreeAskForTheirSoundAndAnyOtherOnlyStops) {
    StartSoundLog();
    struct Case {
        int level;
        const char* sound;  // null: none asked for
        bool result;
    };
    // The result is false when a sound was asked for but could not start, which is the outcome for
    // levels 1 to 3 here. Levels 0 and 4 only have to stop the last sound, and that counts as
    // success.
    const Case cases[] = {{1, "Se 141", false}, {2, "Se 142", false}, {3, "Se 143", false}, {0, nullptr, true}, {4, nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A handle other than 0 is planted before each call, so the 0 afterwards shows that the
        // old sound was let go at all levels, even where a new one was asked for and failed.
        StageAmbientSeHandle() = 9;
        EXPECT_EQ(PlayCityAmbientSe(c.level), c.result);
        EXPECT_EQ(StageAmbientSeHandle(), 0u) << "the last sound let go, nothing in its place";
        EXPECT_FALSE(IsStageAmbientSePlaying());
        // Each case expects just its own sound, so taking the log must also empty it for the next
        // one.
        const std::vector<std::string> log = TakeSoundLog();
        EXPECT_EQ(log, c.sound != nullptr ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
    StopSoundLog();
}

}  // namespace
}  // namespace zorel::test
