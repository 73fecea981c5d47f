// Town influence: the getters, the share changes with their consequences, the notices the
// player is given when a town leaves or joins a city, and the new game's conversion.
#include "rules/town.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "battle/war_mode.h"
#include "march/road_graph.h"
#include "rules/game_start.h"
#include "stage/routes/map_routes.h"
#include "tests/rules/city_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace {

using W = World;

// Town kinds 0-5 of the effect kind of their number; kind 2 brings 800 soldiers, kind 3 troop
// type 5. Kind 7 has no effect kind.
void SetTownKinds(CGame& game) {
    for (int k = 0; k < CTownKind::kCount; ++k) {
        CTownKind& kind = game.townKinds[static_cast<std::size_t>(k)];
        kind.id = static_cast<std::uint8_t>(k);
        kind.Clear();
        // Kinds above 5 get 0xFF, no effect, which leads to the messages without an effect such as
        // J-none.
        kind.codeA = static_cast<std::uint8_t>(k <= 5 ? k : 0xFF);
        // Each kind has its own value, so a notice shows which kind it came from: "J2 102" can
        // only be kind 2.
        kind.valueA = 100 + static_cast<std::uint32_t>(k);
        kind.valueB = k == 2 ? 800 : 0;
        kind.codeC = k == 3 ? 5 : 0xFF;
    }
}

// Runs town rules in the standard scenario with all towns emptied, and records the messages,
// sounds and camera calls they cause. Each test lays out the towns it needs with MakeTown.
class TownTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        SetTownKinds(world.Game());
        // The ids are set by hand because the rules derive a town's place from its id, 60 plus the
        // id.
        for (std::size_t n = 0; n < CTown::kCount; ++n) {
            world.Game().towns[n].id = static_cast<std::uint16_t>(n);
            world.Game().towns[n].Clear();
        }
        // The texts are tags: L for leaving, J for joining, H for the history. Copying c0 into i9
        // and p0 into i8 prints the city and place as numbers, so town 3 leaving Xinye with value
        // 100 reads "L0 100 c3 p63".
        LoadMessages({{13124, "L-none{set i9 c0} c{i9}{set i8 p0} p{i8}"},
                      {13125, "L0 {i0}{set i9 c0} c{i9}{set i8 p0} p{i8}"},
                      {13127, "L3 {s0}{set i9 c0} c{i9}"},
                      {13129, "H-leave{set i9 c0} c{i9}{set i8 p0} p{i8}"},
                      {13131, "L-battle{set i9 c0} c{i9}"},
                      {13132, "J0 {i0}{set i9 c0} c{i9}{set i8 p0} p{i8}"},
                      {13134, "J2 {i0}{set i9 c0} c{i9}"},
                      {13138, "J-none{set i9 c0} c{i9}{set i8 p0} p{i8}"},
                      {13139, "H-join{set i9 c0} c{i9}{set i8 p0} p{i8}"}});
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        // The war mode and the road graph are shared by the whole process, and a later test such
        // as the one expecting no road graph would otherwise find them.
        DestroyWarMode();
        zorel::test::ClearRoadGraph();
        RulesMessageTest::TearDown();
    }
    static bool OwnerIsANearCity(const CTown& town) {
        // A town without a city is acceptable and must be tested first, because empty near-city
        // slots hold 0xFF too.
        if (town.cityId == 0xFF) return true;
        for (std::uint8_t c : town.scenarioCityId)
            if (c == town.cityId) return true;
        return false;
    }

    // Town n of the kind with its near cities, its (force, share) slots and its owning city.
    CTown& MakeTown(int n, int kind, std::array<int, 4> near, std::array<std::pair<int, int>, 4> slots, int owner) {
        // The record is written directly, so no notice, history entry or soldiers result from it.
        // A town can therefore be laid out again in the middle of a test without disturbing the
        // logs.
        CTown& town = world.Game().towns[static_cast<std::size_t>(n)];
        town.scenarioCode = static_cast<std::uint8_t>(kind);
        for (std::size_t i = 0; i < 4; ++i) {
            // Negative numbers stand for an empty slot or no city and are stored as 0xFF.
            town.scenarioCityId[i] = near[i] < 0 ? 0xFF : static_cast<std::uint8_t>(near[i]);
            town.shareCityId[i] = slots[i].first < 0 ? 0xFF : static_cast<std::uint8_t>(slots[i].first);
            town.share[i] = static_cast<std::uint8_t>(slots[i].second);
        }
        town.cityId = owner < 0 ? 0xFF : static_cast<std::uint8_t>(owner);
        return town;
    }
    // Widened to int so that the expected shares can be written as plain numbers.
    static std::array<int, 4> Shares(const CTown& town) {
        return {town.share[0], town.share[1], town.share[2], town.share[3]};
    }
    static int Owner(const CTown& town) { return town.cityId == 0xFF ? -1 : town.cityId; }

    ScopedManualClock clock_{ManualClock::kDefaultFrequency, 1'000'000};
};

