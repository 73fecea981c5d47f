// The army formations: their squads by the army's troops, the offsets of armies standing
// together and of hostile groups in contact, the turn through a side, the long move that still
// glides, open order, the fade and what happens when the squad pools run out.
#include "march/figures/gunzei_formation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "march/figures/gunzei_manager.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/map_math.h"
#include "march/road_graph.h"
#include "stage/core/node_file.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

// The march world of the army tests with the squad and soldier pools on a block of their own, the
// figure clock halfway through a period of 100 and the figure generator seeded.
class FormationTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        ASSERT_TRUE(poolAllocator_.InitHeap(poolBlock_.data(), poolBlock_.size(), 4, 4, 16));
        ASSERT_TRUE(CreateSoldierPool(&poolAllocator_));
        ASSERT_TRUE(CreateSquadPool(&poolAllocator_));
        ASSERT_TRUE(CreateSoldierOffsetTable(&poolAllocator_));
        for (const SIntVector& o : kSoldierOffsets) AddSoldierOffset(o);
        SetClock(50, 100, 16);
        SetFigureRandomSeed(1);
    }
    void TearDown() override {
        for (CGunzeiFormation& f : formations_) f.Detach();
        ReleaseSoldierOffsetTable();
        ReleaseSquadPool();
        ReleaseSoldierPool();
        EXPECT_EQ(poolAllocator_.GetUsedSize(), 0);
        poolAllocator_.DetachHeap();
        SetClock(0, 100, 0);
        MarchTest::TearDown();
    }

    static void SetClock(std::uint32_t phase, std::uint32_t period, std::uint32_t lastStep) {
        CGunzeiManager& clock = GetGunzeiManager();
        clock.phase = phase;
        clock.period = period;
        clock.lastStep = lastStep;
    }

    // An army of the force at node 0 heading for node 1 (along +x), its units holding the troops
    // (at most 25000 a unit).
    static CGunzeiFunc* Army(std::uint16_t id, std::uint8_t force, int troops = 1000) {
        CGunzeiFunc* army = Launch(id, force, 0, STargetRef::Node(GetNode(1)));
        if (army == nullptr) return nullptr;
        CGunzei& record = *army->GetRecord();
        for (std::size_t slot = 0; troops > 0 && slot < record.butaiId.size(); ++slot) {
            const auto unitId = static_cast<std::uint16_t>(400 + id * 10 + slot);
            CButai& unit = GetGameData().butais[unitId];
            unit.id = unitId;
            unit.gunzeiId = static_cast<std::int16_t>(id);
            unit.heikaId = 0;
            unit.cityId = force;
            unit.troops = static_cast<std::uint16_t>(std::min(troops, 25000));
            troops -= unit.troops;
            record.butaiId[slot] = unitId;
        }
        return army;
    }

    // A formation of the fixture's attached to the army and shown.
    CGunzeiFormation* Attached(CGunzeiFunc* army) {
        CGunzeiFormation& f = formations_.emplace_back();
        f.Attach(army);
        f.flags |= formation_flag::kVisible;
        army->figure = &f;
        return &f;
    }

    static std::vector<const CGunzeiSquad*> Squads(const CGunzeiFormation& f) {
        std::vector<const CGunzeiSquad*> out;
        if (const SFormationSlot* slot = GetFormationSlotByIndex(f.formationSlot)) {
            for (const CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) out.push_back(s);
        }
        return out;
    }

    std::vector<std::uint8_t> poolBlock_ = std::vector<std::uint8_t>(4 << 20);
    vhgl::CMemoryAllocator poolAllocator_;
    std::deque<CGunzeiFormation> formations_;
};

