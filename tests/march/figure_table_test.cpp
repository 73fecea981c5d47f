// The unit-figure table as the army figures use it: the figures each creation makes, the full
// table, deletion with and without deferral, the pose, motion, scale, force and mount link of a
// figure and its pick test; and the stage objects' draw entries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/provisional_unit_figure_models.h"
#include "battle/provisional_unit_figures.h"
#include "battle/provisional_unit_models.h"
#include "data/game.h"
#include "march/stage_draw_entry.h"
#include "tools/databuild/unit_figure_models.h"

namespace zorel::test {
namespace {

constexpr int kTableForce = 3;
constexpr int kTableCorps = 4;
constexpr int kTableCity = 5;
constexpr int kTableUnit = 9;
// A troop kind of foot and one of horse.
constexpr std::uint8_t kTableFootKind = 2;
constexpr std::uint8_t kTableHorseKind = 6;

using Figure = CMapFigureTable::SMapFigure;

class FigureTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateMapFigureTable();
        CGame& game = GetGameData();
        game.forces[kTableForce].id = kTableForce;
        game.gundans[kTableCorps].id = kTableCorps;
        game.gundans[kTableCorps].forceId = kTableForce;
        game.cities[kTableCity].id = kTableCity;
        game.cities[kTableCity].gundanId = kTableCorps;
        game.butais[kTableUnit].id = kTableUnit;
        game.butais[kTableUnit].cityId = kTableCity;
        game.heikas[kTableFootKind].attr[0] = 0;
        game.heikas[kTableHorseKind].attr[0] = 1;
    }
    void TearDown() override {
        DestroyMapFigureTable();
        ResetGameData();
    }

    static CMapFigureTable& Table() { return *GetMapFigureTable(); }
    static const Figure* At(int id) { return Table().FindFigure(id); }
    static CButai& Unit() { return GetGameData().butais[kTableUnit]; }
    static vhgl::S_VECTOR4 Point(float x = 0.0f, float z = 0.0f) { return {x, 0.0f, z, 1.0f}; }
};

TEST_F(FigureTableTest, EachCreationMakesItsKindOfFigure) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<int()> create;
        int kind;
        int model;
        int parameter;
    };
    const vhgl::S_VECTOR4 p = Point(10.0f, 20.0f);
    const auto boat = [](std::uint8_t third) { return [third] { Unit().kindId3 = third; }; };
    const auto troops = [](std::uint8_t heika) { return [heika] { Unit().heikaId = heika; }; };
    const Case cases[] = {
        {"a foot soldier", troops(kTableFootKind), [&] { return CreateSoldierFigure(p, kTableUnit, 0.5f); }, kFigureKindSoldier, 38, 0},
        {"a horse soldier", troops(kTableHorseKind), [&] { return CreateSoldierFigure(p, kTableUnit, 0.5f); }, kFigureKindSoldier, 39, 0},
        {"an officer", [] {}, [&] { return CreateArmyOfficerFigure(p, 12, 0.5f); }, kFigureKindOfficer, kFigureModelOfficer, 0},
        {"a party's mount", [] {}, [&] { return CreateMountFigure(p, 10, 0.5f); }, kFigureKindMount, 40, 10},
        {"a squad's mount", [] {}, [&] { return CreateMountFigure(p, 11, 0.5f); }, kFigureKindMount, 40, 11},
        {"a boat of type 22", [] {}, [&] { return CreateBoatFigure(p, 22, 0.5f); }, kFigureKindMount, 63, 22},
        {"a unit boat of kind 22", boat(22), [&] { return CreateUnitBoatFigure(p, kTableUnit, 0.5f); }, kFigureKindMount, 63, 22},
        {"a unit boat of kind 23", boat(23), [&] { return CreateUnitBoatFigure(p, kTableUnit, 0.5f); }, kFigureKindMount, 64, 23},
        {"a unit boat of kind 24", boat(24), [&] { return CreateUnitBoatFigure(p, kTableUnit, 0.5f); }, kFigureKindMount, 65, 24},
        {"a unit boat of kind 25", boat(25), [&] { return CreateUnitBoatFigure(p, kTableUnit, 0.5f); }, kFigureKindMount, 66, 25},
        {"a unit boat of kind 26", boat(26), [&] { return CreateUnitBoatFigure(p, kTableUnit, 0.5f); }, kFigureKindMount, 63, 26},
        {"a commander's flag", [] {}, [&] { return CreateCommanderFlagFigure(p, 0.5f); }, kFigureKindCommanderFlag, 53, 0},
        {"a force's flag", [] {}, [&] { return CreateForceFlagFigure(p, 0.5f); }, kFigureKindForceFlag, 54, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const int id = c.create();
        const Figure* figure = At(id);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->figureKind, c.kind);
        EXPECT_EQ(figure->model, c.model);
        EXPECT_EQ(figure->parameter, c.parameter);
        EXPECT_FLOAT_EQ(figure->position.x, 10.0f);
        EXPECT_FLOAT_EQ(figure->position.z, 20.0f);
        EXPECT_FLOAT_EQ(figure->heading, 0.5f);
        EXPECT_FLOAT_EQ(figure->scale, 1.0f);
        EXPECT_EQ(figure->motion, kFigureMotionStand);
        Table().DestroyFigure(id);
    }
}

