// The battlefield pools: members, the queries on the battle record, the lookups, the battle
// mode's battlefield and the hourly pruning.
#include "march/battlefield.h"

#include <gtest/gtest.h>

#include "app/archive.h"
#include "data/battle_base.h"
#include "march/battle_mode_helpers.h"
#include "march/gunzei_func.h"
#include "march/march_save.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

namespace bf = battle_base_field;

// Armies 1 and 2 are enemies and army 3 is a friend of army 1 that belongs to no battlefield until
// a test adds it. Open builds the battlefield on request, so a test can choose its stage and place
// or open it several times.
class BattlefieldTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        ResetGunzeiManager();
        ResetBattleResolutions();
        // Army 1 of force 0 and army 2 of force 1 at war, army 3 of force 0 beside army 1.
        const STargetRef toCity2 = STargetRef::Place(GetPlaceFunc(2));
        a_ = Launch(1, 0, 0, toCity2);
        b_ = Launch(2, 1, 2, STargetRef::Place(GetPlaceFunc(0)));
        c_ = Launch(3, 0, 0, toCity2);
    }
    void TearDown() override {
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }

    // A battlefield over record 4 with unit 101 (army 1) on side 0 and unit 102 (army 2) on side 1.
    CBattlefield* Open(int stage = 65, int place = -1) {
        CBattleBase& base = GetGameData().battleBases[kBase];
        // Some tests open the same record repeatedly, so anything the previous round left in it
        // has to go first.
        base.Clear();
        base.butaiId[0][0] = 101;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        base.SetTaikyuu(0, 3000);
        base.SetTaikyuu(1, 3000);
        bf::SetStageId(base, stage);
        base.placeId = static_cast<std::int16_t>(place);
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(kBase);
        // An EXPECT is used because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a pointer.
        EXPECT_NE(field, nullptr);
        field->AddMember(a_, 0);
        field->AddMember(b_, 1);
        return field;
    }

    // Not zero, so an id that was merely zeroed cannot pass for this record.
    static constexpr int kBase = 4;
    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
    CGunzeiFunc* c_ = nullptr;
};

TEST_F(BattlefieldTest, MembersAreTakenOnceUpToSixtyFourAndJoinTheFriendlySide) {
    CBattlefield* field = Open();
    // Membership goes by army, so asking for the other side does not move a_ or add it twice.
    EXPECT_EQ(field->AddMember(a_, 1), nullptr) << "already a member";
    // Side -1 lets the battlefield choose: c_ belongs to force 0 like a_, so it lands on side 0.
    ASSERT_NE(field->AddMember(c_, -1), nullptr);
    std::vector<CGunzeiFunc*> side0;
    std::vector<CGunzeiFunc*> side1;
    field->ListSideArmies(&side0, &side1);
    EXPECT_EQ(side0, (std::vector<CGunzeiFunc*>{a_, c_})) << "the side of the first friendly member";
    EXPECT_EQ(side1, (std::vector<CGunzeiFunc*>{b_}));

    // Three armies are in already, so 61 more are taken, numbers 10 to 70. Army 200 lies beyond
    // them and is therefore new when it is refused as the 65th.
    for (std::uint32_t i = 10; field->CountMembers() < CBattlefield::kMaxMembers; ++i) {
        ASSERT_NE(field->AddMember(GetGunzeiFunc(i), 0), nullptr);
    }
    EXPECT_EQ(field->AddMember(GetGunzeiFunc(200), 0), nullptr) << "the 65th member";
    EXPECT_EQ(field->CountMembers(), 64);

    c_->flags |= gunzei_flag::kLocked | gunzei_flag::kChoseToFight;
    // Leaving has to clear the lock and the choice to fight, or the army would stay bound to a
    // battle it is no longer in. It also makes room for one more member.
    field->RemoveMember(c_);
    EXPECT_FALSE(field->FindMember(c_));
    EXPECT_EQ(c_->flags & (gunzei_flag::kLocked | gunzei_flag::kChoseToFight), 0u);
    EXPECT_NE(field->AddMember(GetGunzeiFunc(200), 0), nullptr) << "the node came back";
}