TEST_F(FormationTest, TheArmysTroopsGiveFourSixOrEightSquads) {
    const struct {
        int troops;
        std::uint8_t squads;
        std::uint8_t shape;
    } cases[] = {{1000, 4, 0}, {29999, 4, 0}, {30000, 6, 1}, {99999, 6, 1}, {100000, 8, 2}};
    std::uint16_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.troops);
        CGunzeiFormation* f = Attached(Army(id++, 0, c.troops));
        EXPECT_EQ(f->squadCount, 8) << "eight until the squads are assigned";
        ASSERT_TRUE(f->AssignSquads());
        EXPECT_EQ(f->squadCount, c.squads);
        EXPECT_EQ(f->shape, c.shape);
        const std::vector<const CGunzeiSquad*> squads = Squads(*f);
        ASSERT_EQ(squads.size(), c.squads);
        for (std::size_t i = 0; i < squads.size(); ++i) {
            EXPECT_EQ(squads[i]->squadPosition, i);
            const SIntVector want = RotateIntVector(GetSquadOffset(static_cast<std::int32_t>(i), c.shape, false), f->heading);
            EXPECT_EQ(squads[i]->position, (SIntVector{f->position.x + want.x, f->position.z + want.z}));
        }
        EXPECT_TRUE(f->AssignSquads()) << "a formation with squads keeps them";
        EXPECT_EQ(Squads(*f).size(), c.squads);
        f->Detach();
    }
    EXPECT_EQ(GetSquadsInUse(), 0u);
    EXPECT_EQ(GetSoldiersInUse(), 0u);
}

// Up to four armies halted at one node stand in a diamond turned by the heading; the fifth and
// an army alone stand at the army's point.
TEST_F(FormationTest, ArmiesHaltedTogetherStandInADiamond) {
    std::vector<CGunzeiFunc*> armies;
    for (std::uint16_t id = 1; id <= 5; ++id) armies.push_back(Army(id, 0));
    ASSERT_EQ(armies.size(), 5u);
    CNode* node = GetNode(0);
    armies[0]->haltNode = node;
    GetGunzeiMapIndex().RegisterHalted();
    EXPECT_EQ(GetGunzeiStackOffset(armies[0], {kDirectionLength, 0}), (SIntVector{})) << "alone at its node";

    for (CGunzeiFunc* a : armies) a->haltNode = node;
    GetGunzeiMapIndex().RegisterHalted();
    const struct {
        SIntVector heading;
        std::vector<SIntVector> offsets;  // by stack index 0-4
    } cases[] = {
        {{kDirectionLength, 0}, {{89, 0}, {-96, -224}, {-96, 224}, {-268, 0}, {0, 0}}},
        {{0, kDirectionLength}, {{0, 89}, {224, -96}, {-224, -96}, {0, -268}, {0, 0}}},
    };
    for (const auto& c : cases) {
        std::set<int> indices;
        for (const CGunzeiFunc* a : armies) {
            const int n = GetGunzeiStackIndex(a);
            ASSERT_GE(n, 0);
            ASSERT_LT(n, 5);
            indices.insert(n);
            EXPECT_EQ(GetGunzeiStackOffset(a, c.heading), c.offsets[static_cast<std::size_t>(n)]) << "stack index " << n;
        }
        EXPECT_EQ(indices.size(), 5u) << "each army its own place";
    }

    // The formation takes the offset only while its army stands still.
    CGunzeiFunc* first = armies[0];
    first->hourStart = first->Position();
    CGunzeiFormation* f = Attached(first);
    EXPECT_EQ(f->GetOffset(), GetGunzeiStackOffset(first, first->Heading()));
    EXPECT_EQ(f->position, (SIntVector{first->Position().x + f->offset.x, first->Position().z + f->offset.z}));
    first->hourStart = {first->Position().x - 10, first->Position().z};
    EXPECT_EQ(f->GetOffset(), (SIntVector{})) << "a moving army";
}

// Once the road graph is released an army's halt node is left over: the armies halt nowhere and
// the offset never reads the old node.
TEST_F(FormationTest, WithoutARoadGraphNoArmyStandsInTheDiamond) {
    CGunzeiFunc* a = Army(1, 0);
    CGunzeiFunc* b = Army(2, 0);
    a->haltNode = b->haltNode = GetNode(0);
    GetGunzeiMapIndex().RegisterHalted();
    ASSERT_NE(GetGunzeiStackOffset(a, {kDirectionLength, 0}), (SIntVector{})) << "two at the node";
    ReleaseStageNodeFile();
    EXPECT_EQ(GetGunzeiStackOffset(a, {kDirectionLength, 0}), (SIntVector{}));
    EXPECT_EQ(GetGunzeiStackOffset(b, {kDirectionLength, 0}), (SIntVector{}));
    a->haltNode = b->haltNode = nullptr;
}

