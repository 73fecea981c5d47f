// The shop's purchase dialog as a player sees it, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game; on the map the shop of the city the player's
// officer stands in is stocked with the demo's everyday goods and he is given money; a click on
// the bar's streets button opens the place menu, a click on its purchase entry brings the
// merchant's greeting, and a click past it opens the dialog. The dialog is read back as it opens
// and with its first card marked, each against its reference; its list button opens the item list
// (read back with the mouse on its second line, which asks for its item's picture) and its cancel closes
// it; a right click cancels the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "lists/item_list.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::item_shop_scene {
namespace {

constexpr int kShFrameLimit = 20000;
constexpr int kShSettleFrames = 40;
constexpr int kShWaitFrames = 300;
constexpr int kShClickEvery = 30;
constexpr int kShGridColumns = 34;
constexpr int kShGridRows = 14;
constexpr int kShGridTolerance = 8;
constexpr int kShWidth = 1280;
constexpr int kShHeight = 720;
// Everyday goods of the demo's stock that any officer may buy.
constexpr std::uint16_t kShStock[] = {186, 180, 0xFFFF, 0xFFFF, 0xFFFF};

struct ShShot {
    std::string name;
    int cards = 0;
    int total = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

// What the item list showed when the dialog's list button opened it.
struct ShList {
    int mode = -1;
    std::vector<int> tabs;
    std::vector<int> rows;
    std::vector<int> ticked;
    std::vector<int> offered;  // the dialog's cards, in order
    int pictureItem = -1;  // the item whose picture the hovered second line asks for
    bool pictureShown = false;
    bool closed = false;
    // The lines whose kind cell (column 3) shows no name, as drawn; "no kind column" without one.
    std::string bareKindCells;
    // The lines whose effect cell (column 7) shows no effect's name; "no effect column" without one.
    std::string namelessEffectCells;
    int effectItems = 0;  // the lines of an item of an effect type 0-6
};

struct ShScene {
    ShList list;
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<ShShot> shots;
    bool closed = false;
    std::string failure;
};
ShScene g_sh;

void ShFail(const std::string& why) {
    if (g_sh.failure.empty()) g_sh.failure = why;
    g_sh.done = true;
    RequestQuit();
}

CCmdItemKounyuuDlgBase* ShDialog() { return dynamic_cast<CCmdItemKounyuuDlgBase*>(g_CmdDlgTop); }

const CCmnControl* ShShownControl(int id) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->GetId() == id && control->IsVisible() && control->IsEnabled()) return control;
    return nullptr;
}

bool ShStock() {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    CGame& game = GetGameData();
    std::copy(std::begin(kShStock), std::end(kShStock), game.state.offeredItemId.begin());
    game.player.money = std::max(game.player.money, 5000);
    GetStrategyWinMgr().m_MainCmdWin.RefreshEnabled();
    return true;
}

// Waits (up to a limit) for the condition, then for the animations to settle; while waiting it
// may click every so often (to pass a message).
void ShWaitFor(std::function<bool()> condition, const std::string& what, bool clickOn = false) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what, clickOn] {
        if (g_sh.done) return true;
        if (condition()) {
            g_sh.frames = 0;
            return true;
        }
        if (++g_sh.frames > kShWaitFrames) {
            g_sh.frames = 0;
            ShFail("waited in vain for " + what);
            return true;
        }
        if (clickOn && g_sh.frames % kShClickEvery == 0) tour::GetScriptedPlayer().QueueClickAt(kShWidth / 2, kShHeight / 2, 0);
        return false;
    });
    player.QueueFrames(kShSettleFrames);
}

void ShThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_sh.done) next();
        return true;
    });
}

// A frame read back once it is shown: the area the reader names, against its reference; the
// reader also fills in what the shot saw (false: nothing to read, the scene fails).
void ShShootWith(const std::string& name, std::function<bool(const mapgl::MapFrame&, SViewRect*, ShShot*)> read) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, read] {
        if (g_sh.done) return true;
        if (!mapgl::FrameRead() && ++g_sh.frames <= kShWaitFrames) return false;
        g_sh.frames = 0;
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        SViewRect area{};
        ShShot shot{name, 0, -1, -1, "", ""};
        if (!read(frame, &area, &shot)) {
            ShFail(name + ": nothing to read");
            return true;
        }
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kShGridColumns, kShGridRows), kShGridTolerance);
        shot.off = check.off;
        shot.seen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_sh.shots.push_back(shot);
        return true;
    });
}