TEST_F(BattlefieldTest, AnArmyJoinsOnlyWhereItIsFriendToOneSideAndFoeToTheOther) {
    CBattlefield* field = Open();
    EXPECT_TRUE(field->CanArmyJoin(c_));
    Ally(0, 1);
    EXPECT_FALSE(field->CanArmyJoin(c_)) << "a friend of both sides";
    // The alliance is undone in both directions, so the next refusal can come from the ended flag
    // alone.
    GetGameData().forces[0].diploValue1.fill(0);
    GetGameData().forces[1].diploValue1.fill(0);
    field->flags |= CBattlefield::kFlagEnded;
    EXPECT_FALSE(field->CanArmyJoin(c_));
}

TEST_F(BattlefieldTest, TheWinningSideFollowsTheUnitsAndThenTheMainCamps) {
    struct Case {
        bool units0, units1;
        int camp0, camp1;
        int winner;
        bool ended;
    };
    // Winner 2 means no winner. A side that alone has units wins whatever the camps hold; with no
    // units on either side, the one camp with strength left decides. Only when units and camps are
    // all gone is the battle ended, still without a winner.
    const Case cases[] = {
        {true, true, 0, 0, 2, false},   {false, true, 3000, 3000, 1, false}, {true, false, 3000, 3000, 0, false},
        {false, false, 3000, 3000, 2, false}, {false, false, 0, 3000, 1, false}, {false, false, 3000, 0, 0, false},
        {false, false, 0, 0, 2, true},
    };
    for (const Case& c : cases) {
        GetBattlefieldManager().Reset();
        CBattlefield* field = Open();
        CBattleBase& base = *field->GetBattleBase();
        // A unit slot holding -1 is empty, so filling the row with it removes the whole side.
        if (!c.units0) base.butaiId[0].fill(-1);
        if (!c.units1) base.butaiId[1].fill(-1);
        base.SetTaikyuu(0, c.camp0);
        base.SetTaikyuu(1, c.camp1);
        EXPECT_EQ(field->GetWinningSide(), c.winner) << c.units0 << c.units1 << " " << c.camp0 << " " << c.camp1;
        EXPECT_EQ(field->IsEnded(), c.ended);
    }
    // A default battlefield names no record, so the query must answer without reading one.
    CBattlefield none;
    EXPECT_EQ(none.GetWinningSide(), 2) << "no battle record";
}

TEST_F(BattlefieldTest, AnEmptyEndedBattlefieldIsReleasedByTheNextHour) {
    CBattlefield* field = Open();
    CBattleBase& base = *field->GetBattleBase();
    base.butaiId[0].fill(-1);
    base.butaiId[1].fill(-1);
    base.SetTaikyuu(0, 0);
    base.SetTaikyuu(1, 0);
    // Without units in the record, the hourly update has no armies from which to bring members
    // back, so the battlefield stays empty.
    field->ReleaseMembers();
    EXPECT_EQ(field->GetWinningSide(), 2);
    EXPECT_TRUE(field->IsEnded());
    EXPECT_EQ(GetBattlefieldManager().FindBattlefield(a_, false, false), nullptr) << "ended ones are not found";
    GetBattlefieldManager().UpdateHourly();
    EXPECT_EQ(GetBattlefieldManager().GetActiveCount(), 0);
    // The pool keeps the object after releasing it, so the old pointer can still be read and shows
    // that the record id was cleared.
    EXPECT_EQ(field->battleBaseId, -1);
}

TEST_F(BattlefieldTest, MembersComeBackFromTheArmiesOfTheRecordsUnits) {
    CBattlefield* field = Open();
    field->ReleaseMembers();
    EXPECT_FALSE(field->HasMembers());
    // The record still lists units 101 and 102, and the hour finds their armies through it and
    // adds them to the sides where the units stand.
    GetBattlefieldManager().UpdateHourly();
    std::vector<CGunzeiFunc*> side0;
    std::vector<CGunzeiFunc*> side1;
    field->ListSideArmies(&side0, &side1);
    EXPECT_EQ(side0, std::vector<CGunzeiFunc*>{a_});
    EXPECT_EQ(side1, std::vector<CGunzeiFunc*>{b_});

    // Without a valid army behind the units the battlefield ends.
    field->ReleaseMembers();
    // One army is wiped out and the other merged, so both ways of becoming invalid are covered.
    // The units remain in the record, but no usable army stands behind them.
    a_->flags |= gunzei_flag::kWipedOut;
    b_->flags |= gunzei_flag::kMerged;
    GetBattlefieldManager().PruneBattlefields();
    EXPECT_TRUE(field->IsEnded());
}

