// A small world in memory for the rule tests: forces, corps, cities and officers put together
// with named setters that keep the post holders, the officers' chain of corps, force and home
// city, their post bytes and the cities' officer lists in step; and a check of exactly those
// agreements that a test runs after every rule procedure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "data/game.h"
#include "march/march_save.h"

class CGunzeiFunc;

namespace zorel::test {

// The standard scenario that BuildStandardScenario lays out.
//
// Force kWei: ruler kCao (also leads corps kWeiMain and governs kXuchang), force key retainer
//   kXun; corps kWeiMain holds cities kXuchang and kChenliu, corps kWeiEast (leader kXiahou,
//   first key retainer kDian) holds kPuyang. kChenliu's governor is kCaoRen with kLi as its
//   first key retainer; kPuyang's governor is kXiahou. kCao's wife kBian; their son kPi (born
//   before his sister) and daughter kQing; kPi's son kRui. kXiahou and kCaoRen share the
//   father kCaoSong (dead) and sworn group kWeiOath.
// Force kShu: ruler kLiu leads corps kShuMain, which holds kXinye (governor kGuan, who shares
//   sworn group kPeachOath with kLiu and kZhang); kZhang serves without a post.
// Nobody holds kLuoyang: the free officer kWander lives there. The captive kLu is held in
//   kXuchang; kYet has not yet appeared.
struct World {
    // Forces
    static constexpr int kWei = 0;
    static constexpr int kShu = 1;
    // Corps
    static constexpr int kWeiMain = 0;
    static constexpr int kWeiEast = 1;
    static constexpr int kShuMain = 2;
    // Cities
    static constexpr int kXuchang = 0;
    static constexpr int kChenliu = 1;
    static constexpr int kPuyang = 2;
    static constexpr int kXinye = 3;
    static constexpr int kLuoyang = 4;
    // Officers
    static constexpr int kCao = 10;
    static constexpr int kXun = 11;
    static constexpr int kXiahou = 12;
    static constexpr int kDian = 13;
    static constexpr int kCaoRen = 14;
    static constexpr int kLi = 15;
    static constexpr int kBian = 16;
    static constexpr int kPi = 17;
    static constexpr int kQing = 18;
    static constexpr int kRui = 19;
    static constexpr int kCaoSong = 40;
    static constexpr int kLiu = 20;
    static constexpr int kGuan = 21;
    static constexpr int kZhang = 22;
    static constexpr int kWander = 30;
    static constexpr int kLu = 31;
    static constexpr int kYet = 33;
    // Sworn groups (the id of the group's first member)
    static constexpr int kWeiOath = kXiahou;
    static constexpr int kPeachOath = kLiu;
    // The year the standard scenario starts
    static constexpr int kStartYear = 200;
};

// Rank class thresholds the world gives the nine classes, class 0 first.
inline constexpr std::uint16_t kWorldKaikyuuThresholds[9] = {20000, 15000, 10000, 7000, 5000, 3000, 1500, 500, 0};

class TestWorld {
public:
    static constexpr int kNone = -1;

    // A fresh game: every force, corps, city and officer record cleared with its id, the clock at
    // day 0 of month 0 of the standard start year, the rank class thresholds above, no player
    // officer, the editor data cleared.
    TestWorld();
    // Puts the game data and the editor data back to their fresh state.
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    [[nodiscard]] CGame& Game() { return game_; }
    [[nodiscard]] CBushou& Officer(int id) { return game_.bushous[static_cast<std::size_t>(id)]; }
    [[nodiscard]] CCity& City(int id) { return game_.cities[static_cast<std::size_t>(id)]; }
    [[nodiscard]] CForce& Force(int id) { return game_.forces[static_cast<std::size_t>(id)]; }
    [[nodiscard]] CGundan& Corps(int id) { return game_.gundans[static_cast<std::size_t>(id)]; }

    // The calendar: the start year, with the day counter back at 0.
    void SetYear(int year);
    void SetDay(int day);

    // Records. A city may be held by no corps (kNone).
    CForce& AddForce(int forceId);
    CGundan& AddCorps(int corpsId, int forceId);
    CCity& AddCity(int cityId, int corpsId);

    // Officers, all of kind 0, sex 0, healthy, with every ability 50, aptitude 1 and no rank;
    // they stand in their home city. AddServing makes him serve the corps without a post;
    // AddInState puts him in any other state (0-2, 4-7) with its post code.
    CBushou& AddServing(int id, int corpsId, int cityId, int birthYear = 170);
    CBushou& AddFree(int id, int cityId, int birthYear = 170);
    CBushou& AddInState(int id, int state, int cityId, int birthYear = 170);

