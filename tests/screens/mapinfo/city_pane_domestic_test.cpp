// The city plate's panes of the domestic commands: the move order's counts, the officer lists
// behind the list buttons and their order, the provisions and the redistribution with its number
// input.
#include "screens/mapinfo/city_pane_domestic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/city.h"
#include "screens/strategy_screen.h"
#include "tests/screens/mapinfo/city_pane_fixture.h"

namespace zorel::test {
namespace {

class PlatePaneDomestic : public PlatePaneTest {};

TEST_F(PlatePaneDomestic, TheMoveOrderPlacesItsCountsOneAfterTheOtherAndColoursThePlannedOne) {
    struct Case {
        const char* name;
        bool entry;
        int a, b;
        int colour;
        // x of value A's right edge, caption B, value B and the list button.
        int valueAEnd, captionB, valueB, button;
    };
    // Digits are 10 units wide at size 20, caption B ("t785") 40.
    const Case cases[] = {
        {"fewer may leave than are planned", true, 2, 3, kPaneGoodColour, 84, 88, 132, 146},
        {"as many", true, 3, 3, kPaneValueColour, 84, 88, 132, 146},
        {"more may leave", true, 12, 3, kPaneBadColour, 94, 98, 142, 156},
        {"no entry for the city", false, 0, 0, kPaneValueColour, 84, 88, 132, 146},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.m_IdouPlan.Clear();
        if (c.entry) screen.m_IdouPlan.cities.push_back(IdouCityEntry{World::kChenliu, World::kCao, c.a, c.b});
        CIdouHosokuWin pane;
        Place(pane, World::kChenliu);
        EXPECT_EQ(Text(pane.labels[0]), System(783));
        EXPECT_EQ(Text(pane.labels[1]), std::to_string(c.a));
        EXPECT_EQ(Text(pane.labels[3]), std::to_string(c.b));
        EXPECT_EQ(pane.labels[1].x, 74);
        EXPECT_EQ(pane.labels[1].x + pane.labels[1].width, c.valueAEnd);
        EXPECT_EQ(pane.labels[2].x, c.captionB);
        EXPECT_EQ(Text(pane.labels[2]), System(785));
        EXPECT_EQ(pane.labels[3].x, c.valueB);
        EXPECT_EQ(pane.labels[3].label.colourSlot, c.colour);
        EXPECT_EQ(pane.listButton.x, c.button);
        EXPECT_EQ(pane.listButton.y, 0);
    }
}

TEST_F(PlatePaneDomestic, TheListButtonsShowOnlyOverOfficersAndOpenThemInTheList) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_IdouPlan.cities.push_back(IdouCityEntry{World::kChenliu, World::kCao, 1, 1});
    screen.m_IdouPlan.cities.push_back(IdouCityEntry{World::kPuyang, World::kCao, 1, 0});
    screen.m_IdouPlan.bushou.push_back(IdouBushouEntry{World::kXun, World::kXuchang, World::kChenliu});
    screen.m_IdouPlan.bushou.push_back(IdouBushouEntry{World::kDian, World::kPuyang, World::kPuyang});

    CIdouHosokuWin destined;
    Place(destined, World::kChenliu);
    destined.Update();
    EXPECT_TRUE(destined.listButton.IsVisible());
    destined.OnListButton();
    ASSERT_EQ(InfoBrowses().size(), 1u);
    EXPECT_EQ(InfoBrowses()[0].rows, std::vector<int>{World::kXun});
    EXPECT_EQ(InfoBrowses()[0].args.firstTab, 40);
    EXPECT_FALSE(InfoBrowses()[0].args.topLevel) << "the move order dims the map itself";

    // An officer who stays where he is is destined to his own city: the button shows there.
    CIdouHosokuWin staying;
    Place(staying, World::kXinye);
    staying.Update();
    EXPECT_FALSE(staying.listButton.IsVisible()) << "nobody planned for the city";
    staying.OnListButton();
    EXPECT_EQ(InfoBrowses().size(), 1u) << "an empty list opens nothing";

    // The transfer proposal counts the officers serving in the city.
    CIdouTeianHosokuWin serving;
    Place(serving, World::kChenliu);
    serving.Update();
    const int count = static_cast<int>(world.City(World::kChenliu).officerLists[CCity::kServingOfficers].Size());
    ASSERT_GT(count, 0);
    EXPECT_EQ(Text(serving.labels[1]), std::to_string(count));
    EXPECT_EQ(serving.listButton.x, 74 + 10 + kPaneValueGap);
    EXPECT_TRUE(serving.listButton.IsVisible());
    serving.OnListButton();
    ASSERT_EQ(InfoBrowses().size(), 2u);
    EXPECT_EQ(static_cast<int>(InfoBrowses()[1].rows.size()), count);

