// Intimacy changes, the relation mark they lead to, what the player is told, the standing total
// and the player's per-officer timers.
#include "rules/bushou_intimacy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rules/random.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/vector_widths.h"

namespace zorel::test {
namespace {

using W = World;
using IntimacyTest = RulesMessageTest;

int Draw(int p, int q) { return SeededRandom(2, 1, p, q, 0, 0, 0); }

// Places the two officers on the circle of compatibility the given distance apart.
void SetDistance(CBushou* p, CBushou* q, int g) {
    p->compatibility = 10;
    q->compatibility = static_cast<std::uint8_t>(10 + g);
}

TEST_F(IntimacyTest, CompatibilityDistanceWrapsAroundTheCircle) {
    CBushou* a = Rec(W::kXun);
    CBushou* b = Rec(W::kDian);
    const struct {
        int ca, cb, g;
    } cases[] = {{0, 0, 0}, {10, 40, 30}, {0, 149, 1}, {0, 75, 74}, {200, 0, 1}, {20, 100, 70}};
    for (const auto& c : cases) {
        a->compatibility = static_cast<std::uint8_t>(c.ca);
        b->compatibility = static_cast<std::uint8_t>(c.cb);
        EXPECT_EQ(GetCompatibilityDistance(a, b), c.g) << c.ca << " " << c.cb;
    }
    EXPECT_EQ(GetCompatibilityDistance(nullptr, b), 0);
}

TEST_F(IntimacyTest, DeltaOfEachKindOfChange) {
    const int p = W::kXun;
    const int q = W::kDian;
    const int d = Draw(p, q);
    // delta as base + draw factor x draw
    const struct {
        int kind, amount, bonusKind, g, base, perDraw;
    } cases[] = {
        {kIntimacyRise10, 0, 0, 3, 13, 1},   // 10 + draw + near 1, then +2
        {kIntimacyRise10, 0, 0, 40, 12, 0},  // far: no draw, no near
        {kIntimacyRise1, 0, 0, 20, 3, 1},
        {kIntimacyRise3, 0, kIntimacyBonusRise, 20, 6, 2},  // extra draw + 1
        {kIntimacyFall10, 0, 0, 40, -11, -1},               // -10 - draw - far 1
        {kIntimacyFall1, 0, 0, 3, -1, 0},                   // near: no draw
        {kIntimacyFall5, 0, kIntimacyBonusFall, 20, -6, -2},
        {kIntimacyPlain, 0, 0, 20, 1, 0},
        {kIntimacyPlain, 0, kIntimacyBonusRise, 20, 2, 1},  // extra is the 1-2 draw
        {kIntimacyPlain, 7, 0, 40, 9, 0},                   // amount overrides the base
        {kIntimacyPlain, -7, 0, 40, -8, -1},
        {9, 0, 0, 20, 0, 0},                                // no such kind
    };
    for (const auto& c : cases) {
        world.Officer(p).intimacy[q] = 0;
        SetDistance(Rec(p), Rec(q), c.g);
        ChangeBushouIntimacy(Rec(p), Rec(q), c.kind, false, false, c.bonusKind, c.amount, false);
        EXPECT_EQ(world.Officer(p).GetIntimacyRaw(q), c.base + c.perDraw * d)
            << "kind " << c.kind << " amount " << c.amount << " g " << c.g;
        EXPECT_EQ(world.Officer(q).GetIntimacyRaw(p), 0) << "one way only";
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

TEST_F(IntimacyTest, BothWaysAndTheRawRange) {
    CBushou* p = Rec(W::kXun);
    CBushou* q = Rec(W::kDian);
    SetDistance(p, q, 3);
    p->intimacy[W::kDian] = 120;
    q->intimacy[W::kXun] = -95;
    ChangeBushouIntimacy(p, q, kIntimacyRise10, true, false, 0, 0, false);
    EXPECT_EQ(p->GetIntimacyRaw(W::kDian), 127);
    EXPECT_EQ(q->GetIntimacyRaw(W::kXun), -95 + 13 + Draw(W::kDian, W::kXun));
    ChangeBushouIntimacy(p, q, kIntimacyPlain, true, false, 0, -300, false);
    EXPECT_EQ(p->GetIntimacyRaw(W::kDian), -100);
    EXPECT_EQ(q->GetIntimacyRaw(W::kXun), -100);
    // The same officer, or a missing one, changes nothing.
    ChangeBushouIntimacy(p, p, kIntimacyRise10, true, false, 0, 0, false);
    ChangeBushouIntimacy(p, nullptr, kIntimacyRise10, true, false, 0, 0, false);
    EXPECT_EQ(p->intimacy[W::kXun], 0);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(IntimacyTest, MarkFollowsTheBondAndItsFactor) {
    CGame& game = world.Game();
    CBushou* p = Rec(W::kXun);
    CBushou* q = Rec(W::kDian);
    game.kizunas[40].bondState = 0;
    game.kizunas[40].bondGrade = 0;
    game.kizunas[41].bondState = 0;
    game.kizunas[41].bondGrade = 2;
    game.kizunas[42].bondState = 3;
    game.kizunas[42].bondGrade = 0;
    const struct {
        int bond, raw, mark, factor;
    } cases[] = {
        {-1, 127, 80, 80}, {-1, 50, 50, 80}, {-1, -100, -100, 80}, {40, 127, 90, 90},
        {41, 127, 100, 100}, {41, -50, 70, 100}, {42, 127, 80, 80}, {42, 10, 70, 80},
    };
    for (const auto& c : cases) {
        p->kizunaPartnerId[0] = static_cast<std::int16_t>(c.bond < 0 ? -1 : W::kDian);
        p->kizunaId[0] = static_cast<std::uint8_t>(c.bond < 0 ? 255 : c.bond);
        p->intimacy[W::kDian] = static_cast<std::int8_t>(c.raw);
        UpdateBushouRelationEvents(p, q, false, 0, 0, false);
        EXPECT_EQ(p->GetIntimacy(W::kDian), c.mark) << "bond " << c.bond << " raw " << c.raw;
        EXPECT_EQ(GetRelationFactor(p, q), c.factor) << "bond " << c.bond;
    }
    EXPECT_EQ(GetRelationFactor(p, p), 80);
    EXPECT_EQ(GetRelationFactor(nullptr, q), 80);
}

TEST_F(IntimacyTest, KinSwornBrothersAndFoesHaveFixedMarks) {
    const struct {
        int p, q, mark;
    } cases[] = {
        {W::kCao, W::kBian, 100},    // spouses
        {W::kPi, W::kCao, 100},      // child and parent
        {W::kGuan, W::kZhang, 100},  // sworn brothers
    };
    for (const auto& c : cases) {
        world.Officer(c.p).intimacy[c.q] = -100;
        ChangeBushouIntimacy(Rec(c.p), Rec(c.q), kIntimacyFall10, false, true, 0, 0, true);
        EXPECT_EQ(world.Officer(c.p).GetIntimacy(c.q), c.mark) << c.p << " " << c.q;
    }
    world.SetGrudge(W::kXun, W::kDian);
    Rec(W::kXun)->intimacy[W::kDian] = 100;
    UpdateBushouRelationEvents(Rec(W::kXun), Rec(W::kDian), false, 0, 0, false);
    EXPECT_EQ(Rec(W::kXun)->GetIntimacy(W::kDian), -100);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(IntimacyTest, ReputationWeighsLessBetweenHostileRulers) {
    CGame& game = world.Game();
    CBushou* cao = Rec(W::kCao);
    CBushou* liu = Rec(W::kLiu);
    liu->repute = {3000, -1332, 0};
    cao->reputeCode = {2, 1, 9};  // a code of 5 or more weighs -1
    cao->intimacy[W::kLiu] = 10;
    // Hostile rulers: 6000 / 4 = 1500, -1332, 0: 168 / 666 = 0.
    UpdateBushouRelationEvents(cao, liu, false, 0, 0, false);
    EXPECT_EQ(cao->GetIntimacy(W::kLiu), 10);
    // An agreement in force: 6000 - 1332 = 4668 / 666 = 7.
    game.forces[W::kWei].diploValue1[W::kShu] = 3;
    UpdateBushouRelationEvents(cao, liu, false, 0, 0, false);
    EXPECT_EQ(cao->GetIntimacy(W::kLiu), 17);
    // A free officer judges without a force: divisor 1.
    CBushou* wander = Rec(W::kWander);
    wander->reputeCode = {2, 1, 0};
    wander->intimacy[W::kLiu] = 10;
    UpdateBushouRelationEvents(wander, liu, false, 0, 0, false);
    EXPECT_EQ(wander->GetIntimacy(W::kLiu), 17);
}

// What the player hears when an officer's mark toward the player's officer changes.
class IntimacyNoticeTest : public IntimacyTest {
protected:
    void SetUp() override {
        IntimacyTest::SetUp();
        LoadMessages({{12997, "M{i0} {i1}"}, {12998, "X{i0} {i1} {i2}"}, {12999, "CAP"}, {13000, "H{i0}"}});
        world.SetPlayer(W::kZhang);
        SetDistance(Rec(W::kGuan), Rec(W::kZhang), 40);  // no draw on a rise
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    // Guan, who is no sworn brother of Zhang in this fixture.
    CBushou* P() { return Rec(W::kGuan); }
    CBushou* Q() { return Rec(W::kZhang); }
};

TEST_F(IntimacyNoticeTest, RiseAndFallAreToldWithTheirSounds) {
    world.SetSwornGroup(W::kGuan, -1);
    ChangeBushouIntimacy(P(), Q(), kIntimacyRise10, false, true, 0, 0, false);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 7"}));
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Speaker 21 M12 12", "Close"}));
    ChangeBushouIntimacy(P(), Q(), kIntimacyFall1, false, true, 0, 0, false);
    const int fall = -1 - Draw(W::kGuan, W::kZhang) - 1;
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 9"}));
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Speaker 21 M" + std::to_string(12 + fall) + " " +
                                                          std::to_string(fall),
                                                          "Close"}));
    // Both changes went into the history, titled for Guan.
    const CGame& game = world.Game();
    EXPECT_EQ(game.state.jishouCount, 2);
    const CJishou& newest = game.jishous[static_cast<std::size_t>(game.state.jishouNewest)];
    EXPECT_STREQ(newest.text.data(), ("H" + std::to_string(12 + fall)).c_str());
    EXPECT_EQ(newest.day, game.GetDayCount());
    // Quietly: nothing told, nothing recorded.
    ChangeBushouIntimacy(P(), Q(), kIntimacyRise10, false, false, 0, 0, false);
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(world.Game().state.jishouCount, 2);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(IntimacyNoticeTest, ExtraIsToldApartAndTheCapIsAnnounced) {
    world.SetSwornGroup(W::kGuan, -1);
    const int d = Draw(W::kGuan, W::kZhang);
    ChangeBushouIntimacy(P(), Q(), kIntimacyRise10, false, true, kIntimacyBonusRise, 0, false);
    const int extra = d + 1;
    const int mark = 12 + extra;
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Speaker 21 X" + std::to_string(mark) + " " +
                                                          std::to_string(mark - extra) + " " + std::to_string(extra),
                                                          "Close"}));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 7"}));
    P()->intimacy[W::kZhang] = 75;
    UpdateBushouRelationEvents(P(), Q(), false, 0, 0, false);
    ChangeBushouIntimacy(P(), Q(), kIntimacyRise10, false, false, 0, 0, true);
    EXPECT_EQ(P()->GetIntimacy(W::kZhang), 80);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Speaker 21 CAP", "Close"}));
    EXPECT_TRUE(TakeSoundLog().empty());
    // At the cap nothing changes, so nothing more is said.
    ChangeBushouIntimacy(P(), Q(), kIntimacyRise10, false, true, 0, 0, true);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(IntimacyNoticeTest, SwornBrotherOfThePlayerStaysSilentAtOneHundred) {
    ChangeBushouIntimacy(P(), Q(), kIntimacyFall10, true, true, 0, 0, true);
    EXPECT_EQ(P()->GetIntimacy(W::kZhang), 100);
    EXPECT_EQ(Q()->GetIntimacy(W::kGuan), 100);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(TakeSoundLog().empty());
}

TEST_F(IntimacyTest, StandingTotal) {
    CGame& game = world.Game();
    CBushou* cao = Rec(W::kCao);
    cao->repute = {-200, 300, 6000};  // 200 + 300 + 5000
    Rec(W::kLiu)->intimacy[W::kCao] = -100;
    Rec(W::kWander)->intimacy[W::kCao] = 55;
    Rec(W::kYet)->intimacy[W::kCao] = 100;  // not yet appeared: does not count
    RecalcBushouIntimacySums(cao);
    const int base = 5500 + 15 + 3 * 500;  // three cities of Wei
    EXPECT_EQ(cao->GetIntimacyTotal(), base);
    cao->skillLevel[9] = 4;
    game.items[214].holderPlace = W::kWei;
    game.items[214].itemValue = 12000;  // read as 9999
    RecalcBushouIntimacySums(cao);
    EXPECT_EQ(cao->GetIntimacyTotal(), base + 4 * kIntimacySkill9Factor + 9999);
    // The special officer lives in a city of Wei.
    game.state.specialOfficerId = W::kWander;
    Rec(W::kWander)->cityId = W::kChenliu;
    RecalcBushouIntimacySums(cao);
    EXPECT_EQ(cao->GetIntimacyTotal(), base + 4 * kIntimacySkill9Factor + 9999 + 2500);
    Rec(W::kWander)->cityId = W::kLuoyang;
    // A retainer gets no ruler's worth; the captive's feelings count too.
    CBushou* xun = Rec(W::kXun);
    xun->repute = {5000, 5000, 5000};
    xun->skillLevel[9] = 9;
    cao->intimacy[W::kXun] = 127;
    Rec(W::kLu)->intimacy[W::kXun] = -100;
    RecalcBushouIntimacySums(xun);
    EXPECT_EQ(xun->GetIntimacyTotal(), 15000 + 9 * kIntimacySkill9Factor + 22);
}

TEST_F(IntimacyTest, AChangeTowardAnOfficerRenewsHisStandingTotal) {
    // Liu's feeling toward Cao is part of Cao's total: after the change Cao's total is what a
    // reload, which reckons every total afresh, would make of it.
    CBushou* cao = Rec(W::kCao);
    RecalcBushouIntimacySums(cao);
    const int before = cao->GetIntimacyTotal();
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        IntimacyFeltSums sums;
        ChangeBushouIntimacy(Rec(W::kLiu), cao, kIntimacyFall5, false, false, 0, -40, false, kept ? &sums : nullptr);
        const int after = cao->GetIntimacyTotal();
        RecalcBushouIntimacySums(cao);
        EXPECT_EQ(after, cao->GetIntimacyTotal());
        EXPECT_NE(after, before);
    }
}

TEST_F(IntimacyTest, PlayerTimers) {
    CGame& game = world.Game();
    world.SetPlayer(W::kZhang);
    world.SetDay(10);
    game.player.dayStampA[W::kGuan] = 11;
    game.player.dayStampB[W::kGuan] = 10;
    EXPECT_TRUE(IsPlayerTimerActiveA(Rec(W::kGuan)));
    EXPECT_FALSE(IsPlayerTimerActiveB(Rec(W::kGuan)));
    EXPECT_TRUE(IsPlayerTimerActiveAById(W::kGuan));
    game.player.dayStampA[W::kZhang] = 100;
    EXPECT_FALSE(IsPlayerTimerActiveA(Rec(W::kZhang))) << "the player's own officer";
    world.SetGrudge(W::kZhang, W::kGuan);
    EXPECT_FALSE(IsPlayerTimerActiveA(Rec(W::kGuan))) << "a foe";
    world.SetGrudge(W::kZhang, -1);
    world.SetGrudge(W::kGuan, W::kZhang);
    EXPECT_FALSE(IsPlayerTimerActiveA(Rec(W::kGuan))) << "a foe the other way";
    world.SetGrudge(W::kGuan, -1);
    EXPECT_FALSE(IsPlayerTimerActiveAById(1300));
    world.SetPlayer(-1);
    EXPECT_FALSE(IsPlayerTimerActiveA(Rec(W::kGuan))) << "no player's officer";
}

TEST_F(IntimacyTest, PlayersTimerAddsToHisOwnRises) {
    CGame& game = world.Game();
    world.SetPlayer(W::kXun);
    world.SetDay(5);
    game.player.dayStampB[W::kDian] = 6;
    SetDistance(Rec(W::kXun), Rec(W::kDian), 40);
    const int d = Draw(W::kXun, W::kDian);
    ChangeBushouIntimacy(Rec(W::kXun), Rec(W::kDian), kIntimacyRise1, false, false, 0, 0, false);
    EXPECT_EQ(Rec(W::kXun)->GetIntimacyRaw(W::kDian), 1 + d + 2 + 2);
    Rec(W::kXun)->intimacy[W::kDian] = 0;
    ChangeBushouIntimacy(Rec(W::kXun), Rec(W::kDian), kIntimacyPlain, false, false, 0, 0, false);
    EXPECT_EQ(Rec(W::kXun)->GetIntimacyRaw(W::kDian), 2);
}

// The relation pass over a whole set and the standing totals of a set against the pair-by-pair
// update and the one-officer total, on a world of every size of tie: kin both ways, sworn
// groups, grudges, bonds of every factor (and bond records out of range), hostile and allied
// rulers, officers without a force, the player with his own bond table, ids out of range and a
// repeated id; over the marks as they were and from nothing, at every width of vectors.
TEST(RelationPassTest, WholeSetPassGivesWhatThePairByPairUpdateGives) {
    TestWorld world;
    world.BuildStandardScenario();
    CGame& game = world.Game();
    std::mt19937 draw(20240611);
    const auto pick = [&draw](int low, int high) {
        return low + static_cast<int>(draw() % static_cast<unsigned>(high - low + 1));
    };
    const auto someId = [&pick]() -> std::int16_t {
        const int roll = pick(0, 9);
        if (roll == 0) return -1;
        if (roll == 1) return static_cast<std::int16_t>(pick(1300, 1400));
        return static_cast<std::int16_t>(pick(0, 1299));
    };
    for (CKizuna& bond : game.kizunas) {
        bond.bondState = static_cast<std::uint8_t>(pick(0, 3));
        bond.bondGrade = static_cast<std::uint8_t>(pick(0, 5));
    }
    game.forces[W::kWei].diploValue1[W::kShu] = static_cast<std::uint8_t>(pick(0, 1));
    for (int n = 0; n < CBushou::kRelationCount; ++n) {
        game.player.kizunaWithPlayer[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(pick(0, 9) == 0 ? pick(0, 120) : 255);
    }
    world.SetPlayer(W::kXun);

    std::vector<CBushou*> set;
    for (int n = 0; n < CBushou::kCount; ++n) {
        CBushou& p = world.Officer(n);
        if (n > W::kCaoSong) {
            p.gundanId = static_cast<std::uint8_t>(pick(0, 4) == 0 ? 255 : pick(0, 4));  // 3 and 4 have no force
            p.fatherId = someId();
            p.motherId = pick(0, 3) == 0 ? p.fatherId : someId();
            for (std::int16_t& spouse : p.spouseId) spouse = pick(0, 2) == 0 ? someId() : -1;
            p.swornGroupId = static_cast<std::int16_t>(pick(0, 3) == 0 ? pick(0, 30) : -1);
            p.linkedId4 = pick(0, 4) == 0 ? someId() : -1;
            for (std::size_t slot = 0; slot < p.kizunaId.size(); ++slot) {
                p.kizunaPartnerId[slot] = someId();
                p.kizunaId[slot] = static_cast<std::uint8_t>(pick(0, 120));
            }
        }
        p.repute = {static_cast<std::int16_t>(pick(-6000, 6000)), static_cast<std::int16_t>(pick(-6000, 6000)),
                    static_cast<std::int16_t>(pick(-6000, 6000))};
        p.reputeCode = {static_cast<std::uint8_t>(pick(0, 6)), static_cast<std::uint8_t>(pick(0, 6)),
                        static_cast<std::uint8_t>(pick(0, 6))};
        for (std::int8_t& raw : p.intimacy) raw = static_cast<std::int8_t>(pick(-128, 127));
        for (std::int8_t& mark : p.intimacyMark.Write()) mark = static_cast<std::int8_t>(pick(-100, 100));
        p.intimacyTotal = 7;
        // The set: the officers of the first 300 ids and some beyond the relation tables.
        if (n < 300 || n >= 1250) set.push_back(&p);
    }
    // Ties the draws seldom make: a married pair, a child of each side, a grudge toward a kinsman.
    world.Officer(200).spouseId[0] = 201;
    world.Officer(202).fatherId = 200;
    world.Officer(203).motherId = 201;
    world.Officer(204).linkedId4 = 202;
    world.Officer(205).kizunaPartnerId[3] = 206;
    world.Officer(205).kizunaId[3] = 12;
    world.Officer(290).id = 1350;   // an id out of range
    CBushou& twin = world.Officer(291);  // the same id as another officer, with a bond toward him
    twin.id = 150;
    twin.fatherId = twin.motherId = twin.swornGroupId = twin.linkedId4 = -1;
    twin.spouseId = {-1, -1, -1};
    twin.kizunaPartnerId[0] = 150;
    twin.kizunaId[0] = 13;
    twin.intimacy[150] = 127;
    game.kizunas[13].bondState = 1;
    world.Officer(292).state = 9;   // a state that counts as none

    struct Result {
        std::vector<std::int8_t> marks;
        std::vector<std::uint16_t> totals;
    };
    const auto take = [&game] {
        Result r;
        for (const CBushou& p : game.bushous) {
            r.marks.insert(r.marks.end(), p.intimacyMark.Read().begin(), p.intimacyMark.Read().end());
            r.totals.push_back(p.intimacyTotal);
        }
        return r;
    };
    const auto restore = [&game](const Result& r) {
        for (std::size_t n = 0; n < game.bushous.size(); ++n) {
            std::copy_n(r.marks.begin() + static_cast<std::ptrdiff_t>(n * CBushou::kRelationCount),
                        CBushou::kRelationCount, game.bushous[n].intimacyMark.Overwrite().begin());
            game.bushous[n].intimacyTotal = r.totals[n];
        }
    };
    const Result before = take();
    for (CBushou* p : set) {
        for (CBushou* q : set)
            if (p != q) UpdateBushouRelationEvents(p, q, false, 0, 0, false);
    }
    for (CBushou* p : set) RecalcBushouIntimacySums(p);
    const Result expected = take();
    ASSERT_NE(expected.marks, before.marks);

    AtEveryVectorWidth([&] {
        restore(before);
        UpdateRelationMarksAmong(set);
        RecalcBushouIntimacySumsOf(set);
        const Result got = take();
        for (std::size_t n = 0; n < game.bushous.size(); ++n) {
            for (int q = 0; q < CBushou::kRelationCount; ++q) {
                const std::size_t at = n * CBushou::kRelationCount + static_cast<std::size_t>(q);
                ASSERT_EQ(got.marks[at], expected.marks[at]) << "mark of " << n << " toward " << q;
            }
            EXPECT_EQ(got.totals[n], expected.totals[n]) << "standing total of " << n;
        }
    });

    // From nothing, as the daily pass starts: every other mark of every officer stays 0.
    for (CBushou& p : game.bushous) p.intimacyMark.Overwrite().fill(0);
    for (CBushou* p : set) {
        for (CBushou* q : set)
            if (p != q) UpdateBushouRelationEvents(p, q, false, 0, 0, false);
    }
    const Result fromNothing = take();
    AtEveryVectorWidth([&] {
        restore(before);
        SetRelationMarksAmongOnly(set);
        const Result gotFromNothing = take();
        for (std::size_t at = 0; at < fromNothing.marks.size(); ++at) {
            ASSERT_EQ(gotFromNothing.marks[at], fromNothing.marks[at]) << "mark of " << at / CBushou::kRelationCount
                                                                       << " toward " << at % CBushou::kRelationCount
                                                                       << " from nothing";
        }
    });
}

// Changes made through kept sums leave the same standing totals as changes that sum afresh each
// time: toward officers of every state, from officers beyond the relation tables, toward ids out
// of range, from the player and with both ways.
TEST(RelationPassTest, ChangesThroughKeptSumsGiveTheTotalsOfFreshSums) {
    struct Run {
        std::vector<std::uint16_t> totals;
        std::vector<std::int8_t> raw;
    };
    const auto run = [](bool kept) {
        TestWorld world;
        world.BuildStandardScenario();
        world.SetPlayer(W::kXun);
        CGame& game = world.Game();
        std::mt19937 draw(77);
        const auto pick = [&draw](int low, int high) {
            return low + static_cast<int>(draw() % static_cast<unsigned>(high - low + 1));
        };
        for (int n = 0; n < CBushou::kCount; ++n) {
            CBushou& p = world.Officer(n);
            if (n > W::kCaoSong) p.state = static_cast<std::uint8_t>(pick(0, 9));
            for (std::int8_t& raw : p.intimacy) raw = static_cast<std::int8_t>(pick(-128, 127));
            p.compatibility = static_cast<std::uint8_t>(pick(0, 149));
        }
        world.Officer(1200).id = 500;   // a row beyond the tables with the id of one inside them
        world.Officer(600).id = 1350;   // an id out of range
        std::optional<IntimacyFeltSums> sums;
        if (kept) sums.emplace();
        for (int i = 0; i < 400; ++i) {
            CBushou* a = &world.Officer(i < 5 ? W::kXun : pick(0, CBushou::kCount - 1));
            CBushou* b = &world.Officer(i % 7 == 0 ? 1200 : i % 11 == 0 ? 600 : pick(0, CBushou::kCount - 1));
            ChangeBushouIntimacy(a, b, pick(0, 8), pick(0, 1) == 1, false, pick(0, 2), pick(-1, 1) * pick(0, 60),
                                 false, kept ? &*sums : nullptr);
        }
        Run r;
        for (const CBushou& p : game.bushous) {
            r.totals.push_back(p.intimacyTotal);
            r.raw.insert(r.raw.end(), p.intimacy.begin(), p.intimacy.end());
        }
        return r;
    };
    const Run fresh = run(false);
    AtEveryVectorWidth([&] {
        const Run kept = run(true);
        ASSERT_EQ(kept.raw, fresh.raw);
        for (std::size_t n = 0; n < fresh.totals.size(); ++n) EXPECT_EQ(kept.totals[n], fresh.totals[n]) << n;
    });
}

}  // namespace
}  // namespace zorel::test
