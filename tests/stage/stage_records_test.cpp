/*
 * Pins down the state in which the stage's objects, environment and small records begin. The pools
 * and the environment are shared, program-wide state reached through getters, so those tests reset
 * them before looking. The record initialisers are instead run over memory filled with a marker
 * byte, which makes a field they fail to write show up as a wrong value. The expected numbers are
 * the defaults themselves, so a deliberate change of a default has to be made here too.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "stage/core/stage.h"
#include "stage/stage_objects.h"
#include "stage/stage_records.h"
#include "stage/scenery/stage_environment.h"

namespace {

TEST(StageObjects, ThePoolsOfTheStageBuiltOnFirstUse) {
    // Drops any stage an earlier test left, so the lookups below meet freshly built objects.
    CStage::ResetForTests();
    CBuildingObject* first = GetBuildingObject(0);
    CBuildingObject* last = GetBuildingObject(499);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // The pool is one unbroken array, so the distance between the pointers equals the distance
    // between the indices. Its 500 objects end at index 499, and 500 itself must give null; the
    // cities do the same at 69 and 70.
    EXPECT_EQ(last - first, 499);
    EXPECT_EQ(first, &GetStage().buildingObjects.pool[0]);
    EXPECT_EQ(GetBuildingObject(500), nullptr);
    ASSERT_NE(GetCityObject(69), nullptr);
    EXPECT_EQ(GetCityObject(69), &GetStage().cityObjects.pool[69]);
    EXPECT_EQ(GetCityObject(70), nullptr);
    // As constructed: no place, full scale.
    EXPECT_EQ(last->placeIndex, CArtificialObject::kNoPlace);
    EXPECT_EQ(last->scale, 1.0f);
    EXPECT_EQ(GetCityObject(0)->flags, 0);
    CStage::ResetForTests();
}

TEST(StageEnvironment, EverySetAndRecordStartsAtItsDefault) {
    ResetStageEnvironment();
    const CStageEnvironment& environment = GetStageEnvironment();
    EXPECT_EQ(&GetStageEnvironment(), &environment);
    for (const SStageSunParams& set : environment.sun) {
        EXPECT_EQ(set.color[0][0], 2.9f);
        EXPECT_EQ(set.color[1][0], 3.2f);
        EXPECT_EQ(set.color[2][2], 1.3f);
        EXPECT_EQ(set.size[2], 35.0f);
        EXPECT_EQ(set.elevation, 10.0f);
        // The flags and the spare pair: the two words 0x10000 and 257.
        std::uint32_t words[2];
        // Copies eight bytes starting at showMain, so the fields from there on must stay in this
        // order and packing. In little-endian order 0x10000 is the bytes 0, 0, 1, 0, and 257 is 1,
        // 1, 0, 0.
        std::memcpy(words, reinterpret_cast<const unsigned char*>(&set) + offsetof(SStageSunParams, showMain), sizeof words);
        EXPECT_EQ(words[0], 0x10000u);
        EXPECT_EQ(words[1], 257u);
    }
    // The local fog record's initialiser clears it whole; the environment then gives every record
    // the fog set's values without its distances and its start and end factors.
    SStageLocalFog cleared;
    // The marker gives a nonzero float in each value, so one that was not cleared can't pass as
    // zero.
    std::memset(&cleared, 0x5A, sizeof cleared);
    ClearStageEnvironmentRecord(cleared);
    for (float v : cleared.values) EXPECT_EQ(v, 0.0f);
    for (const auto& season : environment.localFog) {
        for (const SStageLocalFog& record : season) {
            EXPECT_EQ(record.values[0], 0.1254902f);
            EXPECT_EQ(record.values[8], 0.3f);
            EXPECT_EQ(record.values[26], 1.0f);
        }
    }
}

TEST(StageRecords, EachInitialiserOverwritesTheWholeRecord) {
    SStageWorkRecord work;
    std::memset(&work, 0xAB, sizeof(work));
    ResetStageScratchRecord(work);
    const SStageWorkRecord zero{};
    // Compares the raw bytes, so the reset must clear the record from end to end, including any
    // padding.
    EXPECT_EQ(std::memcmp(&work, &zero, sizeof(work)), 0);

    CBuildingObject object;
    SStageObjectRef ref;
    SetStageObjectRef(ref, &object);
    EXPECT_EQ(ref.object, &object);
    // The kind follows the pointer: 3 for a building, and back to 0 for null, so a ref without an
    // object keeps no old kind.
    EXPECT_EQ(ref.kind, 3);
    SetStageObjectRef(ref, nullptr);
    EXPECT_EQ(ref.object, nullptr);
    EXPECT_EQ(ref.kind, 0);

    SFigureRecordEx figure;
    std::memset(&figure, 0x5A, sizeof(figure));
    InitFigureRecordEx(figure);
    const float position[] = {figure.position.x, figure.position.y, figure.position.z, figure.position.w};
    const float expected[] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(position[i], expected[i]);
    EXPECT_EQ(figure.scale.x, 1.0f);
    EXPECT_EQ(figure.scale.w, 1.0f);
    EXPECT_EQ(figure.color.x, 0.0f);
    EXPECT_EQ(figure.color.w, 0.0f);
    EXPECT_EQ(figure.texture, nullptr);
    EXPECT_EQ(figure.textureIndex, 0);
    for (int r = 0; r < 4; ++r) {
        // The starting rotation is the identity matrix.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(figure.rotation.m[r][c], r == c ? 1.0f : 0.0f);
    }
    EXPECT_EQ(figure.pulseMode, -1);
    EXPECT_EQ(figure.pulseStart, 0u);
    EXPECT_EQ(figure.plane, nullptr);
    EXPECT_EQ(figure.kind, -1);
    EXPECT_EQ(figure.blendSelect, 0);

    // The plain form leaves the further words alone.
    figure.kind = 7;
    // The 7 set just before differs from the -1 that the extended form writes, so touching the
    // field in either way would be noticed.
    InitFigureRecord(figure);
    EXPECT_EQ(figure.kind, 7);
    EXPECT_EQ(figure.rotation.m[3][3], 1.0f);
}

}  // namespace
