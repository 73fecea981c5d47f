// The place menus of the player's officer: their entries in order, which entries a menu shows
// (and where), the marks, the hovered refusal, the run of a chosen entry (the sortie from the
// gate for the focused city), the mission slots while a menu is open, and the layers after every
// scripted run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "march/target_func.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/place_menus.h"
#include "screens/commands/player_dispatch.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

class PlaceMenuTest : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        sorties.clear();
        previousRunner_ = SetPlayerSortieRunner(&RecordSortie);
        counters_ = Counters();
    }
    void TearDown() override {
        EXPECT_EQ(Counters(), counters_) << "the layers are back where they started";
        (void)SetPlayerSortieRunner(previousRunner_);
        MapScreenHarness::TearDown();
    }
    TestWorld& World() { return map_.world; }
    static void Focus(int city) {
        Screen().m_FocusTarget = city >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(city)) : nullptr;
    }
    void Player(int officer, int post, int state, int home, int present) {
        World().SetPlayer(officer);
        CBushou& b = World().Officer(officer);
        b.post = static_cast<std::uint8_t>(post);
        b.state = static_cast<std::uint8_t>(state);
        b.cityId = static_cast<std::uint8_t>(home);
        b.presentCityId = static_cast<std::uint8_t>(present);
    }
    static std::array<int, 2> Counters() { return {Layers().DisableCounter(7), Layers().DisableCounter(8)}; }
    template <class Menu>
    static std::vector<int> Shown(const Menu& menu) {
        std::vector<int> ids;
        for (const CSubCmdButton& b : menu.entries)
            if (b.visible != 0) ids.push_back(b.id);
        return ids;
    }
    // The centre of an entry of an open menu.
    static std::pair<int, int> Centre(const CCmnControl& entry) {
        const SViewPoint at = GetAbsolutePosition(entry);
        return {at.x + entry.width / 2, at.y + entry.height / 2};
    }

    struct Sortie {
        int officer;
        int city;
    };
    static bool RecordSortie(int officer, int city) {
        sorties.push_back({officer, city});
        return true;
    }
    static inline std::vector<Sortie> sorties;

private:
    PlayerSortieRunner previousRunner_ = nullptr;
    std::array<int, 2> counters_{};
};

TEST_F(PlaceMenuTest, TheEntriesOfTheThreeMenusInOrder) {
    const std::vector<std::pair<int, int>> office = {{235, 100}, {236, 101}, {237, 102},
                                                     {238, 103}, {239, 105}, {240, 106}};
    const std::vector<std::pair<int, int>> gate = {{241, 116}, {242, 107}, {243, 70}, {244, 108}};
    const std::vector<std::pair<int, int>> streets = {{245, 72},  {246, 68},  {247, 111}, {248, 109},
                                                      {249, 110}, {250, 114}, {251, 104}};
    auto pairs = [](const auto& table) {
        std::vector<std::pair<int, int>> out;
        for (const SPlaceMenuEntry& e : table) out.emplace_back(e.id, e.imageKind);
        return out;
    };
    EXPECT_EQ(pairs(GetSeichouMenuEntries()), office);
    EXPECT_EQ(pairs(GetJoumonMenuEntries()), gate);
    EXPECT_EQ(pairs(GetShigaiMenuEntries()), streets);
}

