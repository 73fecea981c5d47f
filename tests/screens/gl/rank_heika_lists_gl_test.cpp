// The rank list and the troop-type list as a player reaches them, on SDL's offscreen driver: the
// tour's scripted player starts a plain new game; on the map the system button opens the
// information menu, whose rank entry shows the land's ranks; a right click closes the list, the
// menu comes back, and its master-list entry leads through the second menu to the troop types;
// the siege weapons follow them, each with its durability under 耐久; the city entry offers the
// map's choice first, whose button goes to the city list, whose switch button goes back to the
// map, where a right click leaves.
// Each list is read back from the presented frame against its reference (ZOREL_WRITE_GOLDEN=1
// writes them anew), and its rows are those the same openers give without a window, in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/record_lists.h"
#include "battle/war_heiki.h"
#include "lists/city_list.h"
#include "lists/heika_lists.h"
#include "lists/info_list.h"
#include "lists/list_window.h"
#include "lists/rank_list.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/info_menu.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::rank_heika_lists_scene {
namespace {

constexpr int kRhFrameLimit = 20000;
constexpr int kRhSettleFrames = 40;
constexpr int kRhWaitFrames = 400;
constexpr int kRhGridColumns = 32;
constexpr int kRhGridRows = 18;
constexpr int kRhGridTolerance = 8;
constexpr int kRhInfoMenuButton = 268;
constexpr int kRhRankEntry = 1;
constexpr int kRhMasterEntry = 15;
constexpr int kRhTroopTypeEntry = 0;
constexpr int kRhSiegeWeaponEntry = 1;
// The siege weapons' durability column, and the width of a figure at the list's size 20.
constexpr int kRhDurabilityColumn = 19;
constexpr int kRhFigureWidth = 10;
constexpr int kRhCityEntry = 3;

struct RhShot {
    std::string name;
    std::vector<int> rows;      // the record ids in the order shown
    std::vector<int> expected;  // those the opener lists over the same game, without a window
    int off = -1;
    std::string seen;
    std::string picture;
    // The durability cells whose ink is narrower than the weapon's durability (a "0" where "1200"
    // stands).
    std::string narrowCells;
};

struct RhScene {
    bool onMap = false;
    bool done = false;
    bool backOnMap = false;
    int mapChoices = 0;  // the times the map's city choice stood open with its button to the list
    int frames = 0;
    std::vector<RhShot> shots;
    std::string failure;
};
RhScene g_rh;

void RhFail(const std::string& why) {
    if (g_rh.failure.empty()) g_rh.failure = why;
    g_rh.done = true;
    RequestQuit();
}

template <class List>
List* RhFind() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
        if (auto* list = dynamic_cast<List*>(control); list != nullptr && list->IsVisible()) return list;
    return nullptr;
}

void RhWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_rh.done) return true;
        if (condition()) {
            g_rh.frames = 0;
            return true;
        }
        if (++g_rh.frames > kRhWaitFrames) {
            g_rh.frames = 0;
            std::string layer;
            for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
                layer += std::string(" ") + typeid(*control).name() + (control->IsVisible() ? "+" : "-");
            if (g_SelectCityWin != nullptr)
                layer += std::string("; a city choice with its list button ") +
                         (g_SelectCityWin->listButtons.buttons[0].IsVisible() ? "shown" : "hidden");
            RhFail("waited in vain for " + what + "; the list layer holds" + layer);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kRhSettleFrames);
}

void RhThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_rh.done) next();
        return true;
    });
}

bool RhShown(int id) {
    const CCmnControl* control = tour::FindShownControl(id);
    return control != nullptr && control->IsEnabled();
}