TEST_F(FigureTableTest, ASoldierTakesItsUnitsForceAndAFlagTheForceItIsGiven) {
    const int soldier = CreateSoldierFigure(Point(), kTableUnit, 0.0f);
    ASSERT_NE(At(soldier), nullptr);
    EXPECT_EQ(At(soldier)->force, kTableForce);
    EXPECT_EQ(At(soldier)->unit, kTableUnit);

    const int flag = CreateForceFlagFigure(Point(), 0.0f);
    EXPECT_EQ(At(flag)->force, -1) << "a flag has no colour until it is given a force";
    SetFigureForce(flag, 7, 1.25f, 0);
    EXPECT_EQ(At(flag)->force, 7);
    EXPECT_FLOAT_EQ(At(flag)->heading, 1.25f);

    // A mount coloured keeps what it was made with.
    const int mount = CreateMountFigure(Point(), 11, 0.0f);
    SetFigureForce(mount, 7, 0.0f, 0);
    EXPECT_EQ(At(mount)->parameter, 11);
    EXPECT_EQ(At(mount)->force, 7);
}

TEST_F(FigureTableTest, AFullTableGivesMinusOneToEveryCreation) {
    for (int i = 0; i < CMapFigureTable::kFigures; ++i) ASSERT_EQ(CreateForceFlagFigure(Point(), 0.0f), i);
    EXPECT_EQ(Table().FindFreeSlot(), -1);
    const vhgl::S_VECTOR4 p = Point();
    const std::function<int()> creations[] = {
        [&] { return CreateSoldierFigure(p, kTableUnit, 0.0f); }, [&] { return CreateArmyOfficerFigure(p, 1, 0.0f); },
        [&] { return CreateMountFigure(p, 10, 0.0f); },          [&] { return CreateBoatFigure(p, 22, 0.0f); },
        [&] { return CreateUnitBoatFigure(p, kTableUnit, 0.0f); }, [&] { return CreateCommanderFlagFigure(p, 0.0f); },
        [&] { return CreateForceFlagFigure(p, 0.0f); },
    };
    for (const auto& create : creations) EXPECT_EQ(create(), -1);
    EXPECT_EQ(Table().FigureCount(), CMapFigureTable::kFigures);

    // A slot given back is the next one taken.
    Table().DestroyFigure(777);
    EXPECT_EQ(Table().FindFreeSlot(), 777);
    EXPECT_EQ(CreateSoldierFigure(p, kTableUnit, 0.0f), 777);
}