TEST_F(BattlefieldTest, PlacesAreFoundByStageAndIndexAndOnlyCitiesAndTheFirstEightGatesAtPlacesOnly) {
    // Stage 0 with place 0 ties the battlefield to the city, so it can be found by the place as
    // well as by its armies.
    CBattlefield* field = Open(0, 0);
    CPlaceFunc* city = GetPlaceFunc(0);
    ASSERT_TRUE(city->IsActive());
    EXPECT_EQ(GetBattlefieldManager().FindBattlefield(city, true, false), field);
    EXPECT_EQ(field->GetPlace(), city);
    EXPECT_EQ(GetBattlefieldManager().FindBattlefield(a_, true, false), field);
    EXPECT_EQ(GetBattlefieldManager().FindBattlefieldOfPair(a_, b_), field);
    EXPECT_EQ(GetBattlefieldManager().FindBattlefieldOfPair(a_, c_), nullptr) << "not hostile";

    // With the second argument true, the search accepts battlefields at places only: 367 is the
    // last gate that counts and 368 the first that does not. With false, the same battlefield is
    // found at every gate tried.
    for (const auto& [gate, found] : {std::pair{360, true}, std::pair{367, true}, std::pair{368, false}, std::pair{379, false}}) {
        field->GetBattleBase()->placeId = static_cast<std::int16_t>(gate);
        field->GetBattleBase()->byteA = 80;
        EXPECT_EQ(GetBattlefieldManager().FindBattlefield(a_, true, false) != nullptr, found) << gate;
        EXPECT_EQ(GetBattlefieldManager().FindBattlefield(a_, false, false), field) << gate;
    }
    // The record goes back to the city first, so that the failed search below is due to the ended
    // flag.
    field->GetBattleBase()->placeId = 0;
    field->GetBattleBase()->byteA = 0;
    field->flags |= CBattlefield::kFlagEnded;
    EXPECT_EQ(GetBattlefieldManager().FindBattlefield(city, false, false), nullptr);
    EXPECT_TRUE(GetBattlefieldManager().IsInAnyBattlefield(city)) << "places count ended battlefields";
}

TEST_F(BattlefieldTest, TheWarBattlefieldIsLockedAndNeverReleasedWhileFought) {
    CBattlefieldManager& manager = GetBattlefieldManager();
    CBattlefield* field = Open();
    // Making a battlefield current also sets its war mode flag, which protects it from release
    // even after it has ended.
    manager.SetWarBattlefield(field);
    EXPECT_EQ(manager.GetWarBattlefield(), field);
    EXPECT_NE(field->flags & CBattlefield::kFlagWarMode, 0u);
    EXPECT_TRUE(manager.IsButaiInWarBattlefield(102));
    field->flags |= CBattlefield::kFlagEnded;
    manager.UpdateHourly();
    EXPECT_EQ(manager.GetActiveCount(), 1) << "not released under 0x01";
    EXPECT_NE(a_->flags & gunzei_flag::kLocked, 0u) << "locked again by the hour";

    // Released by the pruning once battle mode lets it go; the current one is forgotten.
    field->flags &= ~CBattlefield::kFlagWarMode;
    manager.UpdateHourly();
    EXPECT_EQ(manager.GetActiveCount(), 0);
    EXPECT_EQ(manager.GetWarBattlefield(), nullptr);
    EXPECT_EQ(a_->flags & gunzei_flag::kLocked, 0u);

    // A battlefield with an empty side does not become current.
    CBattlefield* lone = Open();
    // This leaves side 1 empty, so the manager refuses the battlefield and still has no current
    // one.
    lone->RemoveMember(b_);
    manager.SetWarBattlefield(lone);
    EXPECT_EQ(manager.GetWarBattlefield(), nullptr);
}