void RhClickControl(int id) {
    const CCmnControl* control = tour::FindShownControl(id);
    if (control == nullptr) {
        RhFail("no control " + std::to_string(id) + " on the screen");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(*control);
}

template <class Record, class Traits>
std::vector<int> RhIds(bool (*build)(std::vector<Record*>&)) {
    std::vector<Record*> records;
    (void)build(records);
    std::vector<int> ids;
    for (const Record* record : records) ids.push_back(Traits::RecordId(record));
    return ids;
}

std::vector<int> RhSorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<int> RhCityIds() { return RhSorted(RhIds<CCity, SCityListTraits>(ListCities)); }
std::vector<int> RhRankIds() { return RhSorted(RhIds<CRank, SRankListTraits>(ListActiveRanks)); }
std::vector<int> RhKindIds() {
    return RhSorted(RhIds<CHeika, THeikaListTraits<ETroopListKind::TroopTypes>>(ListTroopKinds));
}
std::vector<int> RhWeaponIds() {
    return RhSorted(RhIds<CHeika, THeikaListTraits<ETroopListKind::SiegeWeapons>>(ListSiegeKinds));
}

// The span of the columns of the cell that hold ink: pixels unlike the line's ground, read at the
// cell's left edge in their own row.
int RhInkSpan(const mapgl::MapFrame& frame, const SViewRect& cell) {
    const probes::SPictureProbe probe = frame.Probe();
    int left = cell.x + cell.width;
    int right = cell.x - 1;
    for (int y = cell.y; y < cell.y + cell.height; ++y) {
        const std::uint32_t ground = probe.At(cell.x + 1, y);
        for (int x = cell.x + 2; x < cell.x + cell.width; ++x) {
            if (probes::SPictureProbe::Distance(probe.At(x, y), ground) <= 48) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return right < left ? 0 : right - left + 1;
}

// The siege weapons' durability cells, as drawn: each as wide as the figures of the durability
// the battle gives the weapon.
template <class List>
std::string RhNarrowDurabilityCells(const List& list, const mapgl::MapFrame& frame) {
    int index = -1;
    for (std::size_t i = 0; i < list.visibleColumnIds.size(); ++i)
        if (list.visibleColumnIds[i] == kRhDurabilityColumn) index = static_cast<int>(i);
    if (index < 0) return "no durability column";
    std::string narrow;
    for (const auto& line : list.lineObjects) {
        if (line.row.record == nullptr || !line.IsVisible()) continue;
        const std::string figures = std::to_string(GetHeikaDurabilityFor(-1, line.row.record->id));
        const int span = RhInkSpan(frame, line.cells[static_cast<std::size_t>(index)].GetAbsoluteRect());
        if (span < kRhFigureWidth * (static_cast<int>(figures.size()) - 1) + 4)
            narrow += std::to_string(line.row.record->id) + " (\"" + figures + "\" in " + std::to_string(span) + " px) ";
    }
    return narrow;
}

// The list window read back once shown, with its rows.
template <class List>
void RhShoot(const std::string& name, std::vector<int> (*expected)()) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, expected] {
        if (g_rh.done) return true;
        if (!mapgl::FrameRead() && ++g_rh.frames <= kRhWaitFrames) return false;
        g_rh.frames = 0;
        const List* list = RhFind<List>();
        if (list == nullptr) {
            RhFail(name + ": the list is gone");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        RhShot shot;
        shot.name = name;
        shot.expected = expected();
        for (const auto& row : list->rows) shot.rows.push_back(List::ListTraits::RecordId(row.record));
        const SViewRect r = list->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kRhGridColumns, kRhGridRows), kRhGridTolerance);
        shot.off = check.off;
        shot.seen = check.seen;
        if constexpr (std::is_same_v<List, CIchiranHeikiList>) shot.narrowCells = RhNarrowDurabilityCells(*list, frame);
        if (check.off != 0 || !shot.narrowCells.empty() || mapgl::WritingReferences())
            shot.picture = mapgl::KeepFrame(frame, name);
        g_rh.shots.push_back(shot);
        return true;
    });
}

void RhRightClick() { tour::GetScriptedPlayer().QueueClickAt(640, 40, 1); }

// The city selection window on the map, its button back to the list shown.
const CImageButton* RhMapChoiceListButton() {
    if (g_SelectCityWin == nullptr) return nullptr;
    const CImageButton& button = g_SelectCityWin->listButtons.buttons[0];
    return button.IsVisible() && button.IsEnabled() ? &button : nullptr;
}

void RhClickMapChoiceListButton() {
    const CImageButton* button = RhMapChoiceListButton();
    if (button == nullptr) {
        RhFail("the map's city choice has no button back to the list");
        return;
    }
    ++g_rh.mapChoices;
    tour::GetScriptedPlayer().QueueClick(*button);
}

void RhPhaseLeave() {
    // The map's choice left by a right click ends the city browse; the information menu comes
    // back and is closed.
    RhRightClick();
    RhWaitFor([] { return g_SelectCityWin == nullptr && RhShown(kInfoMenuFirstId); }, "the information menu after the cities");
    RhRightClick();
    RhWaitFor([] { return !RhShown(kInfoMenuFirstId); }, "the menu to close");
    tour::GetScriptedPlayer().Queue([] {
        g_rh.backOnMap = true;
        g_rh.done = true;
        RequestQuit();
        return true;
    });
}

