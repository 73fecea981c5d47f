// The accessors of the force, gate, corps, army, player, play-record, town, history and master
// records: the ranges they clamp to, what they refuse, and the names they compose.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/ui_colors.h"
#include "data/game.h"
#include "data/play_record.h"
#include "march/target_func.h"
#include "tests/data/forces_text_fixture.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Kinds, counts and id rules

// A record array: kind, count, id width, and that a clear keeps a good id and turns the count
// into none. Records with a name text are in use only once their name exists.
template <typename Record, std::size_t N>
void ExpectIdRules(std::array<Record, N>& records, RecordKind kind, std::size_t idBytes) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The width decides what "none" looks like: 0xFF for a one-byte id, 0xFFFF for a two-byte one.
    EXPECT_EQ(sizeof(records[0].id), idBytes);
    Record& last = records[N - 1];
    EXPECT_EQ(last.GetKind(), kind);
    EXPECT_FALSE(last.IsValid());
    // The last good id, such as 59 for the 60 forces. Its in-use state is not checked here,
    // because records with a name text would also need that text.
    last.id = static_cast<decltype(last.id)>(N - 1);
    last.Clear();
    EXPECT_EQ(last.id, N - 1);
    // One past the last good id. The record counts as unused at once, but the id itself turns into
    // all ones only when the record is cleared.
    last.id = static_cast<decltype(last.id)>(N);
    EXPECT_FALSE(last.IsValid());
    last.Clear();
    EXPECT_EQ(last.id, static_cast<decltype(last.id)>(~0u));
}

TEST_F(ForcesTextTest, RecordArraysKeepTheirIdRules) {
    CGame& game = GetGameData();
    ExpectIdRules(game.gates, RecordKind::Gate, 2);
    ExpectIdRules(game.towns, RecordKind::Town, 2);
    ExpectIdRules(game.forces, RecordKind::Force, 1);
    ExpectIdRules(game.gundans, RecordKind::Gundan, 1);
    ExpectIdRules(game.gunzeis, RecordKind::Gunzei, 2);
    ExpectIdRules(game.houses, RecordKind::House, 1);
    ExpectIdRules(game.heikas, RecordKind::Heika, 1);
    ExpectIdRules(game.tactics, RecordKind::Tactics, 2);
    ExpectIdRules(game.naiseiCombos, RecordKind::NaiseiCombo, 2);
    ExpectIdRules(game.quests, RecordKind::Quest, 1);
    ExpectIdRules(game.skills, RecordKind::Skill, 1);
    ExpectIdRules(game.formations, RecordKind::Formation, 1);
    EXPECT_EQ(game.jishous.size(), 2000u);
    EXPECT_EQ(game.scenario.GetKind(), RecordKind::Scenario);
    EXPECT_EQ(game.player.GetKind(), RecordKind::Player);
    EXPECT_EQ(game.scenarioFlow.GetKind(), RecordKind::ScenarioFlow);
    EXPECT_EQ(game.socialRecord.GetKind(), RecordKind::SocialRecord);
    EXPECT_TRUE(game.player.IsValid());
    EXPECT_TRUE(game.jishous[0].IsValid());
}

// The records whose in-use test needs a name: id in range alone is not enough.
TEST_F(ForcesTextTest, NamedRecordsAreInUseOnlyWithAName) {
    // Each text number is the base of a name table plus the record id, here 1. Record 0 therefore
    // has a good id but no name, and the name is the one difference between the two records
    // checked below.
    BindTexts({{17223 + 1, "heika"}, {18253 + 1, "house"}, {17353 + 1, "tactic"}, {18558 + 1, "combo"},
               {18588 + 1, "quest"}, {15657 + 1, "skill"}, {18752 + 1, "formation"}, {5716 + 1, "town"}},
              {});
    CGame& game = GetGameData();
    auto check = [](auto& records, const char* what) {
        SCOPED_TRACE(what);
        records[0].id = 0;
        records[1].id = 1;
        EXPECT_FALSE(records[0].IsValid()) << "no name text";
        EXPECT_TRUE(records[1].IsValid());
    };
    check(game.heikas, "heika");
    check(game.houses, "house");
    check(game.tactics, "tactics");
    check(game.naiseiCombos, "combo");
    check(game.quests, "quest");
    check(game.skills, "skill");
    check(game.formations, "formation");
    check(game.towns, "town");
    // The ones without a name test.
    game.items[0].id = 0;
    // No item or bond text is bound in this test, so an id in range must be enough for these two
    // kinds.
    game.kizunas[0].id = 0;
    EXPECT_TRUE(game.items[0].IsValid());
    EXPECT_TRUE(game.kizunas[0].IsValid());
}