TEST_F(FigureTableTest, WithoutATableNothingIsMadeOrChanged) {
    DestroyMapFigureTable();
    EXPECT_EQ(CreateSoldierFigure(Point(), kTableUnit, 0.0f), -1);
    EXPECT_EQ(CreateForceFlagFigure(Point(), 0.0f), -1);
    SetArmyFigurePose(0, Point(), 0.0f);
    SetFigureMotion(0, 1);
    DestroyFigureIfAny(0);
    EXPECT_FALSE(HitTestArmyFigure(0, SScreenPoint{}, SFigurePickRay{}));
    CreateMapFigureTable();
}

TEST_F(FigureTableTest, DeletionFreesTheSlotOrWhileDeferredOnlyMarksIt) {
    struct Case {
        const char* what;
        bool deferred;
        std::function<void(int)> remove;
        bool stays;   // the figure still holds its slot
        bool marked;  // and is marked for release
    };
    const Case cases[] = {
        {"destroyed", false, [](int id) { Table().DestroyFigure(id); }, false, false},
        {"destroyed while deferred", true, [](int id) { Table().DestroyFigure(id); }, true, true},
        {"destroyed if any", false, [](int id) { DestroyFigureIfAny(id); }, false, false},
        {"destroyed if any while deferred", true, [](int id) { DestroyFigureIfAny(id); }, true, true},
        {"freed", false, [](int id) { Table().FreeFigure(id); }, false, false},
        {"freed while deferred", true, [](int id) { Table().FreeFigure(id); }, false, false},
        {"released", false, [](int id) { Table().ReleaseFigure(id); }, false, false},
        {"released while deferred", true, [](int id) { Table().ReleaseFigure(id); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = CreateForceFlagFigure(Point(), 0.0f);
        Table().deferredRelease = c.deferred;
        c.remove(id);
        Table().deferredRelease = false;
        const Figure* figure = At(id);
        EXPECT_EQ(figure != nullptr, c.stays);
        if (figure != nullptr) {
            EXPECT_EQ(figure->releaseMarked, c.marked);
        }
        EXPECT_EQ(Table().FindFreeSlot() == id, !c.stays);
        Table().FreeMarkedFigures();
        EXPECT_EQ(At(id), nullptr) << "the marked figures are freed at the end of the deferral";
    }
}

TEST_F(FigureTableTest, DeletionOfNoFigureDoesNothing) {
    const int id = CreateForceFlagFigure(Point(), 0.0f);
    for (int bad : {-1, -2, CMapFigureTable::kFigures, CMapFigureTable::kFigures + 1, id + 1}) {
        SCOPED_TRACE(bad);
        DestroyFigureIfAny(bad);
        Table().DestroyFigure(bad);
        Table().FreeFigure(bad);
        EXPECT_EQ(Table().FigureCount(), 1);
    }
}

TEST_F(FigureTableTest, MotionsOutsideZeroToFortyNineAndBadIdsChangeNothing) {
    const int id = CreateSoldierFigure(Point(), kTableUnit, 0.0f);
    struct Case {
        int motion;
        int after;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {49, 49}, {50, 49}, {-1, 49}, {1000, 49}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        SetFigureMotion(id, c.motion);
        EXPECT_EQ(At(id)->motion, c.after);
    }
    for (int bad : {-1, id + 1, CMapFigureTable::kFigures}) {
        SetFigureMotion(bad, kFigureMotionWalk);
        SetArmyFigurePose(bad, Point(5.0f, 5.0f), 1.0f);
        SetFigureScale(bad, 0.5f);
        SetFigureForce(bad, 1, 0.0f, 0);
    }
    EXPECT_EQ(At(id)->motion, 0);
    EXPECT_FLOAT_EQ(At(id)->position.x, 0.0f);
    EXPECT_FLOAT_EQ(At(id)->scale, 1.0f);
    EXPECT_EQ(Table().FigureCount(), 1);
}

TEST_F(FigureTableTest, TheScaleStaysWithinZeroAndOne) {
    const int id = CreateSoldierFigure(Point(), kTableUnit, 0.0f);
    const std::array<std::array<float, 2>, 5> cases = {{{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.25f, 0.0f}, {0.0f, 0.0f}, {NAN, 0.0f}}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        SetFigureScale(id, given);
        EXPECT_FLOAT_EQ(At(id)->scale, kept);
    }
}

TEST_F(FigureTableTest, ARiderSitsOnOneMountUntilEitherGoes) {
    const int mount = CreateMountFigure(Point(), 10, 0.0f);
    const int rider = CreateArmyOfficerFigure(Point(), 3, 0.0f);
    const int other = CreateMountFigure(Point(), 10, 0.0f);
    MountFigure(mount, rider, kFigureSeatMount);
    EXPECT_EQ(At(mount)->rider, rider);
    EXPECT_EQ(At(rider)->mount, mount);
    EXPECT_EQ(At(rider)->seat, kFigureSeatMount);

    // To another mount: the first is left without a rider.
    MountFigure(other, rider, kFigureSeatMount);
    EXPECT_EQ(At(mount)->rider, -1);
    EXPECT_EQ(At(other)->rider, rider);

    // Nothing for a figure on itself or a free id.
    MountFigure(rider, rider, kFigureSeatMount);
    MountFigure(other, 9999, kFigureSeatMount);
    EXPECT_EQ(At(other)->rider, rider);

    // The mount freed: the rider stands alone, and a new figure in the slot carries no rider.
    Table().DestroyFigure(other);
    EXPECT_EQ(At(rider)->mount, -1);
    EXPECT_EQ(CreateMountFigure(Point(), 10, 0.0f), other);
    EXPECT_EQ(At(other)->rider, -1);
}

TEST_F(FigureTableTest, APickRayHitsTheFigureWithinItsBox) {
    const int id = CreateSoldierFigure(Point(1000.0f, 2000.0f), kTableUnit, 0.0f);
    const auto down = [](float x, float z) {
        return SFigurePickRay{{x, 5000.0f, z, 1.0f}, {0.0f, -1.0f, 0.0f, 0.0f}};
    };
    const auto across = [](float y) {
        return SFigurePickRay{{-5000.0f, y, 2000.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    };
    struct Case {
        const char* what;
        SFigurePickRay ray;
        float scale;
        bool hit;
    };
    const Case cases[] = {
        {"straight down on it", down(1000.0f, 2000.0f), 1.0f, true},
        {"down at the edge of its width", down(1000.0f + 224.0f, 2000.0f), 1.0f, true},
        {"down beside it", down(1000.0f + 226.0f, 2000.0f), 1.0f, false},
        {"down beside it at half size", down(1000.0f + 120.0f, 2000.0f), 0.5f, false},
        {"across below its top", across(700.0f), 1.0f, true},
        {"across above it", across(730.0f), 1.0f, false},
        {"across above it at half size", across(400.0f), 0.5f, false},
        {"at scale 0", down(1000.0f, 2000.0f), 0.0f, false},
        {"pointing away", SFigurePickRay{{1000.0f, 5000.0f, 2000.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}}, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFigureScale(id, c.scale);
        EXPECT_EQ(HitTestArmyFigure(id, SScreenPoint{}, c.ray), c.hit);
    }
    EXPECT_FALSE(HitTestArmyFigure(id + 1, SScreenPoint{}, down(1000.0f, 2000.0f)));
}

// ---------------------------------------------------------------------------------------------
// The figure table of the archive

TEST(FigureTableReaderTest, TheDemoTableRoundTripsAndNamesEveryModel) {
    std::vector<databuild::UnitFigureModel> figures;
    std::string error;
    std::string source;
    ASSERT_TRUE(databuild::ParseUnitFigures(
        "figure 38 a\nbone hips - 0 10 0 1 1 1 ff0000\nbone cloth hips 0 0 1 1 1 1 force\nmotion walk 30 30\n"
        "turn walk hips 0 0 0 0\nfigure 54 b\nbone pole - 0 50 0 1 50 1 804020\n",
        &figures, &error))
        << error;
    std::vector<std::string> items;
    std::vector<databuild::UnitFigureTableRow> written;
    databuild::LayOutUnitFigurePack(figures, &items, &written);
    ASSERT_EQ(items.size(), 4u) << "plain, force and walk of the first, plain of the second";
    const std::string bytes = databuild::WriteUnitFigureTable(written);
    std::vector<SUnitFigureTableRow> rows;
    ASSERT_TRUE(ReadUnitFigureTable(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].model, 38);
    EXPECT_EQ(rows[0].plain, 0);
    EXPECT_EQ(rows[0].force, 1);
    EXPECT_EQ(rows[0].walk, 2);
    EXPECT_EQ(rows[1].model, 54);
    EXPECT_EQ(rows[1].plain, 3);
    EXPECT_EQ(rows[1].force, -1);
    EXPECT_EQ(rows[1].walk, -1);
}

// A figure with a cloth is drawn by the cloth technique, whose program shows the figure's texture;
// one without keeps the stage's.
TEST(FigureTableReaderTest, AFigureWithAClothIsDrawnByTheClothTechnique) {
    for (const bool cloth : {false, true}) {
        std::vector<databuild::UnitFigureModel> figures;
        std::string error;
        const std::string text = std::string("figure 53 flag\nbone pole - 0 300 0 6 300 6 6a4a2a\nbone cloth pole 54 0 0 100 50 3 f0f0f0\n") +
                                 (cloth ? "cloth cloth\n" : "");
        ASSERT_TRUE(databuild::ParseUnitFigures(text, &figures, &error)) << error;
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].plain.find("USTD-C") != std::string::npos, cloth) << "cloth " << cloth;
    }
}

TEST(FigureTableReaderTest, ABadTableGivesNoRows) {
    const std::string good = databuild::WriteUnitFigureTable({{38, 0, 1, 2}});
    std::string otherMagic = good;
    otherMagic[0] = 'X';
    std::string longCount = good;
    longCount[4] = 2;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""}, {"the head only, cut", good.substr(0, 7)}, {"another magic", otherMagic},
        {"a count beyond the rows", longCount}, {"a row cut short", good.substr(0, good.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SUnitFigureTableRow> rows{{1, 1, 1, 1}};
        EXPECT_FALSE(ReadUnitFigureTable(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), &rows));
        EXPECT_TRUE(rows.empty());
    }
    std::vector<SUnitFigureTableRow> rows;
    EXPECT_FALSE(ReadUnitFigureTable(nullptr, 0, &rows));
}

TEST(FigureTableReaderTest, ASourceFaultNamesItsLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"a bone before a figure", "bone a - 0 0 0 1 1 1 ffffff\n", "line 1"},
        {"an unknown parent", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nbone b c 0 0 0 1 1 1 ffffff\n", "line 3"},
        {"a second root", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nbone b - 0 0 0 1 1 1 ffffff\n", "line 3"},
        {"a bad colour", "figure 1 a\nbone a - 0 0 0 1 1 1 red\n", "line 2"},
        {"a model twice", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nfigure 1 b\n", "line 3"},
        {"a key without the walk", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nturn walk a 0 0 0 0\n", "line 3"},
        {"a cloth of no bone", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\ncloth b\n", "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<databuild::UnitFigureModel> figures;
        std::string error;
        EXPECT_FALSE(databuild::ParseUnitFigures(c.text, &figures, &error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------------------------------------
// The stage objects' draw entries

class StageDrawEntryTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kLists = 4;

    void SetUp() override {
        arena_.begin = words_.data();
        arena_.write = words_.data();
        arena_.capacity = static_cast<std::uint32_t>(words_.size());
        buckets_.depthMin = 1e30f;
        context_.arena = &arena_;
        context_.depthStep = 0.25f;
        context_.buckets = &buckets_;
        context_.heads = heads_.data();
        context_.listCount = kLists;
        model_.sortValues = sortValues_.data();
        model_.sortValueCount = static_cast<std::uint32_t>(sortValues_.size());
    }

    SStageDrawMesh Mesh(std::uint8_t blendA, std::uint8_t blendB) {
        SStageDrawMesh mesh;
        mesh.model = &model_;
        mesh.materialSlot = 1;
        mesh.blend[0] = blendA;
        mesh.blend[1] = blendB;
        mesh.state[0] = 0x11;
        mesh.state[1] = 0x22;
        mesh.subIndex = 2;
        mesh.shader = &shader_;
        return mesh;
    }

    alignas(16) std::array<std::uint32_t, 1024> words_{};
    vhgl::S_SG_COMMAND_AREA arena_;
    vhgl::CoordinatorSort buckets_;
    std::array<SStageDrawEntry*, kLists> heads_{};
    SStageDrawListContext context_;
    std::array<std::uint32_t, 3> sortValues_{{0x10, 0x20, 0x30}};
    SStageDrawModel model_;
    SStageShaderRecord shader_;
};

TEST_F(StageDrawEntryTest, ThePassIsSixOnlyForTwoBlendBytesOfOne) {
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
        std::uint8_t pass;
    };
    const Case cases[] = {{1, 1, 6}, {1, 0, 3}, {0, 1, 3}, {0, 0, 3}, {2, 2, 3}, {1, 2, 3}};
    std::vector<SStageDrawMesh> meshes;
    meshes.reserve(std::size(cases));
    for (const Case& c : cases) meshes.push_back(Mesh(c.a, c.b));
    std::uint32_t blended = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const SStageDrawEntry* e = AddStageDrawEntry(context_, meshes[i], 1, SStageDrawParameters{3, {7, 8}}, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->pass, cases[i].pass);
        EXPECT_EQ(e->blend, cases[i].a);
        if (e->pass == kStageDrawPassBlended) ++blended;
    }
    EXPECT_EQ(buckets_.translucentCounts[1], blended);
    EXPECT_EQ(buckets_.opaqueCounts[1], std::size(cases) - blended);
    EXPECT_EQ(buckets_.counted, std::size(cases));
}

TEST_F(StageDrawEntryTest, AnEntryCarriesTheMeshTheCallerAndItsListsDepth) {
    SStageMeshSubRecord sub{&sortValues_[2]};
    SStageDrawMesh mesh = Mesh(0, 0);
    int user = 0;
    mesh.material = &user;
    mesh.vertices = &sortValues_[0];
    mesh.subRecord = &sub;
    mesh.indices = &sortValues_[1];
    const SStageDrawEntry* e = AddStageDrawEntry(context_, mesh, 3, SStageDrawParameters{5, {0x1234, 0xBEEF}}, &user);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sortValue, 0x20u) << "the material slot's sort value";
    EXPECT_EQ(e->state[0], 0x11);
    EXPECT_EQ(e->state[1], 0x22);
    EXPECT_EQ(e->kind, 5);
    EXPECT_EQ(e->subIndex, 2);
    EXPECT_EQ(e->zero, 0);
    EXPECT_FLOAT_EQ(e->depth, 0.75f);
    EXPECT_EQ(e->parameters[0], 0x1234);
    EXPECT_EQ(e->parameters[1], 0xBEEF);
    EXPECT_EQ(e->user, &user);
    EXPECT_EQ(e->material, &user);
    EXPECT_EQ(e->meshPointers[0], &sortValues_[0]);
    EXPECT_EQ(e->meshPointers[1], &sortValues_[2]) << "taken through the sub-record";
    EXPECT_EQ(e->meshPointers[2], &sortValues_[1]);
    EXPECT_EQ(e->mesh, &mesh);
    EXPECT_FLOAT_EQ(buckets_.depthMax, 0.75f);

    mesh.subRecord = nullptr;
    const SStageDrawEntry* second = AddStageDrawEntry(context_, mesh, 3, SStageDrawParameters{}, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->meshPointers[1], nullptr);
    EXPECT_EQ(heads_[3], second) << "a new entry heads its list";
    EXPECT_EQ(second->next, e);
}

TEST_F(StageDrawEntryTest, TheModelsDrawStateCountsEachCallerKindAndSubIndex) {
    SStageDrawMesh a = Mesh(0, 0);
    SStageDrawMesh b = Mesh(1, 1);
    b.subIndex = 7;
    SStageDrawModel otherModel;
    SStageDrawMesh c = Mesh(0, 0);
    c.model = &otherModel;
    shader_.keepsModelStates = true;
    const SStageDrawEntry* first = AddStageDrawEntry(context_, a, 0, SStageDrawParameters{1, {}}, nullptr);
    ASSERT_NE(first, nullptr);
    SStageModelDrawState* state = first->drawState;
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->index, -1);
    (void)AddStageDrawEntry(context_, a, 2, SStageDrawParameters{1, {}}, nullptr);
    (void)AddStageDrawEntry(context_, b, 1, SStageDrawParameters{1, {}}, nullptr);
    (void)AddStageDrawEntry(context_, a, 1, SStageDrawParameters{4, {}}, nullptr);
    // Kinds and sub-indexes beyond the counters count in the total only.
    (void)AddStageDrawEntry(context_, a, 1, SStageDrawParameters{kStageDrawKinds, {}}, nullptr);
    EXPECT_EQ(state->counts[1][2], 2);
    EXPECT_EQ(state->counts[1][7], 1);
    EXPECT_EQ(state->counts[4][2], 1);
    EXPECT_EQ(state->total, 5);
    const SStageDrawEntry* other = AddStageDrawEntry(context_, c, 0, SStageDrawParameters{1, {}}, nullptr);
    ASSERT_NE(other->drawState, nullptr);
    EXPECT_NE(other->drawState, state) << "a draw state per model";
    EXPECT_EQ(other->drawState->total, 1);
    EXPECT_EQ(shader_.states, other->drawState);
    EXPECT_EQ(shader_.states->next, state);

    // A shader record that keeps none gives none.
    shader_.keepsModelStates = false;
    EXPECT_EQ(AddStageDrawEntry(context_, a, 0, SStageDrawParameters{1, {}}, nullptr)->drawState, nullptr);
    EXPECT_EQ(state->total, 5);
}

TEST_F(StageDrawEntryTest, AFullArenaOrABadListTakesNothing) {
    const SStageDrawMesh mesh = Mesh(0, 0);
    EXPECT_EQ(AddStageDrawEntry(context_, mesh, kLists, SStageDrawParameters{}, nullptr), nullptr);
    EXPECT_EQ(arena_.used, 0u);
    arena_.capacity = 3;
    EXPECT_EQ(AddStageDrawEntry(context_, mesh, 0, SStageDrawParameters{}, nullptr), nullptr);
    EXPECT_EQ(arena_.used, 0u);
    EXPECT_EQ(heads_[0], nullptr);
    EXPECT_EQ(buckets_.counted, 0u);

    // Room for an entry and none for the draw state: the entry goes without one.
    arena_.capacity = static_cast<std::uint32_t>((sizeof(SStageDrawEntry) + 3) / 4 + 1);
    shader_.keepsModelStates = true;
    const SStageDrawEntry* e = AddStageDrawEntry(context_, mesh, 0, SStageDrawParameters{}, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->drawState, nullptr);
    EXPECT_LE(arena_.used, arena_.capacity);
}

}  // namespace
}  // namespace zorel::test