// Two hostile groups in contact stand 392 apart on the map's x axis, the lower force id on the
// +x side, and face each other.
TEST_F(FormationTest, HostileGroupsInContactStandApartFacingEachOther) {
    CGunzeiFunc* low = Army(1, 0);
    CGunzeiFunc* high = Army(2, 1);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    for (CGunzeiFunc* a : {low, high}) {
        a->hourStart = a->Position();
        a->flags |= gunzei_flag::kHostileClose;
    }
    low->hostileContacts = {high};
    high->hostileContacts = {low};
    CGunzeiFormation* a = Attached(low);
    CGunzeiFormation* b = Attached(high);
    EXPECT_EQ(a->GetOffset(), (SIntVector{196, 0}));
    EXPECT_EQ(b->GetOffset(), (SIntVector{-196, 0}));
    a->PlaceAtArmy(low);
    b->PlaceAtArmy(high);
    EXPECT_EQ(a->position.x - b->position.x, 392);
    EXPECT_EQ(a->heading, (SIntVector{-kDirectionLength, 0}));
    EXPECT_EQ(b->heading, (SIntVector{kDirectionLength, 0}));

    // The lowest force on each side decides; no force counts as the largest.
    CGunzeiFunc* lowFriend = Army(3, 2);
    GetGameData().bushous[103].gundanId = 0xFF;  // a leader of no corps: no force
    lowFriend->flags |= gunzei_flag::kHostileClose;
    lowFriend->hourStart = lowFriend->Position();
    CGunzeiFormation* c = Attached(lowFriend);
    const struct {
        const char* name;
        ArmyContactList friends;
        ArmyContactList enemies;
        SIntVector offset;
    } cases[] = {
        {"no force against none", {}, {}, {-196, 0}},
        {"no force against force 0", {}, {low}, {-196, 0}},
        {"with force 0 against force 1", {low}, {high}, {196, 0}},
        {"a friend without force does not count", {lowFriend}, {high}, {-196, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        lowFriend->friendlyContacts = k.friends;
        lowFriend->hostileContacts = k.enemies;
        EXPECT_EQ(c->GetOffset(), k.offset);
    }
}

// A formation told to face about turns through the side nearer to its goal, at most 8192 of
// 32768 a tick, and needs several ticks.
TEST_F(FormationTest, AFormationTurnsAboutThroughTheNearerSide) {
    const struct {
        const char* name;
        SIntVector goal;
        int side;  // sign of z on the way
    } cases[] = {
        {"goal a little to +z", NormalizeIntVector({-32768, 3000}), 1},
        {"goal a little to -z", NormalizeIntVector({-32768, -3000}), -1},
    };
    std::uint16_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzeiFunc* army = Army(id++, 0);
        CGunzeiFormation* f = Attached(army);
        f->heading = f->displayHeading = {kDirectionLength, 0};
        army->SetHeading(c.goal);
        int ticks = 0;
        while (f->heading != c.goal && ticks < 20) {
            const SIntVector before = f->heading;
            f->Follow(true);
            ++ticks;
            // A step of 8192 then back to length 32768: at most asin(8192 / 32768) of a turn.
            const double cosine = static_cast<double>(DotOfDirections(before, f->heading)) / (1 << 30);
            EXPECT_GE(cosine, std::sqrt(1.0 - 1.0 / 16.0) - 1e-4) << "tick " << ticks;
            EXPECT_NEAR(IntVectorLength(f->heading), kDirectionLength, 2);
            if (f->heading != c.goal) {
                EXPECT_EQ(f->heading.z > 0 ? 1 : -1, c.side) << "tick " << ticks;
            }
        }
        EXPECT_EQ(f->heading, c.goal);
        EXPECT_GT(ticks, 1);
    }
}

// The formation steps toward its army at 200 x speed / 10000 a tick and reaches it when it is
// that near; between ticks it shows the point of the clock's phase.
TEST_F(FormationTest, FollowStepsTowardTheArmyAndInterpolates) {
    CGunzeiFunc* army = Army(1, 0);
    CGunzeiFormation* f = Attached(army);
    const SIntVector start = f->position;
    army->speed = 10000;  // 200 a tick
    army->SetPosition(start.x + 500, start.z);
    f->Follow(true);
    EXPECT_EQ(f->position, (SIntVector{start.x + 200, start.z}));
    EXPECT_EQ(f->previousPosition, start);
    EXPECT_EQ(f->flags & formation_flag::kArrived, 0);
    EXPECT_EQ(f->displayPosition, (SIntVector{start.x + 100, start.z})) << "phase 50 of 100";
    SetClock(25, 100, 16);
    f->Follow(false);
    EXPECT_EQ(f->displayPosition, (SIntVector{start.x + 50, start.z}));
    f->Follow(true);
    f->Follow(true);
    EXPECT_EQ(f->position, army->Position());
    EXPECT_NE(f->flags & formation_flag::kArrived, 0);
}

// An army that jumps several hundred units in one tick: the squad scripts run several times that
// tick, and every soldier's previous point is still the one before the jump, so the figures glide.
TEST_F(FormationTest, ALongMoveRunsTheScriptsSeveralTimesAndTheSoldiersGlide) {
    CGunzeiFunc* army = Army(1, 0);
    CGunzeiFormation* f = Attached(army);
    ASSERT_TRUE(f->AssignSquads());
    f->PlaceSquads(f->position, f->heading);
    std::vector<std::pair<const CGunzeiSoldier*, SIntVector>> before;
    std::vector<SIntVector> squadsBefore;
    for (const CGunzeiSquad* s : Squads(*f)) {
        squadsBefore.push_back(s->position);
        for (const CGunzeiSoldier* soldier = s->FirstSoldier(); soldier != nullptr; soldier = soldier->next) {
            before.emplace_back(soldier, soldier->position);
        }
    }
    ASSERT_FALSE(before.empty());
    army->speed = 30000;  // 600 a tick
    army->SetPosition(f->position.x + 600, f->position.z);
    f->Follow(true);
    ASSERT_EQ(f->position.x - f->previousPosition.x, 600);
    f->StepSquads(true);

    const std::vector<const CGunzeiSquad*> squads = Squads(*f);
    for (std::size_t i = 0; i < squads.size(); ++i) {
        EXPECT_GT(squads[i]->position.x - squadsBefore[i].x, 200) << "squad " << i << " moved more than one run";
    }
    bool anyMoved = false;
    for (const auto& [soldier, point] : before) {
        EXPECT_EQ(soldier->previousPosition, point) << "the soldier glides from where it stood";
        anyMoved = anyMoved || soldier->position.x - point.x > 200;
    }
    EXPECT_TRUE(anyMoved);
}

// Open order (afloat, facing an active opponent, or standing by order) doubles the soldiers'
// block around each squad.
TEST_F(FormationTest, OpenOrderDoublesTheBlock) {
    CGunzeiFunc* army = Army(1, 0);
    CGunzeiFormation* f = Attached(army);
    ASSERT_TRUE(f->AssignSquads());
    const auto spread = [&]() {
        std::vector<SIntVector> out;
        for (const CGunzeiSquad* s : Squads(*f)) {
            for (const CGunzeiSoldier* soldier = s->FirstSoldier(); soldier != nullptr; soldier = soldier->next) {
                out.push_back({soldier->position.x - s->position.x, soldier->position.z - s->position.z});
            }
        }
        return out;
    };
    (void)army->StateStack().Push(kStateMarch, army, nullptr, 0);
    ASSERT_EQ(army->CurrentState(), kStateMarch);
    ASSERT_FALSE(f->IsOpenOrder());
    f->PlaceSquads(f->position, f->heading);
    const std::vector<SIntVector> closed = spread();
    ASSERT_FALSE(closed.empty());

    const struct {
        const char* name;
        bool afloat;
        bool standing;
    } cases[] = {{"afloat", true, false}, {"standing by order", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.afloat) f->flags |= formation_flag::kAfloat;
        if (c.standing) (void)army->StateStack().Push(kStateStandingOrder, army, nullptr, 0);
        ASSERT_TRUE(f->IsOpenOrder());
        f->PlaceSquads(f->position, f->heading);
        const std::vector<SIntVector> open = spread();
        ASSERT_EQ(open.size(), closed.size());
        for (std::size_t i = 0; i < open.size(); ++i) {
            EXPECT_EQ(open[i], (SIntVector{2 * closed[i].x, 2 * closed[i].z})) << "soldier " << i;
        }
        f->flags &= static_cast<std::uint16_t>(~formation_flag::kAfloat);
        if (c.standing) (void)army->StateStack().Pop();
    }
}

// Without squads to be had the formation shows none and keeps no slot; the pools stay whole.
TEST_F(FormationTest, ExhaustedPoolsLeaveTheFormationWithoutSquadsOrSlot) {
    CGunzeiFormation* big = Attached(Army(1, 0, 100000));
    // Squads for all but seven: the eight-squad formation cannot be laid out.
    std::vector<CGunzeiSquad*> taken;
    const std::int32_t hoard = TakeFormationSlotId();
    ASSERT_GE(hoard, 0);
    while (GetSquadsInUse() < kSquadPoolSize - 7) taken.push_back(AcquireSquad(static_cast<std::uint32_t>(hoard)));
    const std::uint32_t soldiers = GetSoldiersInUse();
    EXPECT_FALSE(big->AssignSquads());
    EXPECT_EQ(big->formationSlot, kNoFormationSlot);
    EXPECT_EQ(GetSquadsInUse(), kSquadPoolSize - 7) << "its squads went back";
    EXPECT_EQ(GetSoldiersInUse(), soldiers) << "and their soldiers";
    ReleaseFormationSlot(static_cast<std::uint32_t>(hoard));

    // Every slot id comes back: 60 can be taken again.
    std::vector<std::int32_t> ids;
    for (std::uint32_t i = 0; i < kFormationSlotCount; ++i) ids.push_back(TakeFormationSlotId());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 0);
    EXPECT_FALSE(big->AssignSquads()) << "no slot left";
    EXPECT_EQ(big->formationSlot, kNoFormationSlot);
    for (const std::int32_t id : ids) ReturnFormationSlotId(static_cast<std::uint32_t>(id));
    EXPECT_TRUE(big->AssignSquads()) << "a later frame succeeds";
}

