// The corps information list: its three collectors (the corps' cities, officers and armies in
// use) and its pane buttons following them.
#include <gtest/gtest.h>

#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "app/record_lists.h"
#include "lists/info_list.h"
#include "lists/info_gundan_list.h"
#include "lists/info_gundan_pane.h"
#include "ui/toolkit/window.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// One force with two corps: cities 0 and 1 with officers 10 and 11 under corps 0, city 2 with
// officer 12 under corps 1. As both corps share the force, a collector that filtered by force
// would take too much.
class InfoGundanListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        world.AddForce(0);
        for (const int corps : {0, 1}) world.AddCorps(corps, 0);
        world.AddCity(0, 0);
        world.AddCity(1, 0);
        world.AddCity(2, 1);
        for (const int id : {10, 11}) (void)world.AddServing(id, 0, 0);
        (void)world.AddServing(12, 1, 2);
        world.MakeRuler(0, 10);
        CGame& game = world.Game();
        game.officerList.Clear();
        // Officers and cities are listed in falling id order, so results sorted by id would not
        // match.
        for (const int id : {12, 11, 10}) (void)game.officerList.Add(static_cast<std::uint16_t>(id));
        game.cityList.Clear();
        for (const int id : {2, 1, 0}) (void)game.cityList.Add(static_cast<std::uint16_t>(id));
    }
    TestWorld world;
};

template <class T>
std::vector<int> InfoGundanIds(const std::vector<T*>& records) {
    std::vector<int> ids;
    for (const T* r : records) ids.push_back(static_cast<int>(r->id));
    return ids;
}

TEST_F(InfoGundanListTest, TheCollectorsKeepTheirSourcesOrderAndOnlyArmiesInUse) {
    (void)world.AddArmy(4, 11);
    (void)world.AddArmy(5, 10);
    // Officer 10 belongs to corps 0, so only this state keeps army 5 out of the corps' armies.
    world.Game().gunzeis[5].stateCode = 2;
    std::vector<CCity*> cities;
    CollectGundanCities(0, &cities);
    EXPECT_EQ(InfoGundanIds(cities), (std::vector<int>{1, 0}));
    std::vector<CBushou*> officers;
    CollectGundanBushou(0, &officers);
    EXPECT_EQ(InfoGundanIds(officers), (std::vector<int>{11, 10}));
    std::vector<CGunzei*> armies;
    CollectGundanGunzei(0, &armies);
    EXPECT_EQ(InfoGundanIds(armies), (std::vector<int>{4})) << "an army not in use does not count";
    // The vector still holds army 4, so an empty result shows that it was cleared.
    CollectGundanGunzei(1, &armies);
    EXPECT_TRUE(armies.empty());
    // Neither number is a corps of this world. The cities found for corps 0 must be gone after the
    // first call.
    for (const int corps : {-1, 120}) {
        CollectGundanCities(corps, &cities);
        EXPECT_TRUE(cities.empty()) << corps;
    }
    CGame& game = world.Game();
    for (const int corps : {0, 1}) {
        CInfoIchiranGundanList list;
        list.Open();
        list.Setup({&game.gundans[0], &game.gundans[1]});
        list.SetCheckedRows({&game.gundans[static_cast<std::size_t>(corps)]});
        EXPECT_EQ(list.GetCheckedGundanId(), corps);
        EXPECT_TRUE(list.paneButtons[0].IsEnabled());
        EXPECT_TRUE(list.paneButtons[1].IsEnabled());
        // Corps 1 has a city and an officer but no army, so only its third button is disabled.
        EXPECT_EQ(list.paneButtons[2].IsEnabled(), corps == 0);
        EXPECT_EQ(list.visibleColumnIds[0], 7) << "the corps' name alone";
        list.Close();
    }
}

using GundanPaneTest = InfoGundanListTest;

