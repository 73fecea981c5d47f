/*
 * Fills the shared game data with small hand-made worlds and checks that the records of a game
 * agree with each other. A TestWorld works on the one global game, emptied when it is built and
 * again when it is destroyed, so two of them must not live at once. Records are added from the top
 * down: forces, corps, cities, officers, and then the posts and family ties that name those
 * officers. The city officer lists are derived from each officer's state and home city and are
 * rebuilt whenever a city or officer is added. WorldIsConsistent changes nothing and gathers every
 * disagreement it finds into one failure message.
 */
#include "tests/rules/test_world.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command/command_frame.h"
#include "data/battle_base.h"
#include "march/battlefield.h"
#include "data/edit_data.h"
#include "march/army_launch.h"
#include "march/march_save.h"
#include "rules/city_lists.h"
#include "rules/command_state.h"
#include "tests/support/march_armies.h"

namespace zorel::test {
namespace {

// Post codes run from the highest post down: 0 ruler, 1 and up the force's seats, 4 corps leader,
// 5 and up the corps' seats, 8 governor, 9 and up the city's seats, 12 none of these.
constexpr std::uint8_t kServingNoPost = 12;
constexpr int kLastServingPost = 12;
// The post code of each state outside service; state 3 serves.
constexpr std::array<std::uint8_t, 8> kStateCode = {16, 15, 14, kServingNoPost, 13, 17, 18, 19};
constexpr int kHealthy = 0;
constexpr std::uint8_t kWorldAbility = 50;
constexpr std::uint8_t kWorldAptitude = 1;
constexpr int kInCity = 0;
// Read8 turns this value into -1.
constexpr std::uint8_t kNoBond = 0xFF;
constexpr std::array<int, 7> kReservedSpeakers = {970, 971, 972, 981, 983, 986, 987};

// These three turn a negative id into the empty value of the field's width. There is no upper
// check: Byte(300) would be stored as 44.
std::uint8_t Byte(int id) { return id < 0 ? kNoId8 : static_cast<std::uint8_t>(id); }
std::uint16_t Word(int id) { return id < 0 ? kNoId16 : static_cast<std::uint16_t>(id); }
std::int16_t Signed(int id) { return id < 0 ? std::int16_t{-1} : static_cast<std::int16_t>(id); }

// An id read from a record: -1 when at or above the size.
int Read(int stored, unsigned size) { return static_cast<unsigned>(stored) < size ? stored : -1; }
// The signed cast comes first, so a stored 0xFFFF becomes -1, which Read then sees as a huge
// unsigned number and rejects.
int Read16(std::uint16_t v, unsigned size) { return Read(static_cast<std::int16_t>(v), size); }
// With the signed cast a byte of 128 or more turns negative and reads as none, so byte ids are
// usable up to 127.
int Read8(std::uint8_t v, unsigned size) { return Read(static_cast<std::int8_t>(v), size); }

// The index of the city list that keeps officers of a state; -1 for states no list keeps.
int ListOfState(int state) {
    // The remaining states, 0 and 5 to 7, keep their officers off the city lists even when a home
    // city is set.
    switch (state) {
        case 3:
            return CCity::kServingOfficers;
        case 4:
            return CCity::kCaptiveOfficers;
        case 2:
            return CCity::kFreeOfficers;
        case 1:
            return CCity::kWaitingOfficers;
        default:
            return -1;
    }
}

// Collects failure lines so that one check can report everything wrong in a world instead of
// stopping at the first problem.
class Problems {
public:
    // Streams the parts in order as one line. A byte field has to be widened to int by the caller,
    // or it would print as a character.
    template <typename... Parts>
    void Add(const Parts&... parts) {
        (out_ << ... << parts);
        out_ << '\n';
        ++count_;
    }
    // Success depends on the count alone; otherwise the whole collected text becomes the message.
    [[nodiscard]] ::testing::AssertionResult Result() const {
        if (count_ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << out_.str();
    }

private:
    std::ostringstream out_;
    int count_ = 0;
};

// The force of a corps id, -1 when either is none.
int ForceOfCorps(const CGame& game, int corpsId) {
    // Only the negative case is caught here, so callers pass ids that have already gone through
    // Read8.
    if (corpsId < 0) return -1;
    return Read8(game.gundans[static_cast<std::size_t>(corpsId)].forceId, CForce::kCount);
}

// A holder named in a post slot must serve and belong to the expected force (and corps or home
// city when given).
void CheckHolder(const CGame& game, Problems& problems, const char* where, int owner, std::uint16_t stored, int forceId,
                 int corpsId, int cityId) {
    // An empty slot is valid, so the check ends here for it.
    const int holder = Read16(stored, CBushou::kCount);
    if (holder < 0) return;
    const CBushou& b = game.bushous[static_cast<std::size_t>(holder)];
    const int corps = Read8(b.gundanId, CGundan::kCount);
    if (b.state != 3) problems.Add(where, ' ', owner, " names officer ", holder, " in state ", int{b.state});
    // The second test catches a holder and an owner that are both without a force: -1 equals -1,
    // but a post outside any force is still a problem.
    if (ForceOfCorps(game, corps) != forceId || forceId < 0)
        problems.Add(where, ' ', owner, " names officer ", holder, " of force ", ForceOfCorps(game, corps));
    // A corps or city of -1 means that the caller sets no such condition.
    if (corpsId >= 0 && corps != corpsId)
        problems.Add(where, ' ', owner, " names officer ", holder, " of corps ", corps);
    if (cityId >= 0 && Read8(b.cityId, CCity::kCount) != cityId)
        problems.Add(where, ' ', owner, " names officer ", holder, " of home city ", Read8(b.cityId, CCity::kCount));
}

// The officers that some force, corps or city slot names, by id: one pass over the posts for
// the whole check (the driver checks a full-size game every day).
std::vector<bool> OfficersNamedInPosts(const CGame& game) {
    // Indexed by officer id. Read and Read16 have already bounded the ids, so mark needs to test
    // only for -1.
    std::vector<bool> named(CBushou::kCount, false);
    const auto mark = [&named](int officer) {
        if (officer >= 0) named[static_cast<std::size_t>(officer)] = true;
    };
    for (const CForce& f : game.forces) {
        mark(Read16(f.rulerId, CBushou::kCount));
        for (std::uint16_t j : f.juushinId) mark(Read16(j, CBushou::kCount));
    }
    for (const CGundan& g : game.gundans) {
        mark(Read16(g.leaderId, CBushou::kCount));
        for (std::uint16_t j : g.juushinId) mark(Read16(j, CBushou::kCount));
    }
    for (const CCity& c : game.cities) {
        // City posts are stored as signed words, unlike the unsigned ones of forces and corps, so
        // they go to Read without a cast.
        mark(Read(c.taishuId, CBushou::kCount));
        for (std::int16_t j : c.juushinId) mark(Read(j, CBushou::kCount));
    }
    return named;
}

}  // namespace

// Starts from empty records with their ids filled in. The ids matter beyond lookup:
// WorldIsConsistent skips a force, corps or city whose id reads as none.
TestWorld::TestWorld() : game_(GetGameData()) {
    ResetGameData();
    ResetEditData();
    for (std::size_t i = 0; i < game_.forces.size(); ++i) {
        game_.forces[i].id = static_cast<std::uint8_t>(i);
        game_.forces[i].Clear();
    }
    for (std::size_t i = 0; i < game_.gundans.size(); ++i) {
        game_.gundans[i].id = static_cast<std::uint8_t>(i);
        game_.gundans[i].Clear();
    }
    for (std::size_t i = 0; i < game_.cities.size(); ++i) {
        game_.cities[i].id = static_cast<std::uint8_t>(i);
        game_.cities[i].Clear();
    }
    for (std::size_t i = 0; i < game_.bushous.size(); ++i) game_.bushous[i].ClearWithId(static_cast<int>(i));
    for (std::size_t i = 0; i < game_.kaikyuus.size(); ++i) {
        game_.kaikyuus[i].id = static_cast<std::uint8_t>(i);
        game_.kaikyuus[i].meritThreshold = kWorldKaikyuuThresholds[i];
    }
    // No officer is the player's until SetPlayer names one.
    game_.player.bushouId = kNoId16;
    SetYear(World::kStartYear);
}

// Leaves the global game empty for the next test, since the records outlive this object.
TestWorld::~TestWorld() {
    RebuildMarchState();
    ResetGameData();
    ResetEditData();
    // The skill lists kept beside the records follow them back to the empty game.
    RebuildCityJuushinSkillLists();
}

// Forms an army of one unit and sends its leader out with it. The same number serves as army id
// and unit id, so both records are cleared first. The leader must already be in his corps and home
// city, because both are copied from him.
CGunzei& TestWorld::AddArmy(int armyId, int leaderId, int troops) {
    const auto army = static_cast<std::uint16_t>(armyId);
    game_.gunzeis[army].Clear();
    game_.butais[army].Clear();
    CBushou& leader = Officer(leaderId);
    CGunzei& record = FormMarchArmy(army, static_cast<std::uint16_t>(leaderId), army, leader.gundanId,
                                    static_cast<std::uint16_t>(troops));
    leader.gunzeiOrButaiId = static_cast<std::int16_t>(army);
    // He is in no city while marching. His home city stays, so he remains on that city's officer
    // list, which goes by home and state.
    leader.presentCityId = 0xFF;
    game_.butais[army].cityId = leader.cityId;
    return record;
}

// The army must have been formed by AddArmy first; this only puts the record on the map at the
// given point.
CGunzeiFunc* TestWorld::LaunchArmy(int armyId, std::int32_t x, std::int32_t z) {
    return LaunchGunzei(&game_.gunzeis[static_cast<std::size_t>(armyId)], x, z);
}

// Sets up a battle between two groups of units that already exist, since each side's commander is
// read from its first unit. The lists must fit the slots of a side, as the copying does not check
// their length.
CBattleBase& TestWorld::AddBattle(int battleId, std::initializer_list<int> side0, std::initializer_list<int> side1,
                                  int placeIndex, int stage) {
    CBattleBase& battle = game_.battleBases[static_cast<std::size_t>(battleId)];
    battle.id = static_cast<std::uint16_t>(battleId);
    battle.Clear();
    // The battle starts on the current day, so a test that wants another day calls SetDay before
    // this.
    battle_base_field::SetStartDay(battle, game_.state.dayCount);
    battle.placeId = Signed(placeIndex);
    battle_base_field::SetStageId(battle, stage);
    const std::initializer_list<int>* sides[] = {&side0, &side1};
    for (int side = 0; side < 2; ++side) {
        std::size_t slot = 0;
        for (const int unit : *sides[side]) battle.butaiId[static_cast<std::size_t>(side)][slot++] = Signed(unit);
        // An empty side, or one whose first unit has no officer, ends up with no leader.
        const int first = sides[side]->size() > 0 ? *sides[side]->begin() : kNone;
        const int leader = first >= 0 ? game_.butais[static_cast<std::size_t>(first)].GetBushouId(0) : kNone;
        // A missing commander is passed as CBushou::kCount, one past the last officer id, and not
        // as -1.
        battle.SetCommanderId(side, leader < 0 ? CBushou::kCount : leader);
    }
    return battle;
}

// Also goes back to the first month and day 0, so SetDay has to come after it.
void TestWorld::SetYear(int year) {
    game_.state.startYear = static_cast<std::int16_t>(year);
    game_.state.startMonth = 0;
    game_.state.dayCount = 0;
}

void TestWorld::SetDay(int day) { game_.state.dayCount = static_cast<std::uint16_t>(day); }

// Clears the record first, so rulers, seats and agreements are to be set afterwards.
CForce& TestWorld::AddForce(int forceId) {
    CForce& f = Force(forceId);
    f.Clear();
    f.colorId = static_cast<std::uint8_t>(forceId);
    f.titleCode = 0;
    return f;
}

// A force of -1 gives a corps without one. Like AddForce it clears the record, so the leader and
// seats come later.
CGundan& TestWorld::AddCorps(int corpsId, int forceId) {
    CGundan& g = Corps(corpsId);
    g.Clear();
    g.forceId = Byte(forceId);
    return g;
}

// Sets the owner and empties the posts but leaves the city's other fields as they are. A corps of
// -1 makes a city that nobody holds.
CCity& TestWorld::AddCity(int cityId, int corpsId) {
    CCity& c = City(cityId);
    c.gundanId = Byte(corpsId);
    c.taishuId = -1;
    c.juushinId.fill(-1);
    RebuildOfficerLists();
    return c;
}

// The base of all the officer helpers: average, healthy, without bonds, at home in his city. The
// state is used as an index and must be 0 to 7; it also picks the post code, so state 2 gets 14
// and state 3 gets 12. Whatever was set on the officer before is wiped.
CBushou& TestWorld::NewOfficer(int id, int state, int cityId, int birthYear) {
    CBushou& b = Officer(id);
    b.ClearWithId(id);
    b.kind = 0;
    b.sex = 0;
    b.birthYear = static_cast<std::uint16_t>(birthYear);
    b.baseAbility.fill(kWorldAbility);
    b.ability.fill(kWorldAbility);
    b.aptitude.fill(kWorldAptitude);
    b.condition = kHealthy;
    b.state = static_cast<std::uint8_t>(state);
    b.post = kStateCode[static_cast<std::size_t>(state)];
    // Home and present city start out the same; AddArmy later changes only the present one.
    b.cityId = Byte(cityId);
    b.locationKind = kInCity;
    b.presentCityId = Byte(cityId);
    b.kizunaPartnerId.fill(-1);
    b.kizunaId.fill(kNoBond);
    // Has to follow the state and the home city, from which the lists are worked out.
    RebuildOfficerLists();
    return b;
}

// The corps is filled in after NewOfficer has rebuilt the lists, which is fine because they do not
// depend on it. The corps' force should also hold the city, or WorldIsConsistent reports him. His
// service starts in the game's current year, so SetYear goes first.
CBushou& TestWorld::AddServing(int id, int corpsId, int cityId, int birthYear) {
    CBushou& b = NewOfficer(id, 3, cityId, birthYear);
    b.gundanId = Byte(corpsId);
    b.serviceStartYear = static_cast<std::int16_t>(game_.GetYear());
    return b;
}

CBushou& TestWorld::AddFree(int id, int cityId, int birthYear) { return NewOfficer(id, 2, cityId, birthYear); }

// For states other than 3: no corps is set here, and a serving officer needs one.
CBushou& TestWorld::AddInState(int id, int state, int cityId, int birthYear) {
    return NewOfficer(id, state, cityId, birthYear);
}

// Keeps the highest of several posts, which is the lowest code. A ruler at 0 who is then made
// corps leader (4) and governor (8) stays at 0. The code is not raised again, so emptying a seat
// does not bring a holder back to 12.
void TestWorld::TakePost(int officerId, int post) {
    CBushou& b = Officer(officerId);
    if (b.post > post) b.post = static_cast<std::uint8_t>(post);
}

// The officer must be a real one, since his record is written too. A former ruler keeps his post
// code.
void TestWorld::MakeRuler(int forceId, int officerId) {
    Force(forceId).rulerId = Word(officerId);
    TakePost(officerId, 0);
}

// Slots 0 to 2 give codes 1 to 3, just above the corps leader's 4.
void TestWorld::MakeForceJuushin(int forceId, int slot, int officerId) {
    Force(forceId).juushinId[static_cast<std::size_t>(slot)] = Word(officerId);
    if (officerId >= 0) TakePost(officerId, 1 + slot);  // -1 empties the seat
}

void TestWorld::MakeGundanLeader(int corpsId, int officerId) {
    Corps(corpsId).leaderId = Word(officerId);
    TakePost(officerId, 4);
}

// Slots 0 to 2 give codes 5 to 7, between the corps leader's 4 and the governor's 8.
void TestWorld::MakeGundanJuushin(int corpsId, int slot, int officerId) {
    Corps(corpsId).juushinId[static_cast<std::size_t>(slot)] = Word(officerId);
    TakePost(officerId, 5 + slot);
}

// The governor should live in the city unless he also leads its corps or its force;
// WorldIsConsistent checks this.
void TestWorld::MakeTaishu(int cityId, int officerId) {
    City(cityId).taishuId = Signed(officerId);
    TakePost(officerId, 8);
}

// Slots 0 to 2 give codes 9 to 11, so a seated officer stays below the 12 of one without a post.
void TestWorld::MakeCityJuushin(int cityId, int slot, int officerId) {
    City(cityId).juushinId[static_cast<std::size_t>(slot)] = Signed(officerId);
    TakePost(officerId, 9 + slot);
}

// Written on the child alone; a parent of -1 is unknown.
void TestWorld::SetParents(int childId, int fatherId, int motherId) {
    Officer(childId).fatherId = Signed(fatherId);
    Officer(childId).motherId = Signed(motherId);
}

// Each of the two gets the other in his first empty spouse slot. The break leaves only the slot
// loop, so the second partner is still served. If one has no empty slot, his side stays as it was.
void TestWorld::Marry(int a, int b) {
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        for (std::int16_t& slot : Officer(self).spouseId) {
            if (slot < 0) {
                slot = Signed(other);
                break;
            }
        }
    }
}

// Writes one side only and replaces what the slot held, which allows a marriage that just one
// partner records, or an emptied slot with -1.
void TestWorld::SetSpouseSlot(int officerId, int slot, int spouseId) {
    Officer(officerId).spouseId[static_cast<std::size_t>(slot)] = Signed(spouseId);
}

// A negative group takes the officer out of his oath.
void TestWorld::SetSwornGroup(int officerId, int groupId) { Officer(officerId).swornGroupId = Signed(groupId); }
void TestWorld::SetFamilyHead(int officerId, int headId) { Officer(officerId).familyHeadId = Signed(headId); }
void TestWorld::SetGrudge(int officerId, int targetId) { Officer(officerId).linkedId4 = Signed(targetId); }
void TestWorld::SetSex(int officerId, int sex) { Officer(officerId).sex = static_cast<std::uint8_t>(sex); }

// Fills the slot of the first officer only; a bond felt by both needs a second call with the two
// swapped.
void TestWorld::SetBond(int a, int slot, int partnerId, int kizunaId) {
    Officer(a).kizunaPartnerId[static_cast<std::size_t>(slot)] = Signed(partnerId);
    Officer(a).kizunaId[static_cast<std::size_t>(slot)] = Byte(kizunaId);
}

// The mark runs one way, from the first officer to the second.
void TestWorld::SetIntimacyMark(int a, int b, int value) { Officer(a).SetIntimacyMark(b, value); }

void TestWorld::SetPlayer(int officerId) { game_.player.bushouId = Word(officerId); }

// Gives a simple scale in steps of eight: ranks 0 to 7 get level 10, 8 to 15 get 9, and 72 to 79
// get 1. From 80 on the level is 0, where the formula would otherwise fall to 0 and then below.
void TestWorld::GradeRanksByEight() {
    for (int i = 0; i < CRank::kCount; ++i) {
        CRank& r = game_.ranks[static_cast<std::size_t>(i)];
        r.id = static_cast<std::uint8_t>(i);
        r.rankLevel2 = static_cast<std::uint8_t>(i < 80 ? 10 - i / 8 : 0);
        r.rankKind = 0;
        r.codeA = 0;
    }
}

void TestWorld::SetPlayerPauseDay(int day) { SetPlayerNextMissionDay(day); }

void TestWorld::SetSeatPauseDay(int seat, int day) { SetPlayerNextLetterDay(seat, day); }

void TestWorld::SetLock(int lock, bool on) { SetCommandLock(lock, on); }

// Both forces store the same alliance and truce, each in the entry for the other, so either can be
// asked.
void TestWorld::SetAgreement(int a, int b, int alliance, int truce) {
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        Force(x).diploValue1[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(alliance);
        Force(x).diploValue2[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(truce);
    }
}

// Unlike an agreement, the stock is held by the first force alone.
void TestWorld::SetFavourStock(int a, int b, int stock) {
    Force(a).diploValue3[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(stock);
}

// They are in state 0 with no city, so they appear on no officer list.
void TestWorld::AddReservedSpeakers() {
    for (const int id : kReservedSpeakers) NewOfficer(id, 0, kNone, 150);
}

// Links both ways: the letter lists the officers and each officer carries its id, as
// WorldIsConsistent demands. An officer carries one letter at a time, and an earlier one is not
// told of the change. The officers must fit the letter's slots.
CNinmujou& TestWorld::GiveLetter(int letterId, int kind, std::initializer_list<int> officers) {
    CNinmujou& letter = game_.ninmujous[static_cast<std::size_t>(letterId)];
    letter.id = static_cast<std::uint16_t>(letterId);
    letter.Clear();
    letter.letterKind = static_cast<std::uint8_t>(kind);
    std::size_t slot = 0;
    for (int officer : officers) {
        letter.bushouId[slot++] = Signed(officer);
        Officer(officer).ninmujouId = static_cast<std::int16_t>(letterId);
    }
    return letter;
}

// Starts an action and moves the listed officers into it, each linked both ways. They fill the
// slots from the front without gaps, in the order given.
CBushouBehavior& TestWorld::AddAction(int recordId, int kind, int startDay, int dueDay,
                                     std::initializer_list<int> officers) {
    CBushouBehavior& action = game_.bushouBehaviors[static_cast<std::size_t>(recordId)];
    action.id = static_cast<std::uint16_t>(recordId);
    action.Clear();
    action.kind = static_cast<std::uint8_t>(kind);
    action.startDay = static_cast<std::uint16_t>(startDay);
    action.dueDay = static_cast<std::uint16_t>(dueDay);
    std::size_t slot = 0;
    for (int officer : officers) {
        CBushou& o = Officer(officer);
        // An officer may come from another action. The range test skips ids that name no record,
        // and the record being filled needs no clean-up because Clear has just emptied it.
        if (o.behaviorId >= 0 && o.behaviorId < CBushouBehavior::kCount && o.behaviorId != recordId) {
            CBushouBehavior& old = game_.bushouBehaviors[static_cast<std::size_t>(o.behaviorId)];
            // The old action must give him up, as an action may list only officers who name it
            // back.
            for (std::int16_t& s : old.bushouId)
                if (s == officer) s = -1;
        }
        action.bushouId[slot++] = Signed(officer);
        o.behaviorId = static_cast<std::int16_t>(recordId);
    }
    return action;
}

// Works the lists out anew from all officers, so repeated calls leave no duplicates. A test that
// writes an officer's state or home city directly has to call it afterwards.
void TestWorld::RebuildOfficerLists() {
    for (CCity& c : game_.cities)
        for (CCity::BushouIdList& list : c.officerLists) list.Clear();
    for (const CBushou& b : game_.bushous) {
        const int list = ListOfState(b.state);
        const int city = Read8(b.cityId, CCity::kCount);
        // Officers of an unlisted state or without a home city appear nowhere.
        if (list < 0 || city < 0) continue;
        (void)City(city).officerLists[static_cast<std::size_t>(list)].Add(b.id);
    }
}

// Two forces, with the first split into two corps, five cities and a small cast in various states.
// The order follows the dependencies: the Add helpers clear records, so posts and ties set before
// them would be lost.
void TestWorld::BuildStandardScenario() {
    using W = World;
    AddForce(W::kWei);
    AddForce(W::kShu);
    AddCorps(W::kWeiMain, W::kWei);
    AddCorps(W::kWeiEast, W::kWei);
    AddCorps(W::kShuMain, W::kShu);
    AddCity(W::kXuchang, W::kWeiMain);
    AddCity(W::kChenliu, W::kWeiMain);
    AddCity(W::kPuyang, W::kWeiEast);
    AddCity(W::kXinye, W::kShuMain);
    // Held by no corps, so it can house only officers who are not serving.
    AddCity(W::kLuoyang, kNone);

    AddServing(W::kCao, W::kWeiMain, W::kXuchang, 155);
    AddServing(W::kXun, W::kWeiMain, W::kXuchang, 163);
    AddServing(W::kXiahou, W::kWeiEast, W::kPuyang, 160);
    AddServing(W::kDian, W::kWeiEast, W::kPuyang, 166);
    AddServing(W::kCaoRen, W::kWeiMain, W::kChenliu, 168);
    AddServing(W::kLi, W::kWeiMain, W::kChenliu, 170);
    AddServing(W::kBian, W::kWeiMain, W::kXuchang, 160);
    AddServing(W::kPi, W::kWeiMain, W::kXuchang, 187);
    AddServing(W::kQing, W::kWeiMain, W::kXuchang, 189);
    AddServing(W::kRui, W::kWeiMain, W::kXuchang, 195);
    // State 5 is the dead one; he is there just to be a father.
    AddInState(W::kCaoSong, 5, kNone, 130);
    AddServing(W::kLiu, W::kShuMain, W::kXinye, 161);
    AddServing(W::kGuan, W::kShuMain, W::kXinye, 162);
    AddServing(W::kZhang, W::kShuMain, W::kXinye, 165);
    AddFree(W::kWander, W::kLuoyang, 175);
    AddInState(W::kLu, 4, W::kXuchang, 160);
    AddInState(W::kYet, 0, W::kLuoyang, 190);

    // Cao holds three posts here, and TakePost leaves him with the ruler's code 0. Xiahou likewise
    // keeps 4 as corps leader when he becomes governor of Puyang.
    MakeRuler(W::kWei, W::kCao);
    MakeForceJuushin(W::kWei, 0, W::kXun);
    MakeGundanLeader(W::kWeiMain, W::kCao);
    MakeTaishu(W::kXuchang, W::kCao);
    MakeGundanLeader(W::kWeiEast, W::kXiahou);
    MakeGundanJuushin(W::kWeiEast, 0, W::kDian);
    MakeTaishu(W::kChenliu, W::kCaoRen);
    MakeCityJuushin(W::kChenliu, 0, W::kLi);
    MakeTaishu(W::kPuyang, W::kXiahou);
    MakeRuler(W::kShu, W::kLiu);
    MakeGundanLeader(W::kShuMain, W::kLiu);
    // The governor here is not the ruler, although Liu lives in the same city.
    MakeTaishu(W::kXinye, W::kGuan);

    SetSex(W::kBian, 1);
    SetSex(W::kQing, 1);
    Marry(W::kCao, W::kBian);
    SetParents(W::kPi, W::kCao, W::kBian);
    SetParents(W::kQing, W::kCao, W::kBian);
    SetParents(W::kRui, W::kPi, kNone);
    // The shared father makes Xiahou and CaoRen brothers by blood, on top of the oath they get
    // below.
    SetParents(W::kXiahou, W::kCaoSong, kNone);
    SetParents(W::kCaoRen, W::kCaoSong, kNone);
    SetSwornGroup(W::kXiahou, W::kWeiOath);
    SetSwornGroup(W::kCaoRen, W::kWeiOath);
    for (int id : {W::kLiu, W::kGuan, W::kZhang}) SetSwornGroup(id, W::kPeachOath);
    // The head is in his own family, so he names himself.
    for (int id : {W::kCao, W::kPi, W::kQing, W::kRui, W::kXiahou, W::kCaoRen}) SetFamilyHead(id, W::kCao);
}

::testing::AssertionResult WorldIsConsistent(const CGame& game) {
    Problems problems;
    for (const CForce& f : game.forces) {
        const int force = Read8(f.id, CForce::kCount);
        // A record whose id reads as none is unused and is skipped; the loops below do the same.
        if (force < 0) continue;
        // A force post may go to an officer of any of its corps and cities, hence the two -1.
        CheckHolder(game, problems, "force", force, f.rulerId, force, -1, -1);
        for (std::uint16_t j : f.juushinId) CheckHolder(game, problems, "force", force, j, force, -1, -1);
    }
    for (const CGundan& g : game.gundans) {
        const int corps = Read8(g.id, CGundan::kCount);
        if (corps < 0) continue;
        const int force = Read8(g.forceId, CForce::kCount);
        if (force < 0 && Read16(g.leaderId, CBushou::kCount) >= 0)
            problems.Add("corps ", corps, " has a leader but no force");
        // Here the holder must be in this very corps, not merely in the same force.
        CheckHolder(game, problems, "corps", corps, g.leaderId, force, corps, -1);
        for (std::uint16_t j : g.juushinId) CheckHolder(game, problems, "corps", corps, j, force, corps, -1);
    }
    // An army's units name it, and a unit naming an army sits in one of its slots.
    for (const CGunzei& a : game.gunzeis) {
        const int army = Read16(a.id, CGunzei::kCount);
        if (army < 0) continue;
        for (std::uint16_t u : a.butaiId) {
            const int unit = Read16(u, CButai::kCount);
            // This direction starts from the army's slots; the loop after it starts from the
            // units, so a link missing on either side is found.
            if (unit >= 0 && game.butais[static_cast<std::size_t>(unit)].gunzeiId != army)
                problems.Add("army ", army, " holds unit ", unit, ", which names another army");
        }
    }
    for (const CButai& b : game.butais) {
        const int unit = Read16(b.id, CButai::kCount);
        const int army = Read(b.gunzeiId, CGunzei::kCount);
        if (unit < 0 || army < 0) continue;
        const auto& slots = game.gunzeis[static_cast<std::size_t>(army)].butaiId;
        if (std::find(slots.begin(), slots.end(), static_cast<std::uint16_t>(unit)) == slots.end())
            problems.Add("unit ", unit, " names army ", army, " but sits in none of its slots");
    }
    // A town belongs to one of its near cities or to none.
    for (const CTown& t : game.towns) {
        const int owner = Read8(t.cityId, CCity::kCount);
        if (owner < 0) continue;
        bool near = false;
        // Unused near-city entries read as -1 and cannot match, because the owner is known to be a
        // real city here.
        for (std::uint8_t c : t.scenarioCityId) near = near || Read8(c, CCity::kCount) == owner;
        if (!near) problems.Add("town ", t.id, " belongs to city ", owner, ", which is none of its near cities");
    }
    for (const CCity& c : game.cities) {
        const int city = Read8(c.id, CCity::kCount);
        if (city < 0) continue;
        const int force = ForceOfCorps(game, Read8(c.gundanId, CGundan::kCount));
        // A head of the city's corps or force may govern cities beside his home city.
        const int governor = Read(c.taishuId, CBushou::kCount);
        const int corpsId = Read8(c.gundanId, CGundan::kCount);
        // The range tests stand before the lookups, so a city without a corps or force is not used
        // as an index.
        const bool head = governor >= 0 && ((corpsId >= 0 && Read16(game.gundans[static_cast<std::size_t>(corpsId)].leaderId,
                                                                      CBushou::kCount) == governor) ||
                                            (force >= 0 && Read16(game.forces[static_cast<std::size_t>(force)].rulerId,
                                                                  CBushou::kCount) == governor));
        // A governor of -1 becomes 0xFFFF in the cast and is read back as an empty slot. For a
        // head the city is passed as -1, which drops the home-city test.
        CheckHolder(game, problems, "city", city, static_cast<std::uint16_t>(c.taishuId), force, -1, head ? -1 : city);
        for (std::int16_t j : c.juushinId)
            CheckHolder(game, problems, "city", city, static_cast<std::uint16_t>(j), force, -1, city);
        // The position of a list must match what ListOfState gives for its officers' state.
        for (std::size_t list = 0; list < 4; ++list) {
            for (std::uint16_t listed : c.officerLists[list]) {
                const int id = Read16(listed, CBushou::kCount);
                const CBushou* b = id < 0 ? nullptr : &game.bushous[static_cast<std::size_t>(id)];
                // The null test comes first, so an entry that names no officer is reported rather
                // than followed.
                if (b == nullptr || ListOfState(b->state) != static_cast<int>(list) ||
                    Read8(b->cityId, CCity::kCount) != city)
                    problems.Add("city ", city, " list ", list, " holds officer ", id, " who does not belong there");
            }
        }
    }
    for (const CNinmujou& letter : game.ninmujous) {
        const int letterId = Read16(letter.id, CNinmujou::kCount);
        if (letterId < 0) continue;
        for (std::int16_t slot : letter.bushouId) {
            const int member = Read(slot, CBushou::kCount);
            if (member >= 0 && game.bushous[static_cast<std::size_t>(member)].ninmujouId != letterId)
                problems.Add("letter ", letterId, " names officer ", member, " who does not carry it");
        }
    }
    // Worked out once before the loop, as searching all the posts for each officer would be far
    // slower.
    const std::vector<bool> namedInPost = OfficersNamedInPosts(game);
    for (const CBushou& b : game.bushous) {
        const int id = Read16(b.id, CBushou::kCount);
        // Higher states mark no usable record and would run past the eight entries of kStateCode.
        if (id < 0 || b.state > 7) continue;
        const int corps = Read8(b.gundanId, CGundan::kCount);
        const int city = Read8(b.cityId, CCity::kCount);
        if (b.state == 3) {
            const int force = ForceOfCorps(game, corps);
            if (force < 0) problems.Add("serving officer ", id, " has no corps with a force");
            const int cityForce =
                city < 0
                    ? -1
                    : ForceOfCorps(game, Read8(game.cities[static_cast<std::size_t>(city)].gundanId, CGundan::kCount));
            // The city has to be held by the officer's own force, though not by his own corps. The
            // second test keeps two missing forces from counting as a match.
            if (cityForce != force || force < 0)
                problems.Add("serving officer ", id, " lives in city ", city, " of force ", cityForce);
            if (b.post > kLastServingPost) problems.Add("serving officer ", id, " has post code ", int{b.post});
        } else {
            // A captive still counts to the corps he came from.
            if (corps >= 0 && b.state != 4)
                problems.Add("officer ", id, " in state ", int{b.state}, " belongs to corps ", corps);
            // CheckHolder has covered this from the post's side; here the report names the officer
            // and his state.
            if (namedInPost[static_cast<std::size_t>(id)]) problems.Add("officer ", id, " in state ", int{b.state}, " holds a post");
            if (b.post != kStateCode[b.state])
                problems.Add("officer ", id, " in state ", int{b.state}, " has post code ", int{b.post});
        }
        if (b.state == 5)
            for (std::uint16_t marked : game.state.relationMark)
                if (Read16(marked, CBushou::kCount) == id) problems.Add("dead officer ", id, " is still marked");
        const int letter = Read(b.ninmujouId, CNinmujou::kCount);
        // The other half of the letter check: the letter must name its carrier back.
        if (letter >= 0) {
            bool named = false;
            for (std::int16_t slot : game.ninmujous[static_cast<std::size_t>(letter)].bushouId)
                if (Read(slot, CBushou::kCount) == id) named = true;
            if (!named) problems.Add("officer ", id, " carries letter ", letter, " that does not name him");
        }
        const int action = Read(b.behaviorId, CBushouBehavior::kCount);
        if (action >= 0) {
            const CBushouBehavior& a = game.bushouBehaviors[static_cast<std::size_t>(action)];
            // A kind at or above kKindCount means that the record is free, so nobody may point to
            // it.
            if (a.kind >= CBushouBehavior::kKindCount) problems.Add("officer ", id, " names the free action ", action);
            else if (std::find(a.bushouId.begin(), a.bushouId.end(), id) == a.bushouId.end())
                problems.Add("officer ", id, " names action ", action, " that does not list him");
        }
        const int list = ListOfState(b.state);
        if (list >= 0 && city >= 0) {
            int times = 0;
            for (std::uint16_t listed :
                 game.cities[static_cast<std::size_t>(city)].officerLists[static_cast<std::size_t>(list)])
                if (listed == b.id) ++times;
            // Exactly one entry is right: 0 means that the lists were not rebuilt after a change,
            // 2 or more a duplicate. Entries on a wrong list were caught in the city loop.
            if (times != 1) problems.Add("officer ", id, " is listed ", times, " times in city ", city);
        }
    }
    for (const CBushouBehavior& a : game.bushouBehaviors) {
        const int action = Read16(a.id, CBushouBehavior::kCount);
        if (action < 0) continue;
        // Set at the first empty slot. With slots 5, -1, 7 the officer 7 is reported, because the
        // officers of an action must stand together at the front.
        bool gap = false;
        for (std::size_t n = 0; n < a.bushouId.size(); ++n) {
            const int officer = Read(a.bushouId[n], CBushou::kCount);
            if (officer < 0) {
                gap = true;
                continue;
            }
            if (a.kind >= CBushouBehavior::kKindCount) problems.Add("free action ", action, " lists officer ", officer);
            if (gap) problems.Add("action ", action, " lists officer ", officer, " after an empty slot");
            if (game.bushous[static_cast<std::size_t>(officer)].behaviorId != action)
                problems.Add("action ", action, " lists officer ", officer, " who does not name it");
        }
    }
    return problems.Result();
}

}  // namespace zorel::test