TEST_F(PlaceMenuTest, OnlyTheShownEntriesStandInTheColumnTheFirstFocused) {
    // The ruler at home: the gate shows the move and the sortie, not the way home or leaving.
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    CBtnSubCmdJoumon gate;
    gate.SetIdAndRect(-1, SViewRect{300, 100, 0, 0});
    gate.Open();
    EXPECT_EQ(gate.shownCount, 2);
    EXPECT_EQ(Shown(gate), (std::vector<int>{242, 243}));
    EXPECT_EQ(gate.entries[1].y, 2);
    EXPECT_EQ(gate.entries[2].y, 34);
    EXPECT_EQ(gate.entries[1].x, 21);
    EXPECT_EQ(gate.GetFocusedButton(), &gate.entries[1]);
    for (const CSubCmdButton& b : gate.entries) {
        EXPECT_EQ(b.parent, &gate);
        EXPECT_EQ(b.layer, kSubMenuLayer);
    }
    gate.Close();
    for (const CSubCmdButton& b : gate.entries) EXPECT_EQ(b.parent, nullptr) << "taken off with the menu";

    // Standing in a city of his force away from home, a plain officer also gets the way home and
    // leaving; at home he does not get the way home.
    Player(W::kXun, 13, 3, W::kXuchang, W::kChenliu);
    Focus(W::kChenliu);
    CBtnSubCmdJoumon away;
    away.Open();
    EXPECT_EQ(Shown(away), (std::vector<int>{241, 242, 244}));
    away.Close();
    Player(W::kXun, 13, 3, W::kChenliu, W::kChenliu);
    CBtnSubCmdJoumon home;
    home.Open();
    EXPECT_EQ(Shown(home), (std::vector<int>{242, 244}));
    home.Close();
}

TEST_F(PlaceMenuTest, WithoutAPlayerOfficerAMenuOpensEmptyWithNothingFocused) {
    World().SetPlayer(-1);
    Focus(W::kXuchang);
    CBtnSubCmdShigai streets;
    streets.Open();
    EXPECT_EQ(streets.shownCount, 0);
    EXPECT_TRUE(Shown(streets).empty());
    EXPECT_EQ(streets.GetFocusedButton(), nullptr);
    streets.Close();
    EXPECT_FALSE(HasShownSeichouCommand());
    EXPECT_FALSE(HasShownJoumonCommand());
    EXPECT_FALSE(HasShownShigaiCommand());
}