// ---------------------------------------------------------------------------------------------
// Forces

TEST(ForceTest, DefaultsAndClear) {
    CForce force;
    EXPECT_EQ(force.colorId, 0xFF);
    EXPECT_EQ(force.GetRulerId(), -1);
    for (std::uint16_t letter : force.ninmujouId) EXPECT_EQ(letter, 0xFFFF);
    for (std::int32_t target : force.policyTarget) EXPECT_EQ(target, -1);
    force.id = 4;
    force.rulerId = 12;
    force.diploValue3[5] = 7;
    // Clearing empties the contents but keeps the record's place in its array: id 4 stays, while
    // the ruler goes back to 0xFFFF, which the getter reports as -1.
    force.Clear();
    EXPECT_EQ(force.id, 4);
    EXPECT_EQ(force.rulerId, 0xFFFF);
    EXPECT_EQ(force.diploValue3[5], 0);
}

TEST(ForceTest, DiplomacyGettersAndTheLevelSetter) {
    CForce force;
    force.diploValue1[59] = 30;
    force.diploValue2[0] = 4;
    force.diploValue3[2] = 14;  // a damaged level reads capped
    EXPECT_EQ(force.GetDiploValue1(59), 30);
    // There are 60 forces, so 59 is the last index. From 60 on the getters answer 0 instead of
    // reading past the array.
    EXPECT_EQ(force.GetDiploValue1(60), 0);
    EXPECT_EQ(force.GetDiploValue2(0), 4);
    EXPECT_EQ(force.GetDiploValue2(60), 0);
    EXPECT_EQ(force.GetDiploValue3(2), 10);
    EXPECT_EQ(force.GetDiploValue3(60), 0);

    struct Case {
        unsigned n;
        int v;
        int result;
        int stored;  // entry n afterwards (n below 60), or -1 when not looked at
    };
    // The return value does not tell whether the level was stored. With a good index the setter
    // returns the value it was given, so 11 and -1 come back although the entry stays 0; with
    // index 60 it returns 0.
    const Case cases[] = {{3, 10, 10, 10}, {3, 11, 11, 0}, {3, -1, -1, 0}, {3, 0, 0, 0}, {60, 5, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        CForce f;
        EXPECT_EQ(f.SetDiploValue3(c.n, c.v), c.result);
        if (c.stored >= 0) {
            EXPECT_EQ(f.diploValue3[c.n], c.stored);
        }
    }
}

TEST(ForceTest, PolicyTargetsAndCouncilOrders) {
    CForce force;
    // The getter clamps what is stored: -5 reads as -1 and 600001 as 600000. SetPolicy below
    // treats the same kind of input differently and turns a target beyond the range into -1.
    force.policyTarget = {-5, 600001, 12, -1, 600000};
    EXPECT_EQ(force.GetPolicyTarget(0), -1);
    EXPECT_EQ(force.GetPolicyTarget(1), 600000);
    EXPECT_EQ(force.GetPolicyTarget(2), 12);
    EXPECT_EQ(force.GetPolicyTarget(4), 600000);

    CForce f;
    f.SetPolicy(3, {1, -2, 600000, 600001, -1}, 500, 2, 100);
    EXPECT_EQ(f.policyKind, 3);
    EXPECT_EQ(f.policyTarget, (std::array<std::int32_t, 5>{1, -1, 600000, -1, -1}));
    EXPECT_EQ(f.policyAmount, 500);
    EXPECT_EQ(f.policySubKind, 2);
    // The due day is the given day plus 120, so day 100 gives 220.
    EXPECT_EQ(f.policyDueDay, 220);
    // Out-of-range values: kinds become none, the amount and a due day past the counter stay.
    f.SetPolicy(5, {0, 0, 0, 0, 0}, 1081, 7, 65416);
    // Kind 5 and sub-kind 7 become 0xFF, whereas the refused amount 1081 leaves the 500 of the
    // call before. Day 65416 plus 120 would be 65536, one more than the 16-bit counter holds, so
    // the old due day stays as well.
    EXPECT_EQ(f.policyKind, 0xFF);
    EXPECT_EQ(f.policyAmount, 500);
    EXPECT_EQ(f.policySubKind, 0xFF);
    EXPECT_EQ(f.policyDueDay, 220);
    // The latest day that still fits: 65415 + 120 = 65535.
    f.SetPolicy(1, {0, 0, 0, 0, 0}, 0, 0, 65415);
    EXPECT_EQ(f.policyDueDay, 65535);
    f.ResetPolicy();
    // A reset leaves kind 0, not the 0xFF that a refused kind leaves, so the two states can be
    // told apart.
    EXPECT_EQ(f.policyKind, 0);
    EXPECT_EQ(f.policyTarget[0], -1);
    EXPECT_EQ(f.policyDueDay, 0);
}

TEST_F(ForcesTextTest, ForceNames) {
    // An officer's family name is found at 6535 plus his id and his given name at 7835 plus his
    // id. The second list holds the suffix, which stays outside the colour codes in the coloured
    // form.
    BindTexts({{6535 + 10, "Cao"}, {7835 + 10, "Ren"}, {6535 + 11, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
               {7835 + 11, "\xA4\x40\xA4\x41\xA4\x42"}},
              {{587, "-force"}});
    CForce force;
    force.rulerId = 10;
    EXPECT_STREQ(force.GetName(), "CaoRen-force");
    EXPECT_STREQ(force.GetColoredName(), "\033CJ\033EKCaoRen\033R-force");
    // A name that does not fit is cut before a whole character.
    force.rulerId = 11;
    // The ruler's name alone needs 26 + 3 * 2 = 32 bytes, one more than the 31 allowed. A cut at
    // byte 31 would split the third two-byte character.
    const std::string cut = force.GetName();
    EXPECT_LE(cut.size(), 31u);
    // The walk has to begin at the start, because the second bytes (0x40 to 0x42) look like plain
    // letters. If a lead byte stood alone at the end, the step of two would carry the position
    // past the size and the check would fail.
    std::size_t at = 0;
    while (at < cut.size()) at += static_cast<unsigned char>(cut[at]) >= 0x81 ? 2 : 1;
    EXPECT_EQ(at, cut.size()) << "a lone lead byte was left at the end: " << cut;
    // No ruler, or a ruler without a name.
    force.rulerId = 0xFFFF;
    EXPECT_STREQ(force.GetName(), "");
    EXPECT_STREQ(force.GetColoredName(), "");
    // Officer 12 is a possible ruler but has no name texts, and then the suffix is left out too.
    force.rulerId = 12;
    EXPECT_STREQ(force.GetName(), "");
}

TEST_F(ForcesTextTest, ForceColoursComeFromTheRecordAndAreLinear) {
    CGame& game = GetGameData();
    game.forceColors[69].baseColor = {255, 128, 0};
    game.forceColors[69].color = {10, 20, 255};
    game.forceColors[3].color = {255, 255, 255};
    const UiColor base = GetForceBaseColor(69, 200);
    // 0 and 255 are the same in both scales, so 128 is the channel that shows the conversion. The
    // last component is the caller's 200, passed on unconverted.
    EXPECT_EQ(base, (UiColor{255, LinearFromSrgb(128), 0, 200}));
    // Colour 75 is answered with entry 69, so a number that is too high still gives a colour.
    EXPECT_EQ(GetForceColor(75, 7), (UiColor{LinearFromSrgb(10), LinearFromSrgb(20), 255, 7}));
    EXPECT_EQ(GetForceColor(3, 1), (UiColor{255, 255, 255, 1}));
}

// ---------------------------------------------------------------------------------------------
// Gates, corps and armies

TEST(GateTest, DurabilityStaysWithinItsCeiling) {
    struct Case {
        int maxDurability;
        int durability;
        int get;
    };
    // Two ceilings apply, the gate's own maximum and a fixed 5000, and the lower one wins. A
    // maximum of 7000 with 6000 stored therefore reads as 5000.
    const Case reads[] = {{7000, 6000, 5000}, {3000, 4000, 3000}, {3000, 1200, 1200}, {0, 50, 0}};
    for (const Case& c : reads) {
        CGate gate;
        gate.maxDurability = static_cast<std::uint16_t>(c.maxDurability);
        gate.durability = static_cast<std::uint16_t>(c.durability);
        EXPECT_EQ(gate.GetDurability(), c.get) << c.maxDurability << " " << c.durability;
    }

    // In the first table n is the amount taken away, in the second the new value to set.
    struct Step {
        int maxDurability;
        int before;
        int n;
        int after;
    };
    // The reduction starts from the capped reading, not the stored value: 6000 counts as 5000, and
    // taking 100 leaves 4900. A negative amount repairs, so 1500 + 800 stops at the maximum of
    // 2000, and the huge amount must stop at 5000 rather than wrap in the 16-bit field.
    const Step reductions[] = {{5000, 50, 100, 0}, {5000, 4000, 100, 3900}, {7000, 6000, 100, 4900},
                               {2000, 1500, -800, 2000}, {5000, 10, -2000000000, 5000}};
    for (const Step& s : reductions) {
        CGate gate;
        gate.maxDurability = static_cast<std::uint16_t>(s.maxDurability);
        gate.durability = static_cast<std::uint16_t>(s.before);
        EXPECT_EQ(gate.ReduceDurability(s.n), s.after) << s.before << " - " << s.n;
        EXPECT_EQ(gate.durability, s.after);
    }

    // Values that are too high are lowered to the ceiling, but a negative one is ignored and the
    // 100 stays.
    const Step sets[] = {{3000, 100, 2500, 2500}, {3000, 100, 9000, 3000}, {7000, 100, 6000, 5000},
                         {3000, 100, -1, 100}};
    for (const Step& s : sets) {
        CGate gate;
        gate.maxDurability = static_cast<std::uint16_t>(s.maxDurability);
        gate.durability = static_cast<std::uint16_t>(s.before);
        gate.SetDurability(s.n);
        EXPECT_EQ(gate.durability, s.after) << s.n;
    }
}

TEST_F(ForcesTextTest, GateOwnerCodesAndNames) {
    BindTexts({{5676 + 19, "Hulao"}}, {});
    CGate gate;
    gate.SetForceId(59);
    EXPECT_EQ(gate.forceId, 59);
    gate.SetForceId(60);
    EXPECT_EQ(gate.forceId, 0xFF);
    gate.SetForceId(-1);
    EXPECT_EQ(gate.forceId, 0xFF);
    // Codes run from 0 to 39, so 40 and 0xFF both read as -1, and so does index 5, one past the
    // array.
    gate.code = {0, 39, 40, 0xFF, 7};
    EXPECT_EQ(gate.GetCode(1), 39);
    EXPECT_EQ(gate.GetCode(2), -1);
    EXPECT_EQ(gate.GetCode(4), 7);
    EXPECT_EQ(gate.GetCode(5), -1);
    gate.id = 19;
    EXPECT_STREQ(gate.GetName(), "Hulao");
    EXPECT_STREQ(gate.GetColoredName(), "\033CL\033EMHulao\033R");
    gate.id = 20;
    EXPECT_STREQ(gate.GetName(), "");
}

TEST_F(ForcesTextTest, CorpsAccessors) {
    BindTexts({{6535 + 5, "Liu"}, {7835 + 5, "Bei"}}, {{588, "-corps"}});
    CGundan corps;
    EXPECT_EQ(corps.GetId(), -1);
    corps.id = 119;
    EXPECT_EQ(corps.GetId(), 119);
    corps.SetPolicyAmount(1080);
    EXPECT_EQ(corps.policyAmount, 1080);
    corps.SetPolicyAmount(1081);
    // Both refused amounts leave the 1080 set before them. The setter does not clamp, though for
    // 1081 alone the result would look the same.
    corps.SetPolicyAmount(-1);
    EXPECT_EQ(corps.policyAmount, 1080);
    corps.policyTarget[3] = 700000;
    EXPECT_EQ(corps.GetPolicyTarget(3), 600000);
    EXPECT_EQ(corps.GetLeaderId(), -1);
    EXPECT_STREQ(corps.GetName(), "");
    corps.leaderId = 5;
    EXPECT_EQ(corps.GetLeaderId(), 5);
    EXPECT_STREQ(corps.GetName(), "LiuBei-corps");
    // Officer ids end at 1299, so 1300 reads as no leader.
    corps.leaderId = 1300;
    EXPECT_EQ(corps.GetLeaderId(), -1);
}

TEST_F(ForcesTextTest, ArmyAccessorsAndNames) {
    BindTexts({{6535 + 8, "Zhao"}, {7835 + 8, "Yun"}}, {{589, "-army"}});
    CGunzei army;
    army.butaiId[9] = 999;
    // Unit ids run from 0 to 999. A stored 1000 and slot 10, past the last of the ten, both read
    // as -1.
    army.butaiId[0] = 1000;
    EXPECT_EQ(army.GetButaiId(9), 999);
    EXPECT_EQ(army.GetButaiId(0), -1);
    EXPECT_EQ(army.GetButaiId(10), -1);
    army.placeIndex = 2499;
    EXPECT_EQ(army.GetPlaceIndex(), 2499);
    army.placeIndex = 2500;
    EXPECT_EQ(army.GetPlaceIndex(), -1);
    army.stateCode = 7;
    EXPECT_EQ(army.GetStateCode(), 7);
    army.stateCode = 8;
    EXPECT_EQ(army.GetStateCode(), -1);

    EXPECT_STREQ(army.GetName(), "");
    army.leaderId = 8;
    EXPECT_STREQ(army.GetName(), "ZhaoYun-army");
    EXPECT_STREQ(army.GetColoredName(), "\033CJ\033EKZhaoYun\033R-army");
    // In mode 1 the army goes by its leader's name alone, and both forms of the name drop the
    // suffix.
    army.mode = 1;
    EXPECT_STREQ(army.GetName(), "ZhaoYun");
    EXPECT_STREQ(army.GetColoredName(), "\033CJ\033EKZhaoYun\033R");
}

TEST(GunzeiTest, TargetsAndClear) {
    // The cities used below belong to the shared game data and one gets a bad id, so the data is
    // reset before the test and again at its end.
    ResetGameData();
    CGame& game = GetGameData();
    CGunzei army;
    army.id = 3;
    game.cities[4].id = 4;
    army.SetTarget(&game.cities[4]);
    EXPECT_EQ(army.target.Kind(), TargetKind::Place);
    EXPECT_EQ(army.target.Index(), 4);
    army.SetTarget(nullptr);
    EXPECT_TRUE(army.target.IsNone());
    // A city that is not null but has no valid id must give no target, just as a null pointer
    // does.
    game.cities[5].id = 0xFF;  // a city without a place
    army.SetTarget(&game.cities[5]);
    EXPECT_TRUE(army.target.IsNone());
    // This also leaves a real target in place, so that the clear below has one to remove.
    army.SetTargetRef(STargetRef::Officer(44));
    EXPECT_EQ(army.target.Kind(), TargetKind::Officer);

    CGunzeiState state;
    state.stateIndex = 2;
    ASSERT_TRUE(army.states.Push(state));
    army.targets.push_back(STargetRef::Force(1));
    army.leaderId = 9;
    army.Clear();
    EXPECT_EQ(army.id, 3);
    // The states hold one entry after a clear, while the target list becomes empty, so an empty
    // state stack is not the sign of a cleared army.
    EXPECT_EQ(army.states.Count(), 1u);
    EXPECT_TRUE(army.targets.empty());
    EXPECT_TRUE(army.target.IsNone());
    EXPECT_TRUE(army.path.IsEmpty());
    EXPECT_EQ(army.marchWordB, 0xFFFF);
    EXPECT_EQ(army.GetLeaderId(), -1);
    ResetGameData();
}

}  // namespace
}  // namespace zorel::test
