// The month step of the captives: who may escape when, with what chance, and what the player
// hears of it.
#include "turn/captive_escapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/random.h"
#include "text/message_manager.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/turn/named_world.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::World;

constexpr int kFirst = 100;
constexpr int kLast = 160;

class CaptiveEscapesTest : public zorel::test::NamedWorldTest {
protected:
    // A captive of the force's main corps (or none) held in the city since the day.
    CBushou& Captive(int id, int cityId, int corpsId, int day, int ability = 50) {
        CBushou& k = world.AddInState(id, 4, cityId);
        k.gundanId = corpsId >= 0 ? static_cast<std::uint8_t>(corpsId) : 0xFF;
        k.dayMark = static_cast<std::uint16_t>(day);
        k.ability.fill(static_cast<std::uint8_t>(ability));
        return k;
    }
    // The first day from `from` on which every one of the captives draws below the chance.
    int DayAllDraw(int from, std::initializer_list<std::pair<int, int>> captiveCity, int chance) {
        for (int day = from;; ++day) {
            world.SetDay(day);
            bool all = true;
            for (auto [id, city] : captiveCity) all = all && SeededRandom(100, 1, id, city, 0, 0, 0) < chance;
            if (all) return day;
        }
    }
    std::vector<std::string> RunLogged() {
        StartMessageLog();
        ProcessCaptiveEscapes();
        std::vector<std::string> log = TakeMessageLog();
        StopMessageLog();
        return log;
    }
};

TEST_F(CaptiveEscapesTest, NinetyDaysHoldHimAndAnOwnerlessCityFreesAll) {
    world.Officer(World::kLu).dayMark = 0;
    Captive(70, World::kLuoyang, World::kShuMain, 10);
    Captive(71, World::kLuoyang, -1, 10, 1);
    world.SetDay(100);
    ProcessCaptiveEscapes();
    EXPECT_EQ(world.Officer(70).state, 4) << "taken 90 days ago";
    world.SetDay(101);
    ProcessCaptiveEscapes();
    EXPECT_EQ(world.Officer(70).state, 3) << "back in his own force";
    EXPECT_EQ(world.Officer(70).gundanId, World::kShuMain);
    EXPECT_NE(world.Officer(71).state, 4) << "free without a force";
}

TEST_F(CaptiveEscapesTest, TheChanceGrowsWithTheBetterAbilityFromOneInAHundred) {
    struct Case {
        int ability;
        int chance;
    };
    for (const Case c : {Case{10, 1}, Case{59, 1}, Case{60, 2}, Case{100, 3}}) {
        for (int id = kFirst; id < kLast; ++id) Captive(id, World::kXuchang, World::kShuMain, 0, c.ability);
        world.SetDay(400);
        ProcessCaptiveEscapes();
        for (int id = kFirst; id < kLast; ++id)
            EXPECT_EQ(world.Officer(id).state == 3, SeededRandom(100, 1, id, World::kXuchang, 0, 0, 0) < c.chance)
                << c.ability << " " << id;
    }
}

TEST_F(CaptiveEscapesTest, EachSideHearsOfItsOwnCityAndNoneBelowPostEleven) {
    checkConsistency = false;  // a Wei officer held in Shu's city keeps his corps
    world.SetPlayer(World::kCao);
    Captive(70, World::kXuchang, World::kShuMain, 0, 100);  // Shu's man in Wei's city
    Captive(71, World::kXinye, World::kWeiMain, 0, 100);    // Wei's man in Shu's city
    DayAllDraw(400, {{70, World::kXuchang}, {71, World::kXinye}}, 3);
    const std::vector<std::string> log = RunLogged();
    EXPECT_EQ(log, (std::vector<std::string>{"Message ", "Close", "Message ", "Close"}));
    EXPECT_EQ(world.Officer(70).state, 3);
    EXPECT_EQ(world.Officer(71).state, 3);
    EXPECT_EQ(world.Officer(71).gundanId, World::kWeiMain);
    // With post 12 the player hears nothing, and they escape all the same.
    world.SetPlayer(World::kPi);
    Captive(72, World::kXuchang, World::kShuMain, 0, 100);
    DayAllDraw(800, {{72, World::kXuchang}}, 3);
    EXPECT_TRUE(RunLogged().empty());
    EXPECT_EQ(world.Officer(72).state, 3);
}

// Cities held by other forces are walked before the player's force's, ownerless cities last; the
// escapees of one city are named higher grade first, then lower id.
TEST_F(CaptiveEscapesTest, OtherForcesCitiesFirstOwnerlessLastAndTheBestEscapeeNamed) {
    checkConsistency = false;  // the captives keep their corps
    // The shown message names the first escapee by his id.
    std::string named = "S";
    for (int id = 70; id <= 74; ++id) named += "{if o0.2 == " + std::to_string(id) + "}" + std::to_string(id) + "{end}";
    zorel::test::LoadTestMessages({{10210, "H"}, {10211, named}});
    world.SetPlayer(World::kCao);
    constexpr int kShuCity = 5;
    world.AddCity(kShuCity, World::kShuMain);
    Captive(73, kShuCity, World::kWeiMain, 0, 100);        // Wei's man in a Shu city
    Captive(74, World::kXuchang, World::kShuMain, 0, 100);  // Shu's man in Wei's city
    // Wei's men held where nobody rules, who all go free: grades 1, 3 and 3.
    const int grades[] = {1, 3, 3};
    for (int i = 0; i < 3; ++i) Captive(70 + i, World::kLuoyang, World::kWeiMain, 0).profileCodeI = static_cast<std::uint8_t>(grades[i]);
    DayAllDraw(400, {{73, kShuCity}, {74, World::kXuchang}}, 3);
    std::vector<std::string> shown;
    for (const std::string& line : RunLogged())
        if (line != "Close") shown.push_back(line);
    EXPECT_EQ(shown, (std::vector<std::string>{"Message S73", "Message S74", "Message S71"}));
    ReleaseMessageSet();
}

}  // namespace