// The dialog with its buttons below it.
void ShShoot(const std::string& name) {
    ShShootWith(name, [](const mapgl::MapFrame& frame, SViewRect* area, ShShot* shot) {
        const CCmdItemKounyuuDlgBase* dialog = ShDialog();
        if (dialog == nullptr) return false;
        const SViewRect r = dialog->GetAbsoluteRect();
        *area = {r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        shot->cards = static_cast<int>(std::count_if(dialog->cardItem.begin(), dialog->cardItem.end(), [](int i) { return i >= 0; }));
        shot->total = dialog->total;
        return true;
    });
}

CIchiranItemList* ShItemList() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
        if (auto* list = dynamic_cast<CIchiranItemList*>(control); list != nullptr) return list;
    return nullptr;
}

// The ink of one column's cell on each shown line of the list: the pixels unlike the line's ground
// (read at the cell's left edge in their own row) and the width they span.
struct ShCellInk {
    int item = -1;
    int pixels = 0;
    int span = 0;
};

std::vector<ShCellInk> ShInkOfColumn(const CIchiranItemList& list, const mapgl::MapFrame& frame, int column) {
    int index = -1;
    for (std::size_t i = 0; i < list.visibleColumnIds.size(); ++i)
        if (list.visibleColumnIds[i] == column) index = static_cast<int>(i);
    std::vector<ShCellInk> cells;
    if (index < 0) return cells;
    const zorel::probes::SPictureProbe probe = frame.Probe();
    for (const auto& line : list.lineObjects) {
        if (line.row.record == nullptr || !line.IsVisible()) continue;
        const SViewRect cell = line.cells[static_cast<std::size_t>(index)].GetAbsoluteRect();
        ShCellInk ink{line.row.record->id, 0, 0};
        int left = cell.x + cell.width;
        int right = cell.x;
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x + 2; x < cell.x + cell.width; ++x)
                if (zorel::probes::SPictureProbe::Distance(probe.At(x, y), probe.At(cell.x + 1, y)) > 48) {
                    ++ink.pixels;
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        ink.span = std::max(0, right - left);
        cells.push_back(ink);
    }
    return cells;
}

// The lines of one column whose cell the check finds wanting, each with what it says of the cell;
// "no <what> column" when the list does not show the column.
std::string ShWantingCells(const CIchiranItemList& list, const mapgl::MapFrame& frame, int column, const char* what,
                           const std::function<std::string(const ShCellInk&)>& wanting) {
    const std::vector<ShCellInk> cells = ShInkOfColumn(list, frame, column);
    if (cells.empty()) return std::string("no ") + what + " column";
    std::string found;
    for (const ShCellInk& c : cells) {
        const std::string why = wanting(c);
        if (!why.empty()) found += std::to_string(c.item) + " (" + why + ") ";
    }
    return found;
}

// The lines of the list whose kind cell (column 3) shows no ink: fewer than a name's worth of
// pixels.
std::string ShBareKindCells(const CIchiranItemList& list, const mapgl::MapFrame& frame) {
    constexpr int kLeastInk = 40;
    return ShWantingCells(list, frame, 3, "kind", [](const ShCellInk& c) {
        return c.pixels < kLeastInk ? std::to_string(c.pixels) + " px of ink" : std::string();
    });
}

// The lines whose effect cell (column 7: the effect's name, then "+value") shows the value alone:
// an item of an effect type 0-6 whose ink spans less than the figures and two glyphs of a name.
// The wine, of no effect type, shows an empty cell.
std::string ShNamelessEffectCells(const CIchiranItemList& list, const mapgl::MapFrame& frame) {
    constexpr int kLeastSpan = 48;
    return ShWantingCells(list, frame, 7, "effect", [](const ShCellInk& c) {
        const CItem& item = GetGameData().items[static_cast<std::size_t>(c.item)];
        return item.itemType <= 6 && c.span < kLeastSpan ? std::to_string(c.span) + " px wide" : std::string();
    });
}

