// The messages read the game's records through the game's source: names with their colours,
// the facts of officers, corps and armies, and the relations of two officers, over the test
// world, with the texts numbered "g<N>" and "s<N>".
#include "rules/message_records.h"

#include <gtest/gtest.h>

#include <string>

#include "data/game.h"
#include "tests/rules/test_world.h"
#include "tests/text/message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

constexpr char kOn[] = "\033CJ\033EK";
constexpr char kPlace[] = "\033CL\033EM";
constexpr char kOff[] = "\033R";

// The officer's full name as the numbered texts give it.
std::string Name(int officer) { return "g" + std::to_string(6535 + officer) + "g" + std::to_string(7835 + officer); }
std::string City(int city) { return "g" + std::to_string(5250 + city); }

class MessageRecordsTest : public MessageFixture {
protected:
    static constexpr int kArmy = 5;
    static constexpr int kBond = 6;
    static constexpr int kItem = 4;
    static constexpr int kTown = 7;
    static constexpr int kNephew = 50;

    void SetUp() override {
        MessageFixture::SetUp();
        LoadTexts();
        world.BuildStandardScenario();
        InstallGameMessageSource();
    }
    void TearDown() override {
        RemoveGameMessageSource();
        MessageFixture::TearDown();
    }
    std::string Run(const std::string& program) {
        LoadMessages({{0, program}});
        return Text(0);
    }

    TestWorld world;
    CMessageManager& m = GetMessageManager();
};