TEST_F(BattlefieldTest, ADecidedBattleIsResolvedItsRecordFreedAndItsMembersReleased) {
    CBattlefield* field = Open(0, 0);
    // Both sides have a unit, so nothing is decided and the battlefield is left as it is.
    EXPECT_FALSE(field->EndIfDecided());
    // Emptying side 0 hands the battle to side 1, and the one call then records the result, frees
    // the record and releases the members.
    field->GetBattleBase()->butaiId[0].fill(-1);
    EXPECT_TRUE(field->EndIfDecided());
    EXPECT_TRUE(bf::IsFree(*field->GetBattleBase())) << "the record is free again";
    EXPECT_EQ(GetLastBattleResolution().battlefield, field);
    EXPECT_EQ(GetLastBattleResolution().winner, 1);
    EXPECT_FALSE(GetLastBattleResolution().battleMode);
    EXPECT_TRUE(field->IsEnded());
    EXPECT_FALSE(field->HasMembers());
}

TEST_F(BattlefieldTest, ForcesThatMakePeaceBreakTheBattleOff) {
    CBattlefield* field = Open();
    // Army 1 has two units in side 0's slots: it still leaves its battle once.
    GetGameData().battleBases[kBase].butaiId[0][1] = 101;
    a_->EnterBattle(b_);
    b_->EnterBattle(a_);
    // Measured after EnterBattle, so the battle state is included; one state less with engage on
    // top means that exactly this state was removed.
    const std::size_t depth = States(a_).size();
    EXPECT_FALSE(field->EndIfNotHostile());
    Ally(0, 1);
    const int history = GetGameData().state.jishouCount;
    EXPECT_TRUE(field->EndIfNotHostile());
    EXPECT_TRUE(field->IsEnded());
    EXPECT_EQ(field->GetBattleBase()->GetCommanderId(0), -1) << "the record cleared";
    EXPECT_EQ(States(a_).size(), depth - 1);
    EXPECT_EQ(States(a_).back(), kStateEngage);
    EXPECT_NE(States(b_).back(), kStateInBattle);
    EXPECT_EQ(GetGameData().state.jishouCount, history) << "no history without the player";
}

TEST_F(BattlefieldTest, TheBattleModeReadsTheCurrentRecordsUnitsAndDays) {
    std::vector<CButai*> units;
    EXPECT_FALSE(ListBattleSideButai(&units, 0)) << "no current battlefield";
    EXPECT_EQ(GetBattleDays(), -1);
    CBattlefield* field = Open();
    // The battle starts today, so the count of days is 0, whereas -1 stands for no current
    // battlefield.
    bf::SetStartDay(*field->GetBattleBase(), GetGameData().GetDayCount());
    GetBattlefieldManager().SetWarBattlefield(field);
    ASSERT_TRUE(ListBattleSideButai(&units, 1));
    EXPECT_EQ(units, std::vector<CButai*>{&GetGameData().butais[102]});
    EXPECT_FALSE(ListBattleSideButai(&units, 2));
    EXPECT_EQ(GetBattleDays(), 0) << "the first day";
}

TEST_F(BattlefieldTest, ThePoolHoldsOneHundredTwentyEightAndCreationChangesNothingWhenRefused) {
    CBattlefieldManager& manager = GetBattlefieldManager();
    // This fills all 128 places, after which both ways of making a battlefield must fail without
    // changing the count.
    for (int i = 0; i < CBattlefieldManager::kCapacity; ++i) ASSERT_NE(manager.OpenBattlefield(i), nullptr);
    EXPECT_EQ(manager.OpenBattlefield(0), nullptr);
    EXPECT_FALSE(manager.CreateBattlefield(a_, b_));
    EXPECT_EQ(manager.GetActiveCount(), CBattlefieldManager::kCapacity);
    manager.Reset();
    EXPECT_EQ(manager.GetActiveCount(), 0);
    // The pool is empty again, so this refusal comes from the missing second army and not from a
    // lack of room.
    EXPECT_FALSE(manager.CreateBattlefield(a_, nullptr));
    EXPECT_EQ(manager.GetActiveCount(), 0);
}