// The list window with the pictures' room to its left, and what it shows.
void ShShootList(const std::string& name) {
    ShShootWith(name, [](const mapgl::MapFrame& frame, SViewRect* area, ShShot* shot) {
        CIchiranItemList* list = ShItemList();
        if (list == nullptr) return false;
        ShList& seen = g_sh.list;
        seen.mode = list->mode;
        for (int i = 0; i < list->tab.GetTabCount(); ++i) seen.tabs.push_back(list->tab.tabIds[static_cast<std::size_t>(i)]);
        for (const auto& row : list->rows) {
            seen.rows.push_back(row.record->id);
            if (row.checked != 0) seen.ticked.push_back(row.record->id);
        }
        seen.pictureItem = list->lineObjects[1].hoverItemId;
        seen.pictureShown = !list->lineObjects[1].hoverPicture.IsHidden();
        seen.bareKindCells = ShBareKindCells(*list, frame);
        seen.namelessEffectCells = ShNamelessEffectCells(*list, frame);
        for (const auto& row : list->rows) seen.effectItems += row.record->itemType <= 6 ? 1 : 0;
        if (const CCmdItemKounyuuDlgBase* dialog = ShDialog())
            for (std::size_t c = 0; c < dialog->cards.size(); ++c)
                if (dialog->cardItem[c] >= 0) seen.offered.push_back(dialog->offered[static_cast<std::size_t>(dialog->cardItem[c])]->id);
        const SViewRect r = list->GetAbsoluteRect();
        *area = {std::max(0, r.x - 110), r.y, std::min(r.width + 110, static_cast<int>(frame.width)),
                 std::min(r.height, static_cast<int>(frame.height) - r.y)};
        shot->cards = static_cast<int>(seen.rows.size());
        return true;
    });
}