TEST_F(GundanPaneTest, ARulerLedCorpsShowsNoRetainersButKeepsTheirSkillMarks) {
    CGame& game = world.Game();
    (void)world.AddServing(13, 0, 0);
    CGundan& corps = game.gundans[0];
    // The three slots cover a retainer with a key-retainer skill, one without, and a vacant slot;
    // only the first may show a mark.
    corps.juushinId = {11, 13, 0xFFFF};
    world.Officer(11).juushinSkillId = 4;
    world.Officer(13).juushinSkillId = 20;  // no key-retainer skill
    CCmnWindow list;
    list.SetVisible(true);
    struct Case {
        int leaderPost;
        bool rulerLed;
    };
    // Officer 10 leads in both cases and only his post changes: post 0 makes the corps ruler-led,
    // post 3 does not.
    const Case cases[] = {{0, true}, {3, false}};
    for (const Case& c : cases) {
        corps.leaderId = 10;
        world.Officer(10).post = static_cast<std::uint8_t>(c.leaderPost);
        EXPECT_EQ(IsGundanRulerLed(&corps), c.rulerLed);
        SInfoGundanPane pane;
        pane.Paint(list, &corps, 0);
        for (const bool plate : pane.shownRetainerPlates) EXPECT_EQ(plate, !c.rulerLed) << c.leaderPost;
        // The six further labels belong to the retainers, and they go together with the plates.
        EXPECT_EQ(pane.labels.used, c.rulerLed ? 2u : 8u) << "the name line, and the retainers' labels";
        EXPECT_EQ(pane.rows.used, 4u + 11u);
        // The marks are checked in both cases, since they follow the skills even when the plates
        // are hidden.
        EXPECT_TRUE(pane.retainerMarks[0].visible != 0);
        EXPECT_FALSE(pane.retainerMarks[1].visible != 0);
        EXPECT_FALSE(pane.retainerMarks[2].visible != 0);
    }
}

// The browse double is a plain function that cannot capture a test's locals, so the rows it
// receives are kept in a static.
std::vector<int>& InfoGundanMenuRows() {
    static std::vector<int> rows;
    return rows;
}
void InfoGundanNoteMenuRows(const SInfoBrowseRequest& request) { InfoGundanMenuRows() = request.rows; }

// The list menu's corps entry puts the player's corps first, then the others by force and by id.
TEST(InfoGundanMenuTest, ThePlayersCorpsComeFirstThenByForceAndId) {
    TestWorld world;
    for (const int force : {0, 1, 2}) world.AddForce(force);
    // Indexed by corps: force 0 has corps 0 and 4, force 1 has 2 and 3, and force 2 has 1. Neither
    // the id order nor the force order alone gives the expected rows.
    const int forceOf[5] = {0, 2, 1, 1, 0};
    for (int corps = 0; corps < 5; ++corps) {
        world.AddCorps(corps, forceOf[corps]);
        world.AddCity(corps, corps);
        (void)world.AddServing(10 + corps, corps, corps);
        world.Game().gundans[static_cast<std::size_t>(corps)].leaderId = static_cast<std::uint16_t>(10 + corps);
    }
    world.MakeRuler(1, 13);
    world.SetPlayer(13);
    const InfoBrowseDouble saved = GetInfoBrowseDouble();
    InstallInfoBrowseDouble(&InfoGundanNoteMenuRows);
    // The static outlives a test, so old rows are dropped; otherwise they could pass for the
    // result of a menu that never browsed.
    InfoGundanMenuRows().clear();
    ShowGundanList(0);
    InstallInfoBrowseDouble(saved);
    // The player is officer 13 of corps 3, in force 1. That force's corps 2 and 3 lead by id, so
    // his own corps is not put before 2; then come 0 and 4 of force 0, and 1 of force 2.
    EXPECT_EQ(InfoGundanMenuRows(), (std::vector<int>{2, 3, 0, 4, 1}));
}

}  // namespace
}  // namespace zorel::test