// Attach starts a 500 ms fade-in; each update advances it by the clock's last step until it is
// complete. A detached formation gives its squads back.
TEST_F(FormationTest, AttachFadesInAndDetachGivesTheSquadsBack) {
    CGunzeiFunc* army = Army(1, 0);
    const std::uint32_t seed = GetFigureRandomSeed();
    CGunzeiFormation* f = Attached(army);
    EXPECT_EQ(GetFigureRandomSeed(), seed * 1103515245u + 12345u) << "one step of the figure generator";
    EXPECT_EQ(f->army, army);
    EXPECT_EQ(f->bob.maximum, 15);
    EXPECT_EQ(f->flags & formation_flag::kFading, 0);
    EXPECT_EQ(f->fadeTimer, 0);
    EXPECT_EQ(f->fadeLength, CGunzeiFormation::kFadeMs);
    EXPECT_EQ(GetFigureFadeAlpha(*f), 0);

    SetClock(50, 100, 200);
    f->Update(false);
    EXPECT_EQ(f->fadeTimer, 200);
    EXPECT_EQ(GetFigureFadeAlpha(*f), 102);
    f->Update(false);
    f->Update(false);
    EXPECT_EQ(f->fadeTimer, 500);
    EXPECT_EQ(f->fadeLength, 0) << "complete";
    EXPECT_EQ(GetFigureFadeAlpha(*f), 255);
    EXPECT_GT(GetSquadsInUse(), 0u) << "a visible army formation has squads";

    f->Detach();
    EXPECT_EQ(f->army, nullptr);
    EXPECT_EQ(f->formationSlot, kNoFormationSlot);
    EXPECT_EQ(GetSquadsInUse(), 0u);
    EXPECT_EQ(GetSoldiersInUse(), 0u);

    // A party of the computer's is never shown.
    CGunzeiFunc* party = Army(2, 1);
    party->GetRecord()->mode = 1;
    EXPECT_NE(Attached(party)->flags & formation_flag::kHidden, 0);
}