std::string WriteBattlefields() {
    // The buffer is larger than these tests need and is cut to the archive's position afterwards,
    // so its size equals the bytes written.
    std::string bytes(4096, '\0');
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(SerializeBattlefieldManager(archive));
    bytes.resize(archive.Position());
    return bytes;
}

bool ReadBattlefields(const std::string& bytes) {
    // The pool is emptied first, so whatever it holds afterwards came from the bytes. The result
    // is returned rather than expected, because the damaged saves are meant to fail.
    GetBattlefieldManager().Reset();
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    return SerializeBattlefieldManager(archive);
}

TEST_F(BattlefieldTest, TheSaveSectionCarriesTheBattlefieldsTheirMembersAndTheCurrentOne) {
    EXPECT_EQ(WriteBattlefields(), std::string(4, '\0')) << "none: the count 0";
    CBattlefield* field = Open();
    ASSERT_NE(field->AddMember(c_, 0), nullptr);
    // A town battlefield is opened with -1, as it has no battle record behind it.
    CBattlefield* town = GetBattlefieldManager().OpenBattlefield(-1);
    town->flags |= CBattlefield::kFlagTown;
    town->AddMember(b_, 1);
    GetBattlefieldManager().SetWarBattlefield(field);
    const std::string saved = WriteBattlefields();
    // The count takes 4 bytes, each battlefield 10 and each member 3: 4 + 10 + 9 + 10 + 3 = 36.
    EXPECT_EQ(saved.size(), 4u + 10 + 3 * 3 + 10 + 3);
    // The first battlefield fills 10 + 3 x 3 = 19 bytes after the count, so this is the first byte
    // of the second one.
    EXPECT_EQ(static_cast<unsigned char>(saved[4 + 19]), 0xFF) << "a town battlefield names no record";

    ASSERT_TRUE(ReadBattlefields(saved));
    CBattlefieldManager& manager = GetBattlefieldManager();
    ASSERT_EQ(manager.GetActiveCount(), 2);
    CBattlefield* first = manager.GetFirstActive();
    EXPECT_EQ(manager.GetWarBattlefield(), first) << "the battle mode's battlefield again";
    EXPECT_EQ(first->battleBaseId, kBase);
    // The order adds nothing to the 36 bytes, so loading has to build it again from the battle
    // record.
    EXPECT_EQ(first->unitOrder.size(), 2u) << "rebuilt from the record";
    std::vector<CGunzeiFunc*> side0;
    std::vector<CGunzeiFunc*> side1;
    first->ListSideArmies(&side0, &side1);
    EXPECT_EQ(side0, (std::vector<CGunzeiFunc*>{a_, c_}));
    EXPECT_EQ(side1, std::vector<CGunzeiFunc*>{b_});
    EXPECT_TRUE(first->next->IsTown());
    EXPECT_EQ(first->next->battleBaseId, -1);
    EXPECT_EQ(WriteBattlefields(), saved) << "save, load, save: the same bytes";
}

TEST_F(BattlefieldTest, ABattlefieldOrMemberCountBeyondTheBytesFailsTheLoad) {
    Open();
    std::string saved = WriteBattlefields();
    std::string tooMany = saved;
    // The first byte is the low one of the count: it now promises three battlefields while the
    // bytes hold one.
    tooMany[0] = 3;
    EXPECT_FALSE(ReadBattlefields(tooMany));
    EXPECT_EQ(GetBattlefieldManager().GetActiveCount(), 0) << "nothing read";
    std::string members = saved;
    // The member count lies 6 bytes into the battlefield. Forty members would need 120 bytes, but
    // the two saved ones fill 6.
    members[4 + 6] = 40;
    EXPECT_FALSE(ReadBattlefields(members));
    EXPECT_FALSE(ReadBattlefields(saved.substr(0, saved.size() - 1))) << "cut short";
}

}  // namespace
}  // namespace zorel::test