constexpr std::pair<int, int> kEmpty{-1, 0};

TEST_F(TownTest, ThePartsCases) {
    // The cases are std::function because their lambdas capture the fixture to reach MakeTown and
    // the world, which a plain function pointer cannot do.
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"60 and 40: +20 for B, the town leaves A's city and joins none",
         [this] {
             CTown& town = MakeTown(0, 0, {W::kXuchang, W::kXinye, -1, -1}, {{{W::kWei, 60}, {W::kShu, 40}, kEmpty, kEmpty}},
                                      W::kXuchang);
             // Shu rises from 40 to 60 and the total reaches 120, so 20 comes off Wei. Wei falls
             // to 40, below the 50 an owner needs, but 60 is not enough for Shu to take the town.
             ChangeTownForceShare(&town, W::kShu, 20, false, -1);
             EXPECT_EQ(Shares(town), (std::array<int, 4>{40, 60, 0, 0}));
             EXPECT_EQ(Owner(town), -1);
         }},
        {"+100 for 30 beside 70: 100 and 0, joined to the force's near city",
         [this] {
             CTown& town = MakeTown(0, 0, {W::kXuchang, W::kXinye, -1, -1}, {{{W::kShu, 30}, {W::kWei, 70}, kEmpty, kEmpty}},
                                      W::kXuchang);
             // 30 plus 100 stops at 100, which pushes Wei's 70 out entirely. With the full share
             // Shu gets the town, through Xinye, the near city it holds.
             ChangeTownForceShare(&town, W::kShu, 100, false, -1);
             EXPECT_EQ(Shares(town), (std::array<int, 4>{100, 0, 0, 0}));
             EXPECT_EQ(Owner(town), W::kXinye);
         }},
        {"+30 for 50 beside 50: 80 and 20",
         [this] {
             CTown& town = MakeTown(0, 0, {W::kXuchang, W::kXinye, -1, -1}, {{{W::kWei, 50}, {W::kShu, 50}, kEmpty, kEmpty}},
                                      W::kXuchang);
             // Wei gains 30 and Shu loses the same 30; the owner stays because Wei remains above
             // half.
             ChangeTownForceShare(&town, W::kWei, 30, false, -1);
             EXPECT_EQ(Shares(town), (std::array<int, 4>{80, 20, 0, 0}));
             EXPECT_EQ(Owner(town), W::kXuchang);
         }},
        {"two near cities of one force add into one slot",
         [this] {
             CTown& town = MakeTown(0, 0, {W::kXuchang, W::kXinye, W::kChenliu, -1},
                                      {{{-1, 60}, {-1, 30}, {-1, 70}, kEmpty}}, -1);
             // Before this call each share belongs to the near city in the same position.
             // Xuchang's 60 and Chenliu's 70 both go to Wei and stop at 100, and Xinye's 30 goes
             // to Shu; the total of 130 is not trimmed here.
             InitTownForceShares();
             EXPECT_EQ(town.shareCityId, (std::array<std::uint8_t, 4>{W::kWei, W::kShu, 0xFF, 0xFF}));
             EXPECT_EQ(Shares(town), (std::array<int, 4>{100, 30, 0, 0}));
         }},
        {"a soldiers' town leaving 6000 soldiers and 2000 wounded with 800",
         [this] {
             CCity& city = world.City(W::kXinye);
             city.heiJinkou = 6000;
             city.fushouhei = 2000;
             CTown& town = MakeTown(0, 2, {W::kXinye, -1, -1, -1}, {{{W::kShu, 100}, kEmpty, kEmpty, kEmpty}}, W::kXinye);
             // The 800 soldiers are taken from healthy and wounded in proportion, 6000 to 2000,
             // which makes 600 and 200.
             ReleaseTown(&town, false);
             EXPECT_EQ(city.heiJinkou, 5400);
             EXPECT_EQ(city.fushouhei, 1800);
         }},
        {"a city's force share is the force's share",
         [this] {
             const CTown& town = MakeTown(0, 0, {W::kXuchang, W::kXinye, -1, -1},
                                            {{{W::kWei, 30}, {W::kShu, 20}, {W::kWei, 25}, kEmpty}}, -1);
             // Chenliu is not near this town, yet it has a share, because the question is answered
             // for the force that holds the city. Wei's two slots, 30 and 25, are added.
             EXPECT_EQ(GetTownCityForceShare(&town, W::kChenliu), GetTownForceShare(&town, W::kWei));
             EXPECT_EQ(GetTownForceShare(&town, W::kWei), 55);
             // Nobody holds Luoyang, so there is no force whose share could be read.
             EXPECT_EQ(GetTownCityForceShare(&town, W::kLuoyang), 0);
             EXPECT_EQ(GetTownForceShare(nullptr, W::kWei), 0);
             EXPECT_EQ(GetTownForceShare(&town, 60), 0);
         }},
        {"the excess comes from the smallest share first, so the total keeps to 100",
         [this] {
             CTown& town = MakeTown(0, 0, {W::kXuchang, -1, -1, -1}, {{{W::kWei, 60}, {W::kShu, 2}, {2, 38}, kEmpty}}, -1);
             // 38 plus 10 brings the total to 110. The excess of 10 first empties Shu's 2 and then
             // takes the other 8 from Wei, which leaves 52.
             ChangeTownForceShare(&town, 2, 10, false, -1);
             EXPECT_EQ(Shares(town), (std::array<int, 4>{52, 0, 48, 0}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        // The cases share one world and mostly reuse town 0, so shares, owner and soldiers are
        // cleared before the next one; InitTownForceShares also works without being told a town.
        for (CTown& town : world.Game().towns) town.Clear();
        world.City(W::kXinye).heiJinkou = 0;
        world.City(W::kXinye).fushouhei = 0;
    }
}

TEST_F(TownTest, GettersOfTheOwningForce) {
    EXPECT_EQ(GetRouteLengthFromCityToPlace(W::kXuchang, 60), 0) << "no road graph";
    world.Force(W::kShu).colorId = 7;
    // All share slots are empty, so the force found below can only come from the owning city,
    // Xinye.
    MakeTown(5, 0, {W::kXinye, W::kXuchang, -1, -1}, {{kEmpty, kEmpty, kEmpty, kEmpty}}, W::kXinye);
    EXPECT_EQ(GetTownHomeCityIdById(5), W::kXinye);
    EXPECT_EQ(GetTownForceIdById(5), W::kShu);
    EXPECT_EQ(GetTownForceColorById(5), 7);
    // Town 6 exists but belongs to no city, while 300 is outside the towns; both give -1.
    EXPECT_EQ(GetTownForceIdById(6), -1);
    EXPECT_EQ(GetTownForceIdById(300), -1);
    EXPECT_EQ(GetTownHomeCityIdById(-1), -1);
    EXPECT_EQ(GetTownPlace(&world.Game().towns[5]), 65);
}

// A road graph in which Puyang lies nearest to every town of the cities of Wei, then Chenliu,
// then Xuchang.
void BuildRoads() {
    std::string source;
    // Keeps each node's coordinates so that a road can work out its middle point; both ends must
    // therefore be placed before they are linked.
    std::map<int, std::pair<int, int>> at;
    auto place = [&](int n, int x, int z) {
        source += "target " + std::to_string(n) + " " + std::to_string(x) + " " + std::to_string(z) + "\n";
        source += "city " + std::to_string(n) + " 65535\n";  // the node's city is its place's
        at[n] = {x, z};
    };
    // Each road has a point in its middle (placed after the nodes, so named and listed last).
    std::string roads;
    // Adds a road of two halves. Linking Xuchang at (0, 0) with Chenliu at (600, 0) creates point
    // p0_1 at (300, 0) and a road that runs through it.
    auto link = [&](int a, int b) {
        const std::string point = "p" + std::to_string(a) + "_" + std::to_string(b);
        source += "point " + point + " " + std::to_string((at[a].first + at[b].first) / 2) + " " +
                  std::to_string((at[a].second + at[b].second) / 2) + "\n";
        // Roads are gathered separately and appended at the end, so every node and point they name
        // is defined before them.
        roads += "road " + std::to_string(a) + " " + point + " " + std::to_string(b) + "\n";
    };
    place(W::kXuchang, 0, 0);
    place(W::kChenliu, 600, 0);
    place(W::kPuyang, 900, 0);
    place(W::kXinye, 0, 900);
    // The towns lie in a row beyond Puyang.
    for (int t = 0; t < 8; ++t) {
        place(60 + t, 1000 + 10 * t, 0);
        // The first town hangs on Puyang and each later one on the town before it, so t = 1 links
        // 60 with 61.
        link(t == 0 ? W::kPuyang : 59 + t, 60 + t);
    }
    // Xinye is tied to the far end of the row only. Wei's cities thus reach the towns through
    // Puyang alone, which keeps Puyang the nearest of them for every town. Luoyang is left out and
    // has no road at all.
    link(W::kXinye, 67);
    link(W::kXuchang, W::kChenliu);
    link(W::kChenliu, W::kPuyang);
    zorel::test::LoadRoadGraph(source + roads);
}

TEST_F(TownTest, RandomChangesKeepTheShares) {
    BuildRoads();
    // The ownership check in the loop relies on this order of distances, so the test stops here if
    // the graph does not give it.
    ASSERT_LT(GetRouteLengthFromCityToPlace(W::kPuyang, 60), GetRouteLengthFromCityToPlace(W::kChenliu, 60));
    ASSERT_LT(GetRouteLengthFromCityToPlace(W::kChenliu, 60), GetRouteLengthFromCityToPlace(W::kXuchang, 60));
    // The road runs 600 to Chenliu and 300 more to Puyang; the function between cities turns the
    // same way into days.
    EXPECT_EQ(GetRouteLengthFromCityToPlace(W::kXuchang, W::kPuyang), 900);
    EXPECT_EQ(GetRouteLengthBetweenCities(W::kXuchang, W::kPuyang), 1) << "in days";
    EXPECT_EQ(GetRouteLengthBetweenCities(W::kXuchang, W::kLuoyang), 0) << "no road";
    EXPECT_EQ(GetCityOfPlace(W::kPuyang), W::kPuyang);
    // Place 60 is the node of town 0, so its city follows the town's owner and becomes -1 once the
    // town has none.
    world.Game().towns[0].cityId = W::kChenliu;
    EXPECT_EQ(GetCityOfPlace(60), W::kChenliu) << "a town's node is its town's city's";
    world.Game().towns[0].cityId = 0xFF;
    EXPECT_EQ(GetCityOfPlace(60), -1);
    EXPECT_EQ(GetCityOfPlace(2500), -1);
    // Force 2 holds no city.
    for (int t = 0; t < 8; ++t)
        MakeTown(t, t % 6, {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye}, {{{W::kWei, 0}, {W::kShu, 0}, {2, 0}, {W::kShu, 0}}},
                 -1);
    // The fixed seed repeats the same run, so the step named in a failure can be reached again.
    std::mt19937 random(20);
    std::uniform_int_distribution<int> townOf(0, 7);
    std::uniform_int_distribution<int> forceOf(0, 2);
    // The range is wide enough to push a share past both 0 and 100, which exercises the limits and
    // the removal of the excess.
    std::uniform_int_distribution<int> deltaOf(-60, 110);
    for (int step = 0; step < 4000; ++step) {
        CTown& town = world.Game().towns[static_cast<std::size_t>(townOf(random))];
        const int force = forceOf(random);
        ChangeTownForceShare(&town, force, deltaOf(random), false, -1);
        int total = 0;
        // Adds up the raw slots, so a share left in a slot the getters overlook would still count
        // toward the limit of 100.
        for (std::size_t s = 0; s < 4; ++s) total += town.share[s];
        ASSERT_LE(total, 100) << "step " << step;
        const int owner = GetTownForceId(&town);
        if (owner >= 0) {
            // Owning needs less than joining: a town is won at 100 but kept down to 50.
            ASSERT_GE(GetTownForceShare(&town, owner), 50) << "step " << step;
        }
        // At 100 a force owns the town through its nearest near city (force 2 holds none).
        constexpr int kNearest[3] = {W::kPuyang, W::kXinye, -1};
        // kNearest is indexed by force. Force 2 can reach 100 as well, but without a city it
        // leaves the town unowned.
        if (GetTownForceShare(&town, force) == 100) {
            ASSERT_EQ(Owner(town), kNearest[force]) << "step " << step;
        }
        ASSERT_TRUE(OwnerIsANearCity(town));
    }
}

TEST_F(TownTest, LeavingTellsThePlayerAtHome) {
    // Guan governs Xinye, so a town leaving that city concerns the player directly.
    world.SetPlayer(W::kGuan);  // governor of Xinye
    CreateWarMode();
    CTown& town = MakeTown(3, 0, {W::kXuchang, W::kXinye, -1, -1}, {{{W::kShu, 60}, {W::kWei, 40}, kEmpty, kEmpty}}, W::kXinye);
    ReleaseTown(&town, true);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 10"}));
    // The 100 is the value of kind 0, city 3 is Xinye, and place 63 is town 3.
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message L0 100 c3 p63", "Close"}));
    // Outside a battle the camera is saved before the notice and restored after it.
    EXPECT_EQ(TakeCallLog(), (std::vector<std::string>{"SaveCameraForWindow", "RestoreCameraForWindow -1"}));
    ASSERT_EQ(world.Game().state.jishouCount, 1);
    EXPECT_STREQ(world.Game().jishous[0].text.data(), "H-leave c3 p63");
    EXPECT_EQ(world.Game().jishous[0].colorId, 255);

    // Without messages only the history; another force's town says nothing; kind 3 names its
    // troop type.
    MakeTown(3, 3, {W::kXuchang, W::kXinye, -1, -1}, {{kEmpty, kEmpty, kEmpty, kEmpty}}, W::kXinye);
    // With messages switched off the loss is still recorded, which accounts for the second of the
    // two history entries counted below.
    ReleaseTown(&town, false);
    MakeTown(3, 0, {W::kXuchang, W::kChenliu, -1, -1}, {{kEmpty, kEmpty, kEmpty, kEmpty}}, W::kXuchang);
    // Messages are on here, but the town belongs to Wei's Xuchang, so neither a notice nor a
    // history entry results.
    ReleaseTown(&town, true);
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(world.Game().state.jishouCount, 2);

    // In a running battle the kind-4 town of a city that fights says so.
    MakeTown(3, 4, {W::kXinye, -1, -1, -1}, {{kEmpty, kEmpty, kEmpty, kEmpty}}, W::kXinye);
    // A running battle takes all four steps: unit 0 belongs to Xinye, it stands in battle record
    // 0, the war mode is running, and the battle field points to that record.
    world.Game().butais[0].cityId = W::kXinye;
    world.Game().battleBases[0].butaiId[0][0] = 0;
    GetWarMode()->state = kWarStateRun;
    battle_field::SetBattleBaseId(world.Game().battle, 0);
    // Makes sure the setup really counts as a battle of Xinye before the message that depends on
    // it is checked.
    ASSERT_TRUE(IsCityInRunningBattle(W::kXinye));
    ReleaseTown(&town, true);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 9"}));
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message L-battle c3", "Close"}));
    EXPECT_TRUE(TakeCallLog().empty()) << "the camera stays during a battle";
}

TEST_F(TownTest, JoiningTellsThePlayer) {
    world.SetPlayer(W::kGuan);
    CreateWarMode();
    // A row gives the town, the joining city and the letter id passed on, -1 for none, then the
    // expected sounds, messages and camera calls. A null history means that no entry may be added.
    struct Case {
        const char* what;
        int kind;
        int city;
        std::array<int, 4> near;
        int letter;
        std::vector<std::string> sounds;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
        const char* history;
    } cases[] = {
        {"his home city gains a commerce town", 0, W::kXinye, {W::kXinye, -1, -1, -1}, -1, {"Se 8"},
         {"Message J0 100 c3 p63", "Close"}, {}, "H-join c3 p63"},
        {"another force's city beside his home", 2, W::kXuchang, {W::kXuchang, W::kXinye, -1, -1}, -1, {"Se 6"},
         {"Message J2 102 c0", "Close"}, {}, nullptr},
        {"a town of no effect is shown where it lies", 7, W::kXinye, {W::kXinye, -1, -1, -1}, -1, {"Se 8"},
         {"Wait J-none c3 p63", "Close"}, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}, "H-join c3 p63"},
        {"far from him: nothing", 0, W::kXuchang, {W::kXuchang, W::kChenliu, -1, -1}, -1, {}, {}, {}, nullptr},
        {"his letter's town: told, though far from home", 0, W::kXuchang, {W::kXuchang, W::kChenliu, -1, -1}, 5, {"Se 6"},
         {"Message J0 100 c0 p63", "Close"}, {}, nullptr},
    };
    // Guan carries the letter through all the rows, but only the last one passes its id. That
    // alone separates it from the silent row before it, which has the same town and city.
    world.GiveLetter(5, 10, {W::kGuan});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // History entries pile up from row to row, so each row is measured against the count
        // before it.
        const int before = world.Game().state.jishouCount;
        CTown& town = MakeTown(3, c.kind, c.near, {{kEmpty, kEmpty, kEmpty, kEmpty}}, -1);
        AttachTownToCity(&town, c.city, true, c.letter);
        EXPECT_EQ(Owner(town), c.city);
        // Sound 8 goes with a gain for his own city, sound 6 with a town that joins another
        // force's city.
        EXPECT_EQ(TakeSoundLog(), c.sounds);
        EXPECT_EQ(TakeMessageLog(), c.messages);
        EXPECT_EQ(TakeCallLog(), c.calls);
        if (c.history == nullptr) {
            EXPECT_EQ(world.Game().state.jishouCount, before);
        } else {
            // Asserted rather than expected, because the next line reads the entry at this index.
            ASSERT_EQ(world.Game().state.jishouCount, before + 1);
            EXPECT_STREQ(world.Game().jishous[static_cast<std::size_t>(before)].text.data(), c.history);
        }
        // Detached directly instead of through ReleaseTown, so no leaving notice appears and the
        // 800 soldiers stay for the check after the loop.
        town.cityId = 0xFF;
    }
    EXPECT_EQ(world.City(W::kXuchang).heiJinkou, 800) << "the soldiers' town brought its soldiers";
    world.City(W::kXuchang).heiJinkou = 0;
}