// The dialog's list button opens the item list over its offer (the marked card ticked); the
// mouse rests on the second line, which asks for its item's picture; cancel closes it.
void ShPhaseList() {
    const CCmdItemKounyuuDlgBase* dialog = ShDialog();
    if (dialog == nullptr || !dialog->listButton.IsVisible()) {
        ShFail("the dialog offers no list button");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(dialog->listButton);
    ShWaitFor([] { return ShItemList() != nullptr; }, "the item list");
    ShThen([] {
        const CIchiranItemList* list = ShItemList();
        if (list == nullptr) {
            ShFail("the item list closed by itself");
            return;
        }
        const SViewRect line = list->lineObjects[1].GetAbsoluteRect();
        tour::GetScriptedPlayer().QueueMove(line.x + line.width / 2, line.y + line.height / 2);
        tour::GetScriptedPlayer().QueueFrames(kShSettleFrames);
        ShShootList("item_list_shop");
        ShThen([] {
            const CIchiranItemList* open = ShItemList();
            if (open == nullptr) {
                ShFail("the item list closed before its cancel");
                return;
            }
            tour::GetScriptedPlayer().QueueClick(open->okButtons.buttons[1]);
            ShWaitFor([] { return ShItemList() == nullptr; }, "the item list to close");
            ShThen([] {
                g_sh.list.closed = true;
                tour::GetScriptedPlayer().QueueClickAt(kShWidth / 2, 40, 1);
                ShWaitFor([] { return g_CmdDlgTop == nullptr; }, "the shop dialog to close");
                tour::GetScriptedPlayer().Queue([] {
                    g_sh.closed = true;
                    g_sh.done = true;
                    RequestQuit();
                    return true;
                });
            });
        });
    });
}

void ShPhaseMark() {
    const CCmdItemKounyuuDlgBase* dialog = ShDialog();
    if (dialog == nullptr || dialog->cardItem[0] < 0) {
        ShFail("no card to mark");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(dialog->cards[0]);
    ShWaitFor([] { return ShDialog() != nullptr && ShDialog()->cards[0].IsMarked(); }, "the first card's mark");
    ShShoot("item_shop_marked");
    ShThen(&ShPhaseList);
}

void ShPhaseShop() {
    const CCmnControl* entry = ShShownControl(cmdid::kStreetItemPurchase);
    if (entry == nullptr) {
        ShFail("the streets menu offers no purchase");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(*entry);
    ShWaitFor([] { return ShDialog() != nullptr; }, "the shop dialog", true);
    ShShoot("item_shop_offer");
    ShThen(&ShPhaseMark);
}

void ShPhaseStreets() {
    CCityCmdButton& button = GetStrategyWinMgr().m_MainCmdWin.CityButton(cmdid::kCityStreets);
    if (!button.IsVisible() || !button.IsEnabled()) {
        ShFail("the bar offers no streets");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(button);
    ShWaitFor([] { return ShShownControl(cmdid::kStreetItemPurchase) != nullptr; }, "the streets menu");
    ShThen(&ShPhaseShop);
}

void ShAfterPass() {
    if (g_sh.done || g_sh.onMap) return;
    g_sh.onMap = true;
    if (!ShStock()) {
        ShFail("no player officer");
        return;
    }
    (void)mapgl::FocusPlayersCity();
    tour::GetScriptedPlayer().QueueFrames(kShSettleFrames);
    ShThen(&ShPhaseStreets);
}

void ShCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kShFrameLimit || g_sh.done) return;
    ShFail("the scene did not come to its end");
}

class ItemShopDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sh = ShScene{};
        savedItemList_ = GetItemListDouble();
        mapgl::MapGameOptions options;
        options.home = "item_shop_home";
        options.clockSpeed = 0;
        options.afterPass = &ShAfterPass;
        options.everyFrame = &ShCheckFrameLimit;
        options.desktopWidth = kShWidth;
        options.desktopHeight = kShHeight;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
        // The real item list runs, not the reading player's answer.
        InstallItemListDouble(nullptr);
    }
    void TearDown() override {
        run_.Stop();
        InstallItemListDouble(savedItemList_);
    }
    ItemListDouble savedItemList_ = nullptr;
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(ItemShopDlgGlTest, TheShopOpenedFromTheStreetsMenuAndAMarkedCard) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_sh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_sh.failure.empty()) << g_sh.failure;
    ASSERT_EQ(g_sh.shots.size(), 3u);
    EXPECT_EQ(g_sh.shots[0].cards, 2) << "both stocked goods are on offer";
    EXPECT_EQ(g_sh.shots[0].total, 0);
    EXPECT_GT(g_sh.shots[1].total, 0) << "the marked card counts";
    for (const ShShot& s : g_sh.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    // The list button's item list: the offer in the cards' order, the marked card ticked, one tab
    // of the purchase columns, the hovered line asking for its item's picture.
    const ShList& list = g_sh.list;
    EXPECT_EQ(list.mode, kIchiranModeCheck);
    EXPECT_EQ(list.tabs, (std::vector<int>{2}));
    EXPECT_EQ(list.rows, list.offered);
    ASSERT_FALSE(list.offered.empty());
    EXPECT_EQ(list.ticked, (std::vector<int>{list.offered.front()}));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.pictureItem, list.rows[1]) << "the hovered line asks for its item's picture";
    // The demo's items have no pictures yet: the pop-up stays hidden rather than show another's.
    EXPECT_FALSE(list.pictureShown);
    // Each item's kind is named in its cell (the mirror's, the wine's).
    EXPECT_EQ(list.bareKindCells, "") << "kind cells without a name";
    // The mirror's effect is named before its figure ("武力+2"), not shown as the figure alone.
    EXPECT_EQ(list.effectItems, 1);
    EXPECT_EQ(list.namelessEffectCells, "") << "effect cells without the effect's name";
    EXPECT_TRUE(list.closed);
    EXPECT_TRUE(g_sh.closed) << "the right click did not cancel the shop";
}

}  // namespace
}  // namespace zorel::test::item_shop_scene