    CIdouTeianHosokuWin empty;
    Place(empty, World::kLuoyang);
    empty.Update();
    EXPECT_EQ(Text(empty.labels[1]), "0");
    EXPECT_FALSE(empty.listButton.IsVisible());
}

TEST_F(PlatePaneDomestic, TheOfficerListIsOrderedByPostThenAbilitiesThenHomeCityKeepingTies) {
    // Five officers; the post decides, then the higher ability sum, then the lower home city id;
    // the last two are alike in all three and keep their order.
    struct Officer {
        int id;
        int post;
        int ability;
        int city;
    };
    const Officer officers[] = {
        {World::kXun, 12, 50, World::kXuchang},    // post 12
        {World::kDian, 8, 40, World::kPuyang},     // post 8, weaker
        {World::kLi, 8, 60, World::kChenliu},      // post 8, stronger, farther city
        {World::kBian, 8, 60, World::kXuchang},    // post 8, as strong, nearer city
        {World::kPi, 8, 60, World::kXuchang},      // exactly as kBian
    };
    std::vector<CBushou*> list;
    for (const Officer& o : officers) {
        CBushou& record = world.Officer(o.id);
        record.post = static_cast<std::uint8_t>(o.post);
        record.ability.fill(static_cast<std::uint8_t>(o.ability));
        record.cityId = static_cast<std::uint8_t>(o.city);
        list.push_back(&record);
    }
    SortPaneOfficerList(list);
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{World::kBian, World::kPi, World::kLi, World::kDian, World::kXun}));
}

TEST_F(PlatePaneDomestic, TheProvisionsShowTheCitysGoldAndFoodWithinTheirRange) {
    CCity& city = world.City(World::kXinye);
    city.kin = 2500000;
    city.hyourou = -5;
    CInfoBusshiryouWin pane;
    Place(pane, World::kXinye);
    EXPECT_EQ(Text(pane.labels[0]), System(564));
    EXPECT_EQ(Text(pane.labels[2]), System(504));
    EXPECT_EQ(pane.labels[2].label.effectColourSlot, 3);
    EXPECT_EQ(Text(pane.labels[1]), "0");
    EXPECT_EQ(Text(pane.labels[3]), "1000000");
    // No city: the texts stay.
    pane.SetCity(-1);
    pane.Refresh();
    EXPECT_EQ(Text(pane.labels[3]), "1000000");
}

class PlatePaneRedistribution : public PlatePaneTest {
protected:
    void SetUp() override {
        PlatePaneTest::SetUp();
        CSaibunpaiCityList& plan = GetStrategyWinMgr().m_SaibunpaiList;
        plan.cities.push_back(SSaibunpaiCityEntry{World::kChenliu, 50, 7000, 0, 0});
        plan.poolGold = 100;
        plan.poolFood = 995000;
        Place(pane, World::kChenliu);
    }
    // Types the digits on the keyboard, one key a pass, then decides.
    void Type(const std::string& digits) {
        std::vector<PopupPass> script;
        for (char d : digits) {
            const int key = d == '0' ? platform::kKey0 : platform::kKey1 + (d - '1');
            script = Then(script, Keys({static_cast<std::uint8_t>(key)}));
        }
        Script(Then(script, Keys({platform::kKeyEnter})));
    }
    static SSaibunpaiCityEntry& Entry() { return GetStrategyWinMgr().m_SaibunpaiList.cities[0]; }
    static CSaibunpaiCityList& Plan() { return GetStrategyWinMgr().m_SaibunpaiList; }

    CInfoBusshiInputWin pane;
};

TEST_F(PlatePaneRedistribution, TypingAnAmountMovesTheDifferenceToThePoolAndMarksTheEntry) {
    EXPECT_EQ(Text(pane.labels[3]), "50");
    EXPECT_EQ(Text(pane.labels[1]), "7000");
    // Both buttons stand 4 after the wider value ("7000" ends at 114).
    EXPECT_EQ(pane.foodButton.x, 118);
    EXPECT_EQ(pane.goldButton.x, 118);
    EXPECT_EQ(pane.foodButton.y, 24);
    EXPECT_EQ(pane.goldButton.y, 0);

    // Pool 100 and 50 planned: at most 150 (typing 999 gives the maximum).
    Type("999");
    EXPECT_EQ(pane.OnGoldButton(), -100);
    EXPECT_EQ(Entry().gold, 150);
    EXPECT_EQ(Plan().poolGold, 0);
    // Back to 20: the pool gets 130.
    Type("20");
    EXPECT_EQ(pane.OnGoldButton(), 130);
    EXPECT_EQ(Entry().gold, 20);
    EXPECT_EQ(Plan().poolGold, 130);
    EXPECT_EQ(Entry().goldEdited, 1);
    EXPECT_EQ(Entry().foodEdited, 0);
    EXPECT_EQ(Plan().changed, 1);
    pane.Refresh();
    EXPECT_EQ(Text(pane.labels[3]), "20");
}

TEST_F(PlatePaneRedistribution, TheInputNeverOffersMoreThanAMillion) {
    // Pool 995000 and 7000 planned: the maximum is a million, not 1002000.
    Type("99999999");
    EXPECT_EQ(pane.OnFoodButton(), 7000 - 1000000);
    EXPECT_EQ(Entry().food, 1000000);
    EXPECT_EQ(Plan().poolFood, 2000);
    EXPECT_EQ(Entry().foodEdited, 1);
}

TEST_F(PlatePaneRedistribution, ACancelledInputOrACityWithoutAnEntryChangesNothing) {
    Script(Keys({platform::kKeyEscape}));
    EXPECT_EQ(pane.OnGoldButton(), 0);
    EXPECT_EQ(Entry().gold, 50);
    EXPECT_EQ(Plan().poolGold, 100);
    EXPECT_EQ(Entry().goldEdited, 0);
    EXPECT_EQ(Plan().changed, 0);

    CInfoBusshiInputWin other;
    Place(other, World::kXinye);
    EXPECT_EQ(Text(other.labels[3]), "0");
    const int frames = popup_.frames;
    EXPECT_EQ(other.OnGoldButton(), 0);
    EXPECT_EQ(popup_.frames, frames) << "no input opens without an entry";
}

}  // namespace
}  // namespace zorel::test