// The new game turns the scenario's shares of near cities into shares of forces.
TEST(TownSetupTest, TheNewGameConvertsTheShares) {
    // aligned_alloc wants a size that is a multiple of the alignment; 4 MiB is 1024 times 4096.
    void* region = std::aligned_alloc(4096, 4 << 20);
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(GetGameHeap().Init(region, 4 << 20));
    // The name texts come after the heap has been set up, and the teardown below runs in the
    // reverse order.
    ASSERT_TRUE(AttachOfficerNameTexts());
    {
        // The inner block ends the world's life while the heap and the text tables still exist.
        TestWorld world;
        world.BuildStandardScenario();
        world.Game().scenario.valueA = W::kStartYear;
        CTown& town = world.Game().towns[4];
        town.id = 4;
        town.scenarioCityId = {W::kXuchang, W::kXinye, W::kChenliu, 0xFF};
        // The shares stand in the order of the near cities: Xuchang 40, Xinye 30, Chenliu 50. Wei
        // holds the first and the third, so it gets 90 in one slot, and Shu gets 30.
        town.share = {40, 30, 50, 0};
        SetupNewGame();
        EXPECT_EQ(town.shareCityId, (std::array<std::uint8_t, 4>{W::kWei, W::kShu, 0xFF, 0xFF}));
        EXPECT_EQ(town.share, (std::array<std::uint8_t, 4>{90, 30, 0, 0}));
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
    // The order matters: the tables are released while the heap is attached, the heap then lets go
    // of the region, and only after that is the memory freed.
    ReleaseTextTables();
    GetGameHeap().Detach();
    std::free(region);
}

}  // namespace
}  // namespace zorel::test
