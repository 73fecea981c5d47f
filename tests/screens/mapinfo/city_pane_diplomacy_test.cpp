// The city plate's panes of diplomacy: which cities they show on, the places of their values and
// markers by the number of digits, the diplomacy view's marks, the demand's two lines and the
// captives' list.
#include "screens/mapinfo/city_pane_diplomacy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game.h"
#include "tests/screens/mapinfo/city_pane_fixture.h"

namespace zorel::test {
namespace {

// kXinye is the capital of kShu, the player's force is kWei.
constexpr int kDiploCapital = World::kXinye;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PlatePaneDiplomacy : public PlatePaneTest {};

TEST_F(PlatePaneDiplomacy, EveryPaneHidesItselfOffACapitalOfAnotherForce) {
    struct Case {
        const char* name;
        int city;
        bool shown;
    };
    const Case cases[] = {
        {"the capital of kShu", kDiploCapital, true},
        {"a city of kWei that is not its capital", World::kChenliu, false},
        {"a city of no force", World::kLuoyang, false},
        {"no city", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panes are made anew for each city, so one that was shown before cannot pass as shown
        // now. They are held by pointer because their parts keep the pane's address as parent,
        // which must not move when the vector grows.
        std::vector<std::unique_ptr<CCityPaneBase>> panes;
        panes.push_back(std::make_unique<CInfoCityShinzenWin>());
        panes.push_back(std::make_unique<CInfoCityYouseiWin>());
        panes.push_back(std::make_unique<CInfoCityYoukyuuWin>());
        panes.push_back(std::make_unique<CInfoCityYoukyuuHoryoWin>());
        panes.push_back(std::make_unique<CInfoCityDoumeiWin>());
        panes.push_back(std::make_unique<CInfoCityTeisenWin>());
        panes.push_back(std::make_unique<CInfoCityHakiWin>());
        panes.push_back(std::make_unique<CInfoCityKankokuWin>());
        panes.push_back(std::make_unique<CInfoCityGaikouInfoWin>());
        for (std::size_t n = 0; n < panes.size(); ++n) {
            Place(*panes[n], c.city);
            EXPECT_EQ(panes[n]->IsVisible(), c.shown) << "pane " << n;
            // The parts are checked on hidden panes too: parent and layer have to be right whether
            // or not the city shows the pane.
            for (CCmnControl* part : panes[n]->Parts()) {
                EXPECT_EQ(part->parent, panes[n].get()) << "pane " << n;
                EXPECT_EQ(part->layer, kCityPaneLayer) << "pane " << n;
            }
        }
    }
}

TEST_F(PlatePaneDiplomacy, TheDiplomacyViewMovesItsLabelsByTheDigitsOfTheIntimacy) {
    // Each character fewer than four takes 10 units off the labels after the intimacy.
    struct Case {
        int intimacy;
        int offset;
    };
    // The minus sign counts as a character: -9 has two and gives -20 like 50, -100 has four and
    // gives 0, and a single 0 gives -30.
    const Case cases[] = {{-100, 0}, {-99, -10}, {-10, -10}, {-9, -20}, {-5, -20}, {0, -30},
                          {5, -30},  {9, -30},   {10, -20},  {50, -20}, {99, -20}, {100, -10}};
    // A goodwill of two digits keeps its own step out of the way, so the pane's offset below is
    // that of the intimacy alone.
    world.SetFavourStock(World::kWei, World::kShu, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intimacy);
        EXPECT_EQ(GetIntimacyLabelOffset(c.intimacy), c.offset);
        // The intimacy is set between kLiu and kCao, the goodwill above between kWei and kShu; the
        // pane shows both in one row.
        world.SetIntimacyMark(World::kLiu, World::kCao, c.intimacy);
        CInfoCityGaikouInfoWin pane;
        Place(pane, kDiploCapital, 0, 12);
        ASSERT_TRUE(pane.IsVisible());
        const std::string text = Text(pane.labels[0]);
        EXPECT_EQ(text, std::to_string(c.intimacy));
        EXPECT_EQ(c.offset, (static_cast<int>(text.size()) - 4) * 10) << "one character, 10 units";
        EXPECT_EQ(pane.labels[0].x, 56);
        // For an intimacy of 50 the offset is -20, so the labels stand at 80 and 104. The first
        // label stays at 56, since nothing before it changes width.
        EXPECT_EQ(pane.labels[1].x, c.offset + 100);
        EXPECT_EQ(Text(pane.labels[1]), System(1797));
        EXPECT_EQ(pane.labels[2].x, c.offset + 124);
        EXPECT_EQ(Text(pane.labels[2]), "10");
        EXPECT_EQ(pane.offset, c.offset) << "two-digit goodwill: no further step";
    }
}

TEST_F(PlatePaneDiplomacy, TheDiplomacyViewsMarkersFollowTheAgreementsAndTheCoalition) {
    CGame& game = world.Game();
    struct Case {
        const char* name;
        int alliance, truce, goodwill;
        // 0xFF stands for no force in either role.
        int leader, target;
        bool member;
        // -1: hidden
        int firstText, firstKind, firstX;
        int secondText, secondKind, secondX;
    };
    // Intimacy 0 (one character): the offset starts at -30.
    const Case cases[] = {
        {"both agreements: the alliance first", 3, 2, 10, 0xFF, 0xFF, false, 977, 1, 118, -1, 0, 0},
        {"a truce alone", 0, 2, 10, 0xFF, 0xFF, false, 1192, 4, 118, -1, 0, 0},
        {"nothing, goodwill 9 steps 10 back", 0, 0, 9, 0xFF, 0xFF, false, -1, 0, 0, -1, 0, 0},
        {"the coalition's leader after the alliance", 3, 0, 10, World::kShu, 0xFF, false, 977, 1, 118, 1798, 1, 166},
        {"a member without an agreement", 0, 0, 10, 0xFF, 0xFF, true, -1, 0, 0, 1072, 1, 118},
        {"the coalition's target", 0, 0, 9, 0xFF, World::kShu, false, -1, 0, 0, 1053, 5, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes all the agreement, goodwill and coalition values, so nothing from the
        // case before is left to show a marker.
        world.SetAgreement(World::kWei, World::kShu, c.alliance, c.truce);
        world.SetFavourStock(World::kWei, World::kShu, c.goodwill);
        game.state.coalitionLeaderForce = static_cast<std::uint8_t>(c.leader);
        game.state.coalitionTargetForce = static_cast<std::uint8_t>(c.target);
        world.Force(World::kShu).miscCodeC = c.member ? 1 : 0;
        CInfoCityGaikouInfoWin pane;
        Place(pane, kDiploCapital, 0, 12);
        // Both flags report what is agreed, not what is drawn: in the first case the truce is
        // still reported although the alliance takes the marker's place.
        EXPECT_EQ(pane.HasDiploValue1(), c.alliance != 0);
        EXPECT_EQ(pane.HasDiploValue2(), c.truce != 0);
        // Intimacy 0 gives -30, and a goodwill of one digit takes off another 10. The first
        // visible marker stands at 148 plus this offset, so at 118 or 108.
        EXPECT_EQ(pane.offset, c.goodwill < 10 ? -40 : -30);
        EXPECT_EQ(pane.firstMarker.IsVisible(), c.firstText >= 0);
        if (c.firstText >= 0) {
            EXPECT_EQ(std::string(pane.firstMarker.GetText()), System(c.firstText));
            EXPECT_EQ(pane.firstMarker.marker, c.firstKind);
            EXPECT_EQ(pane.firstMarker.x, c.firstX);
        }
        // The coalition marker stands 48 units after an agreement's marker, at 166. With no
        // agreement it moves up into the first place, as in the member's case at 118.
        EXPECT_EQ(pane.secondMarker.IsVisible(), c.secondText >= 0);
        if (c.secondText >= 0) {
            EXPECT_EQ(std::string(pane.secondMarker.GetText()), System(c.secondText));
            EXPECT_EQ(pane.secondMarker.marker, c.secondKind);
            EXPECT_EQ(pane.secondMarker.x, c.secondX);
        }
    }
}

TEST_F(PlatePaneDiplomacy, WithoutAForceOfHisOwnThePlayerSeesNoIntimacy) {
    // Here the player has no force, so there is neither an intimacy nor a goodwill to read. The
    // pane still shows, with a fixed text in place of the number.
    world.SetPlayer(World::kWander);
    CInfoCityGaikouInfoWin pane;
    Place(pane, kDiploCapital, 0, 12);
    ASSERT_TRUE(pane.IsVisible());
    EXPECT_EQ(Text(pane.labels[0]), System(648));
    // 100 less the offset of 20, the same sum as with a number in the first label.
    EXPECT_EQ(pane.labels[1].x, 80);
    EXPECT_EQ(pane.offset, -20) << "no force: no goodwill step";
    EXPECT_FALSE(pane.firstMarker.IsVisible());
}

TEST_F(PlatePaneDiplomacy, TheAgreementPanesPlaceTheirSecondValueByTheDigitsBefore) {
    struct Case {
        int goodwill;
        int alliance;  // kWei's first value toward kShu, the breaking pane's D1
        int valueX, markerX;      // alliance and truce
        int breakValueX, breakMarkerX;
    };
    // One digit less moves each place 10 units to the left: 170 to 160 and 118 to 108, and 162 to
    // 152 in the breaking pane. Goodwill and alliance lose their digit together, as the breaking
    // pane shows no goodwill and places by the alliance value.
    const Case cases[] = {{9, 9, 160, 108, 152, 100}, {10, 10, 170, 118, 162, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goodwill);
        world.SetFavourStock(World::kWei, World::kShu, c.goodwill);
        world.SetAgreement(World::kWei, World::kShu, c.alliance, 4);
        CInfoCityDoumeiWin alliance;
        CInfoCityTeisenWin truce;
        Place(alliance, kDiploCapital, 0, 12);
        Place(truce, kDiploCapital, 0, 12);
        EXPECT_EQ(alliance.GetGoodwill(), c.goodwill);
        EXPECT_EQ(Text(alliance.labels[1]), std::to_string(c.goodwill));
        EXPECT_EQ(Text(alliance.labels[2]), std::to_string(c.alliance)) << "kShu's alliance toward kWei";
        EXPECT_EQ(Text(truce.labels[2]), "4");
        // The truce pane derives from the alliance pane, so one loop checks the places for both.
        // The casts give the list a single pointer type.
        for (const CInfoCityDoumeiWin* pane : {static_cast<const CInfoCityDoumeiWin*>(&alliance),
                                               static_cast<const CInfoCityDoumeiWin*>(&truce)}) {
            EXPECT_EQ(pane->labels[2].x, c.valueX);
            EXPECT_EQ(pane->marker.x, c.markerX);
            EXPECT_TRUE(pane->marker.IsVisible());
        }
        EXPECT_EQ(std::string(alliance.marker.GetText()), System(977));
        EXPECT_EQ(alliance.marker.marker, 1);
        EXPECT_EQ(std::string(truce.marker.GetText()), System(1192));
        EXPECT_EQ(truce.marker.marker, 4);

        // This pane starts directly with the alliance value, so its labels are numbered one lower
        // than those of the two panes above.
        CInfoCityHakiWin breaking;
        Place(breaking, kDiploCapital, 0, 12);
        EXPECT_EQ(breaking.GetDiploValue1(), c.alliance);
        EXPECT_EQ(Text(breaking.labels[0]), std::to_string(c.alliance));
        EXPECT_EQ(Text(breaking.labels[1]), "4");
        EXPECT_EQ(breaking.labels[1].x, c.breakValueX);
        EXPECT_EQ(breaking.secondMarker.x, c.breakMarkerX);
        EXPECT_EQ(std::string(breaking.firstMarker.GetText()), System(977));
    }
}

TEST_F(PlatePaneDiplomacy, TheDemandShowsTheLineOfItsMode) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CInfoCityYoukyuuWin pane;
        // The mode is set before the pane is placed, because the placing decides which line is
        // visible.
        pane.demandMode = mode;
        Place(pane, kDiploCapital, 0, -8);
        ASSERT_TRUE(pane.IsVisible());
        EXPECT_EQ(pane.labels[2].IsVisible(), mode == 0);
        EXPECT_EQ(pane.labels[3].IsVisible(), mode == 0);
        EXPECT_EQ(pane.labels[4].IsVisible(), mode == 1);
        EXPECT_EQ(pane.labels[5].IsVisible(), mode == 1);
        // Both texts are read in both modes: the mode only hides a line, and the hidden one has
        // its words set all the same.
        EXPECT_EQ(Text(pane.labels[2]), System(504));
        EXPECT_EQ(Text(pane.labels[4]), System(564));
        EXPECT_EQ(pane.labels[2].label.effectColourSlot, 3);
    }
}

TEST_F(PlatePaneDiplomacy, TheCaptivesPaneCountsThemAndListsThemOnItsButton) {
    CInfoCityYoukyuuHoryoWin pane;
    Place(pane, kDiploCapital, 0, -10);
    // The count is made in Update, so it is asked for explicitly before the label is read.
    pane.Update();
    EXPECT_EQ(Text(pane.labels[3]), "0");
    EXPECT_FALSE(pane.listButton.IsVisible());
    // The button is hidden, but its handler is called directly: without captives it must not open
    // an empty list.
    pane.OnListButton();
    EXPECT_TRUE(InfoBrowses().empty());

    // Two officers of kWei's corps stand in kShu's capital.
    for (int id : {World::kXun, World::kDian}) world.Officer(id).presentCityId = static_cast<std::uint8_t>(kDiploCapital);
    // Moving the officers changes only their records; label and button follow at the next update.
    pane.Update();
    EXPECT_EQ(Text(pane.labels[3]), "2");
    EXPECT_TRUE(pane.listButton.IsVisible());
    pane.OnListButton();
    // The size is asserted, not just expected, because the lines below read the first entry.
    ASSERT_EQ(InfoBrowses().size(), 1u);
    EXPECT_EQ(InfoBrowses()[0].rows.size(), 2u);
    EXPECT_TRUE(InfoBrowses()[0].args.topLevel) << "no filter of its own: the list hides the layers";
}

}  // namespace
}  // namespace zorel::test