    // Posts. The officer must serve the force, corps or city concerned; his post byte becomes
    // the highest post he holds.
    void MakeRuler(int forceId, int officerId);
    void MakeForceJuushin(int forceId, int slot, int officerId);
    void MakeGundanLeader(int corpsId, int officerId);
    void MakeGundanJuushin(int corpsId, int slot, int officerId);
    void MakeTaishu(int cityId, int officerId);
    void MakeCityJuushin(int cityId, int slot, int officerId);

    // Kin and ties. Marry fills the first free spouse slot on both sides; SetSpouseSlot writes
    // one side only.
    void SetParents(int childId, int fatherId, int motherId);
    void Marry(int a, int b);
    void SetSpouseSlot(int officerId, int slot, int spouseId);
    void SetSwornGroup(int officerId, int groupId);
    void SetFamilyHead(int officerId, int headId);
    void SetGrudge(int officerId, int targetId);
    void SetSex(int officerId, int sex);
    // A bond of officer a toward partner in one of a's six bond slots.
    void SetBond(int a, int slot, int partnerId, int kizunaId);
    // The effective relation mark of a toward b (the one the rules read).
    void SetIntimacyMark(int a, int b, int value);

    // Armies. AddArmy forms army armyId round the officer, who leads its first unit (unit
    // armyId, of the given troops, troop type 0, of his home city) and stands in it; LaunchArmy puts it on the map
    // at (x, z) through the march's own launch (null when the march refuses it).
    CGunzei& AddArmy(int armyId, int leaderId, int troops = 1000);
    CGunzeiFunc* LaunchArmy(int armyId, std::int32_t x, std::int32_t z);
    // Battles. AddBattle fills battle record battleId (0-499) with the units of each side in slot
    // order, at the place index (kNone: none) on the battle stage (kNone: none), started today;
    // each side's commander is the leader of its first unit (none for an empty side).
    CBattleBase& AddBattle(int battleId, std::initializer_list<int> side0, std::initializer_list<int> side1,
                           int placeIndex = kNone, int stage = kNone);

    void SetPlayer(int officerId);
    // The 82 court ranks graded by eights: grade 10 for ranks 0-7 down to 1 for 72-79, 0 for 80
    // and 81; all of one kind and grantable.
    void GradeRanksByEight();
    // A mission letter of the kind carried by the officers, the first of them its holder.
    CNinmujou& GiveLetter(int letterId, int kind, std::initializer_list<int> officers);
    // A scheduled action of the kind from the start day to the due day, its officers linked to it
    // (the first leads); each leaves any earlier action first.
    CBushouBehavior& AddAction(int recordId, int kind, int startDay, int dueDay, std::initializer_list<int> officers);

    // The player record's pause days: his own (his development proposals are refused with
    // reason 1 before it) and the proposal-pause day of his seat 0-3 (the first, second and third
    // key-retainer seats and post 12).
    void SetPlayerPauseDay(int day);
    void SetSeatPauseDay(int seat, int day);
    // A command lock of the game record (the locks of the command drivers' table).
    void SetLock(int lock, bool on);
    // Diplomacy between two forces, both ways: the periods an alliance and a truce still run (0
    // none), and force a's favour stock toward force b (stored as given, even above 10).
    void SetAgreement(int a, int b, int alliance, int truce);
    void SetFavourStock(int a, int b, int stock);
    // The reserved speaker records 970-972 (the messengers), 981, 983, 986 (the speakers of the
    // gift messages) and 987 (the absent head's speaker): officers who never appear and stand in
    // no city.
    void AddReservedSpeakers();

    // The standard scenario described by World.
    void BuildStandardScenario();

private:
    CBushou& NewOfficer(int id, int state, int cityId, int birthYear);
    void TakePost(int officerId, int post);
    void RebuildOfficerLists();

    CGame& game_;
};

// The agreements that every rule procedure keeps: the officers that force, corps and city
// records name as post holders serve there; a serving officer's corps has a force, his home
// city is held by a corps of that force and his post byte is a serving post; an officer outside
// service holds no post and has no corps and his post byte is his state's code; every city's
// officer lists hold exactly its officers of states 3, 4, 2 and 1; no dead officer is marked;
// officers and the letters they carry name each other; a town belongs to one of its near cities
// or to none; the participants of an action name it, fill its slots from the first, and no
// officer names a free one.
[[nodiscard]] ::testing::AssertionResult WorldIsConsistent(const CGame& game);

// A test over the standard scenario whose world must still be consistent when the test ends.
class RulesWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The march's armies start unlaunched, whatever a game played earlier in the process left on
        // the map: a launch finds its army at rest and places it where the test sends it from.
        RebuildMarchState();
        world.BuildStandardScenario();
    }
    void TearDown() override { EXPECT_TRUE(WorldIsConsistent(world.Game())); }

    [[nodiscard]] CBushou* Rec(int id) { return &world.Officer(id); }

    TestWorld world;
};

}  // namespace zorel::test