void RhCityListToMap() {
    CIchiranCityList* list = RhFind<CIchiranCityList>();
    if (list == nullptr) {
        RhFail("the city list closed by itself");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(list->switchButtons.buttons[1]);
    RhWaitFor([] { return RhFind<CIchiranCityList>() == nullptr && RhMapChoiceListButton() != nullptr; },
              "the map's city choice from the list");
    RhThen([] {
        ++g_rh.mapChoices;
        RhPhaseLeave();
    });
}

void RhMapToCityList() {
    RhClickMapChoiceListButton();
    RhWaitFor([] { return RhFind<CIchiranCityList>() != nullptr; }, "the city list");
    RhShoot<CIchiranCityList>("city_list_choice", &RhCityIds);
    RhThen(&RhCityListToMap);
}

void RhOpenCities() {
    // The other menu closed, then the information menu's city entry: its browse offers the map first.
    RhRightClick();
    RhWaitFor([] { return !RhShown(kInfoOtherMenuFirstId) && RhShown(kInfoMenuFirstId + kRhCityEntry); },
              "the information menu again");
    RhThen([] {
        RhClickControl(kInfoMenuFirstId + kRhCityEntry);
        RhWaitFor([] { return RhMapChoiceListButton() != nullptr; }, "the map's city choice");
        RhThen(&RhMapToCityList);
    });
}

// Each step queues its clicks and waits, then the next step: a control is looked up only once
// the step before has brought it up. A list of the master-list menu: its entry opens it, it is
// read back, and a right click closes it back to the menu.
template <class List>
void RhCloseMasterList(const char* what, void (*next)()) {
    RhRightClick();
    RhWaitFor([] { return RhFind<List>() == nullptr && RhShown(kInfoOtherMenuFirstId); },
              std::string("the master-list menu after ") + what);
    RhThen(next);
}

template <class List>
void RhOpenMasterList(int entry, const char* name, std::vector<int> (*expected)(), const char* what, void (*close)()) {
    RhClickControl(kInfoOtherMenuFirstId + entry);
    RhWaitFor([] { return RhFind<List>() != nullptr; }, what);
    RhShoot<List>(name, expected);
    RhThen(close);
}

void RhCloseWeapons() { RhCloseMasterList<CIchiranHeikiList>("the siege weapons", &RhOpenCities); }

void RhOpenWeapons() {
    RhOpenMasterList<CIchiranHeikiList>(kRhSiegeWeaponEntry, "heiki_list_view", &RhWeaponIds, "the siege-weapon list",
                                        &RhCloseWeapons);
}

void RhCloseKinds() { RhCloseMasterList<CIchiranHeikaList>("the troop types", &RhOpenWeapons); }

void RhOpenKinds() {
    RhOpenMasterList<CIchiranHeikaList>(kRhTroopTypeEntry, "heika_list_view", &RhKindIds, "the troop-type list",
                                        &RhCloseKinds);
}

void RhOpenMaster() {
    RhClickControl(kInfoMenuFirstId + kRhMasterEntry);
    RhWaitFor([] { return RhShown(kInfoOtherMenuFirstId + kRhTroopTypeEntry); }, "the master-list menu");
    RhThen(&RhOpenKinds);
}

void RhCloseRanks() {
    RhRightClick();
    RhWaitFor([] { return RhFind<CIchiranRankList>() == nullptr && RhShown(kInfoMenuFirstId + kRhMasterEntry); },
              "the information menu after the rank list");
    RhThen(&RhOpenMaster);
}

void RhOpenRanks() {
    RhClickControl(kInfoMenuFirstId + kRhRankEntry);
    RhWaitFor([] { return RhFind<CIchiranRankList>() != nullptr; }, "the rank list");
    RhShoot<CIchiranRankList>("rank_list_view", &RhRankIds);
    RhThen(&RhCloseRanks);
}

void RhAfterPass() {
    if (g_rh.done || g_rh.onMap) return;
    g_rh.onMap = true;
    const CImageButton& button = GetStrategyWinMgr().m_SystemButtonWin.Button(kRhInfoMenuButton);
    still::QueueUntilStill(tour::GetScriptedPlayer(), kRhSettleFrames);
    tour::GetScriptedPlayer().QueueClick(button);
    RhWaitFor([] { return RhShown(kInfoMenuFirstId + kRhRankEntry); }, "the information menu");
    RhThen(&RhOpenRanks);
}

void RhCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kRhFrameLimit || g_rh.done) return;
    RhFail("the scene did not come to its end");
}

class RankHeikaListsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_rh = RhScene{};
        saved_ = GetInfoBrowseDouble();
        mapgl::MapGameOptions options;
        options.home = "rank_heika_lists_home";
        options.clockSpeed = 0;
        options.afterPass = &RhAfterPass;
        options.everyFrame = &RhCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
        // The city browse runs for real, not a standing answer.
        InstallInfoBrowseDouble(nullptr);
    }
    void TearDown() override {
        run_.Stop();
        InstallInfoBrowseDouble(saved_);
    }
    InfoBrowseDouble saved_ = nullptr;
    mapgl::MapGameRun run_;
};

TEST_F(RankHeikaListsGlTest, TheInformationMenuShowsRanksTroopTypesSiegeWeaponsAndCitiesWhoseListGoesToTheMapAndBack) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_rh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_rh.failure.empty()) << g_rh.failure;
    EXPECT_TRUE(g_rh.backOnMap);
    ASSERT_EQ(g_rh.shots.size(), 4u);
    // The map first, back to the list, and the list's switch to the map again.
    EXPECT_EQ(g_rh.mapChoices, 2);
    for (const RhShot& s : g_rh.shots) {
        // The rows shown are the records the opener lists over the same game, without a window,
        // in the order the openers sort them before the list opens: by the first column, the id.
        EXPECT_FALSE(s.expected.empty()) << s.name;
        EXPECT_EQ(s.rows, s.expected) << s.name;
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; seen:\n"
                            << s.seen;
        EXPECT_EQ(s.narrowCells, "") << "durability cells of " << s.name << " narrower than their figures in " << s.picture;
    }
}

}  // namespace
}  // namespace zorel::test::rank_heika_lists_scene