// The world point lies 0.1 over the ground at the display position plus the offset grown with the
// scale: k = trunc((scale - 0.5) x 1.2 x 1024), offset x k / 1024 rounded toward zero.
TEST_F(FormationTest, TheWorldPointSpreadsTheOffsetWithTheScale) {
    CGunzeiFormation* f = Attached(Army(1, 0));
    f->displayPosition = {2048, 1024};
    const struct {
        float scale;
        SIntVector offset;
        SIntVector shift;
    } cases[] = {
        {0.5f, {89, 0}, {0, 0}},
        {1.0f, {89, 0}, {53, 0}},
        {1.0f, {-96, -224}, {-57, -134}},
        {4.3f, {89, 0}, {405, 0}},
        {4.3f, {-268, 0}, {-1221, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " offset " << c.offset.x << ", " << c.offset.z);
        f->scale = c.scale;
        f->offset = c.offset;
        f->UpdateWorldPosition();
        vhgl::S_VECTOR4 ground{};
        GridToWorldPosition(&ground, SGridPoint{2048 + c.shift.x, 1024 + c.shift.z});
        EXPECT_FLOAT_EQ(f->worldPosition.x, ground.x);
        EXPECT_FLOAT_EQ(f->worldPosition.z, ground.z);
        EXPECT_FLOAT_EQ(f->worldPosition.y, ground.y + 0.1f);
        EXPECT_FLOAT_EQ(f->worldPosition.w, 1.0f);
    }
}

// The leader's bob restarts each time it comes back down: to 20 in battle or after meeting armies,
// 15 standing by order, else 1; only for a visible, shown formation on a tick.
TEST_F(FormationTest, TheBobRestartsByTheArmysState) {
    const struct {
        const char* name;
        std::int8_t state;  // pushed over the launch's standing order; -1 none
        bool met;
        std::uint16_t flags;
        bool ticked;
        std::int16_t maximum;
        std::int16_t value;
    } cases[] = {
        {"standing by order", -1, false, formation_flag::kVisible, true, 15, 0},
        {"marching", kStateMarch, false, formation_flag::kVisible, true, 1, 0},
        {"marching after meeting armies", kStateMarch, true, formation_flag::kVisible, true, 20, 0},
        {"engaging", kStateEngage, false, formation_flag::kVisible, true, 20, 0},
        {"in battle", kStateInBattle, false, formation_flag::kVisible, true, 20, 0},
        {"between ticks", kStateMarch, false, formation_flag::kVisible, false, 7, 1},
        {"not visible", kStateMarch, false, 0, true, 7, 1},
        {"hidden", kStateMarch, false, formation_flag::kVisible | formation_flag::kHidden, true, 7, 1},
    };
    std::uint16_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzeiFunc* army = Army(id++, 0);
        if (c.state >= 0) (void)army->StateStack().Push(c.state, army, nullptr, 0);
        if (c.met) army->armiesMet.push_back(army);
        CGunzeiFormation* f = Attached(army);
        f->flags = c.flags;
        f->bob = {1, 7, true};  // one step from turning back up
        f->Update(c.ticked);
        EXPECT_EQ(f->bob.maximum, c.maximum);
        EXPECT_EQ(f->bob.value, c.value);
        EXPECT_EQ(f->bob.falling, c.maximum == 7) << "restarted rising, else untouched";
        army->armiesMet.clear();
    }
}

TEST(FigureFadeAlphaTest, ByCase) {
    const struct {
        bool fadingOut;
        std::uint16_t counter;
        std::uint16_t length;
        std::uint8_t alpha;
    } cases[] = {
        {true, 0, 500, 255}, {true, 250, 500, 127}, {true, 500, 500, 0}, {true, 9, 0, 0},
        {false, 0, 500, 0},  {false, 250, 500, 127}, {false, 600, 500, 255}, {false, 9, 0, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFigureFadeAlpha(c.fadingOut, c.counter, c.length), c.alpha)
            << (c.fadingOut ? "out " : "in ") << c.counter << " of " << c.length;
    }
}

}  // namespace
}  // namespace zorel::test