TEST_F(PlaceMenuTest, TheStreetsMarkTheSearchOfTheLettersCityAndThePatrol) {
    Player(W::kXun, 13, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    World().GiveLetter(0, 20, {W::kXun}).targetWord[0] = static_cast<std::int16_t>(W::kXuchang);
    World().Officer(W::kXun).SetMissionValue(0, -1);
    CBtnSubCmdShigai streets;
    streets.Open();
    for (const CSubCmdButton& b : streets.entries) EXPECT_EQ(b.mark, b.id == 245 ? 0 : -1) << b.id;
    streets.Close();
    EXPECT_TRUE(HasMarkedShigaiCommand());
    EXPECT_FALSE(HasMarkedJoumonCommand());
    // The letter names another city: no mark.
    Focus(W::kChenliu);
    World().Officer(W::kXun).presentCityId = static_cast<std::uint8_t>(W::kChenliu);
    EXPECT_FALSE(IsPlayerCommandMarked(245));
    EXPECT_FALSE(HasMarkedShigaiCommand());
}

TEST_F(PlaceMenuTest, OnlyTheOfficeWindowEntryShownMeansTheWindowOpensAtOnce) {
    // The ruler at home sees only the office window of the office menu.
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    EXPECT_TRUE(IsOnlySeichouWindowShown());
    EXPECT_TRUE(HasShownSeichouCommand());
    // A free officer in an unowned city sees the rising (239), not the office.
    Player(W::kWander, 13, 2, W::kLuoyang, W::kLuoyang);
    Focus(W::kLuoyang);
    EXPECT_FALSE(IsOnlySeichouWindowShown());
    EXPECT_TRUE(HasShownSeichouCommand());
}

TEST_F(PlaceMenuTest, AHoveredEntryWithAReasonPutsItInTheHintLine) {
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    CBtnSubCmdSeichou office;
    office.SetIdAndRect(-1, SViewRect{300, 100, 0, 0});
    office.Open();
    std::snprintf(office.reasons[0].data(), office.reasons[0].size(), "%s", "not today");
    office.reasons[1][0] = '\0';
    CFrame& frame = GetActiveFrame();
    struct Case {
        CCmnControl* hovered;
        const char* hint;
    };
    CCmnButton other;
    other.id = 500;
    for (const Case& c : {Case{&office.entries[0], "not today"}, Case{&office.entries[1], nullptr},
                          Case{&other, nullptr}, Case{nullptr, nullptr}}) {
        frame.narration.Clear();
        Layers().hovered = c.hovered;
        office.ShowHoverText();
        if (c.hint == nullptr) {
            EXPECT_EQ(frame.narration.Text(), nullptr);
            EXPECT_FALSE(frame.narration.IsRequested());
        } else {
            ASSERT_NE(frame.narration.Text(), nullptr);
            EXPECT_STREQ(frame.narration.Text(), c.hint);
            EXPECT_TRUE(frame.narration.IsRequested());
        }
    }
    Layers().hovered = nullptr;
    office.Close();
}

TEST_F(PlaceMenuTest, ChoosingTheSortieAtTheGateRunsItForThePlayerAndTheFocusedCity) {
    // The ruler stands in Chenliu; his cities have the soldiers and food to march.
    for (int city = 0; city < Map::kCityCount; ++city) {
        World().City(city).heiJinkou = 5000;
        World().City(city).hyourou = 5000;
    }
    Player(W::kCao, 0, 3, W::kXuchang, W::kChenliu);
    Focus(W::kChenliu);
    CBtnSubCmdJoumon gate;
    gate.SetIdAndRect(-1, SViewRect{300, 100, 0, 0});
    gate.Open();
    ASSERT_TRUE(gate.entries[2].visible != 0);
    ASSERT_TRUE(gate.entries[2].IsEnabled());
    const auto [x, y] = Centre(gate.entries[2]);
    ASSERT_GT(gate.entries[2].width, 0);
    gate.Close();
    Script(LeftClick(x, y));
    EXPECT_TRUE(RunSubCommandMenu(gate, nullptr, 300, 100, true)) << "the sortie ran: the menu ends";
    ASSERT_EQ(sorties.size(), 1u);
    EXPECT_EQ(sorties[0].officer, W::kCao);
    EXPECT_EQ(sorties[0].city, W::kChenliu);
}

TEST_F(PlaceMenuTest, AMissionSlotKeepsTheMenuWhileACityIsFocused) {
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    CCmnButton slot;
    slot.id = cmdid::kMissionSlotFirst + 1;
    slot.x = 900;
    slot.y = 500;
    slot.width = 40;
    slot.height = 40;
    slot.layer = 3;
    Layers().AddView(&slot);
    Focus(W::kXuchang);
    {
        CBtnSubCmdShigai streets;
        Script(Then(LeftClick(910, 510), RightClick()));
        EXPECT_FALSE(RunSubCommandMenu(streets, nullptr, 300, 100, true)) << "kept, then cancelled";
        EXPECT_TRUE(ScriptDone());
    }
    // With no city focused the menu ends at its first pass.
    Focus(-1);
    {
        CBtnSubCmdShigai streets;
        Script(LeftClick(910, 510));
        EXPECT_TRUE(RunSubCommandMenu(streets, nullptr, 300, 100, true));
        EXPECT_FALSE(ScriptDone()) << "it did not wait for the click";
    }
    Layers().RemoveView(&slot);
}

// An office menu whose first check writes a reason that fills the whole buffer and ends in a
// double-byte character across its last byte.
class LongReasonOffice : public CBtnSubCmdSeichou {
protected:
    bool CheckEntry(int id, char* reason) const override {
        if (id != cmdid::kOfficeEnter) return CBtnSubCmdSeichou::CheckEntry(id, reason);
        std::memset(reason, 'a', kSubMenuReasonBytes);
        reason[kSubMenuReasonBytes - 2] = static_cast<char>(0xA4);
        reason[kSubMenuReasonBytes - 1] = static_cast<char>(0x40);
        return false;
    }
};

TEST_F(PlaceMenuTest, AFullReasonIsCutBeforeTheCharacterThatDoesNotFit) {
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    LongReasonOffice office;
    office.Open();
    EXPECT_EQ(std::string(office.reasons[0].data()), std::string(kSubMenuReasonBytes - 2, 'a'));
    EXPECT_FALSE(office.entries[0].IsEnabled());
    office.Close();
}

}  // namespace
}  // namespace zorel::test