TEST_F(MessageRecordsTest, NamesComeFromTheRecords) {
    world.Force(W::kWei).titleCode = 43;  // above the titles: named by its ruler
    world.Force(W::kShu).titleCode = 2;
    (void)world.AddArmy(kArmy, W::kXiahou);
    CGame& game = world.Game();
    game.towns[kTown].id = kTown;
    game.towns[kTown].townCode = 1;
    game.towns[kTown + 1].townCode = 0;
    game.items[kItem].id = kItem;
    game.items[kItem].itemKind = 3;
    game.kizunas[kBond].bondState = 1;
    game.kizunas[kBond].bondGrade = 2;
    m.SetBushouArgs(W::kCao, W::kGuan, W::kWander, W::kXiahou, -1);
    m.SetForceArgs(W::kWei, W::kShu);
    m.SetGundanArg(W::kWeiEast, 0);
    m.SetGunzeiArg(kArmy, 0);
    m.SetButaiArg(kArmy, 0);
    m.SetCityArg(W::kXinye, 0);
    m.SetCityArg(W::kLuoyang, 1);
    m.SetItemArg(kItem, 0);
    m.SetPlaceArgAt(W::kChenliu, 0);
    m.SetPlaceArgAt(60 + kTown, 1);
    m.SetPlaceArgAt(61 + kTown, 2);
    m.SetKizunaArg(kBond, 0);

    const std::string wei = kOn + Name(W::kCao) + kOff + "s587";
    const std::string shuTitle = kOn + std::string("g6408") + kOff + "s587";
    struct Case {
        const char* program;
        std::string text;
    };
    const Case cases[] = {
        // Forces: the ruler's name in the force colours, or the state title.
        {"{f0.2}", wei},
        {"{f1.3}", shuTitle},
        {"{f1.4}", kOn + std::string("g6408") + kOff},
        {"{f0.3}", wei},  // untitled
        {"{f1.6}", kOn + Name(W::kLiu) + kOff},
        // Officers: the force, title, corps leader and home city they belong to.
        {"{o0.Q}", wei},
        {"{o1.R}", shuTitle},
        {"{o2.Q}", ""},  // a free officer has no force
        {"{o3.S}", Name(W::kXiahou)},
        {"{o1.T}", kPlace + City(W::kXinye) + kOff},
        // Corps: its name, leader and force.
        {"{g0.2}", kOn + Name(W::kXiahou) + "s588" + kOff},
        {"{g0.3}", kOn + Name(W::kXiahou) + kOff},
        {"{g0.4}", kOn + Name(W::kCao) + "s587" + kOff},
        // Armies and units: their coloured names, force, corps, leader and his city.
        {"{a0.2}", kOn + Name(W::kXiahou) + kOff + "s589"},
        {"{a0.3}", kOn + Name(W::kCao) + "s587" + kOff},
        {"{a0.5}", kOn + Name(W::kXiahou) + "s588" + kOff},
        {"{a0.6}", kPlace + City(W::kPuyang) + kOff},
        {"{a0.7}", kOn + Name(W::kXiahou) + kOff},
        {"{u0.2}", kOn + Name(W::kXiahou) + kOff + "s590"},
        // Cities: the holding force; an unheld city names none.
        {"{c0.5}", shuTitle},
        {"{c1.5}", ""},
        // Places: a city, a town with its own name, a town named as a place.
        {"{p0.4}", kPlace + City(W::kChenliu) + kOff},
        {"{p1.4}", kPlace + std::string("g") + std::to_string(5716 + kTown) + kOff},
        {"{p2.4}", kPlace + std::string("g") + std::to_string(210 + 61 + kTown) + kOff},
        // Items and bonds.
        {"{t0.2}", kPlace + std::string("g") + std::to_string(16023 + kItem) + kOff},
        {"{if t0.3 == 3}kind{end}", "kind"},
        {"{b0.4}", "s1360"},
        {"{b0.5}", "LV3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.program), c.text) << c.program;
}

TEST_F(MessageRecordsTest, OfficerFactsComeFromTheRecords) {
    world.SetPlayer(W::kCao);
    m.SetBushouArgs(W::kCao, W::kXiahou, W::kCaoRen, W::kWander, W::kLu);
    struct Case {
        const char* program;
        bool holds;
    };
    const Case cases[] = {
        {"o0.Y", true},        {"o1.Y", false},       // ruler
        {"o1.Z", true},        {"o2.Z", false},       // corps leader
        {"o2.[", true},        {"o1.[", false},       // governor
        {"o1.\\", true},       {"o2.\\", false},      // heads his sworn group
        {"o2.]", true},        {"o0.]", false},       // in a sworn group
        {"o0.^", true},        {"o1.^", false},       // married
        {"o0.`", true},        {"o3.`", false},       // has a force
        {"o0.c", true},        {"o1.c", false},       // the player's officer
        {"o0.d", true},        {"o3.d", false},       // serving
        {"o0.V", true},                               // sex 0
        {"o0.W", false},
    };
    for (const Case& c : cases) {
        const std::string program = std::string("{if ") + c.program + "}y{end}";
        EXPECT_EQ(Run(program), c.holds ? "y" : "") << c.program;
    }
}

TEST_F(MessageRecordsTest, PairRelationsComeFromTheRecords) {
    world.Officer(W::kXiahou).birthYear = 160;
    world.Officer(W::kCaoRen).birthYear = 168;
    (void)world.AddServing(kNephew, W::kWeiMain, W::kXuchang, 190);
    world.SetParents(kNephew, W::kCaoRen, TestWorld::kNone);
    world.Officer(W::kCao).SetKnowsBushou(W::kLiu, true);
    world.Game().player.bushouRefA[1] = static_cast<std::uint16_t>(W::kGuan);
    struct Case {
        char function;
        int a;
        int b;
        bool holds;
    };
    const Case cases[] = {
        {'@', W::kCao, W::kXun, true},       {'@', W::kCao, W::kLiu, false},
        {'A', W::kXiahou, W::kCaoRen, true}, {'A', W::kCao, W::kXiahou, false},
        {'B', W::kCao, W::kBian, true},      {'B', W::kCao, W::kQing, false},
        {'C', W::kPi, W::kCao, true},        {'C', W::kPi, W::kQing, false},
        {'D', W::kPi, W::kQing, true},       {'D', W::kPi, W::kRui, false},
        {'E', W::kCao, W::kRui, true},       {'E', W::kPi, W::kRui, false},
        {'F', W::kXiahou, kNephew, true},    {'G', W::kXiahou, kNephew, false},
        {'I', W::kCao, W::kPi, true},        {'J', W::kCao, W::kPi, false},
        {'L', W::kCao, W::kLiu, true},       {'L', W::kLiu, W::kCao, false},
    };
    for (const Case& c : cases) {
        const std::string program = std::string("{if fn.") + c.function + "(" + std::to_string(c.a) + ", " +
                                    std::to_string(c.b) + ")}y{end}";
        EXPECT_EQ(Run(program), c.holds ? "y" : "") << program;
    }
    EXPECT_EQ(Run("{if fn.M(" + std::to_string(W::kGuan) + ")}y{end}"), "y");
    EXPECT_EQ(Run("{if fn.M(" + std::to_string(W::kLiu) + ")}y{end}"), "");
    // The address forms: the ruler speaks to his retainer from above, the retainer from below.
    const std::string forms = "{if fn.=(" + std::to_string(W::kCao) + ", " + std::to_string(W::kXun) + ") && fn.>(" +
                              std::to_string(W::kXun) + ", " + std::to_string(W::kCao) + ")}y{end}";
    EXPECT_EQ(Run(forms), "y");
}

}  // namespace
}  // namespace zorel::test
