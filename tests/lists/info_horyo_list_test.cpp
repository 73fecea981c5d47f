// The captive's window: only its two answers end it (a right click does nothing), its pane buttons
// follow the captive's bond partners and items and a disabled one does nothing, a pane button's
// browse gives the window back with its guide, caption and page, the caller's guide is put back
// at the close, and nothing is painted before the caller has set the captive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/item.h"
#include "data/save_stream.h"
#include "data/scenario_load.h"
#include "lists/info_horyo_list.h"
#include "lists/info_list.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_identity.h"
#include "rules/game_start.h"
#include "tests/data/save_test_world.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/image_buttons.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

std::vector<SInfoBrowseRequest>& HoryoBrowses() {
    static std::vector<SInfoBrowseRequest> browses;
    return browses;
}
void HoryoNoteBrowse(const SInfoBrowseRequest& request) { HoryoBrowses().push_back(request); }

class HoryoTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        savedCaptive_ = GetCaptiveTreatmentDouble();
        InstallCaptiveTreatmentDouble(nullptr);
        savedBrowse_ = GetInfoBrowseDouble();
        InstallInfoBrowseDouble(&HoryoNoteBrowse);
        HoryoBrowses().clear();
        CGame& game = world.Game();
        for (std::size_t n = 0; n < CItem::kCount; ++n) game.items[n].id = static_cast<std::uint16_t>(n);
        world.AddForce(0);
        world.AddForce(1);
        world.AddCorps(0, 0);
        world.AddCorps(1, 1);
        world.AddCity(0, 0);
        world.AddCity(1, 1);
        for (const int id : {10, 11}) (void)world.AddServing(id, 0, 0);
        for (const int id : {20, 21}) (void)world.AddServing(id, 1, 1);
        world.MakeRuler(0, 10);
        world.MakeRuler(1, 20);
        world.SetPlayer(10);
        for (CBushou& o : game.bushous) o.kizunaPartnerId.fill(-1);
        game.itemList.Clear();
        for (const int id : {3, 4, 5}) (void)game.itemList.Add(static_cast<std::uint16_t>(id));
    }
    void TearDown() override {
        InstallInfoBrowseDouble(savedBrowse_);
        InstallCaptiveTreatmentDouble(savedCaptive_);
        ListHarness::TearDown();
    }
    // The answer buttons and pane buttons given a size (the bare stations have no sprites).
    static void SizeButtons(CInfoHoryoShoguList& window) {
        for (CDlgButton& b : window.okButtons.buttons) {
            b.width = 120;
            b.height = 36;
        }
    }
    // Runs the window over the captive as the capture rule does, the script played inside; the
    // window is given to `look` after the open (to size its buttons or read it).
    bool Run(int captiveId, const std::function<std::vector<PopupPass>(CInfoHoryoShoguList&)>& script) {
        CInfoHoryoShoguList window;
        window.Open();
        window.captive = &world.Officer(captiveId);
        window.FillLines(0);
        SizeButtons(window);
        Script(script(window));
        const bool release = window.RunModal();
        window.Close();
        return release;
    }

    TestWorld world;
    CaptiveTreatmentDouble savedCaptive_ = nullptr;
    InfoBrowseDouble savedBrowse_ = nullptr;
};

TEST_F(HoryoTest, OnlyTheTwoAnswersEndTheWindow) {
    struct Case {
        const char* name;
        bool rightClickFirst;
        int button;  // 0 release, 1 execution, -1 none: the frame loop quits
        bool release;
    };
    const Case cases[] = {
        {"release", false, 0, true},
        {"execution", false, 1, false},
        {"a right click does nothing", true, 1, false},
        {"quitting ends it as no release", false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup_.state = kFrameRunning;
        const bool release = Run(20, [&c](CInfoHoryoShoguList& w) {
            EXPECT_EQ(w.okButtons.buttons[0].GetId(), kIchiranOkId);
            EXPECT_EQ(w.okButtons.buttons[1].GetId(), kIchiranCancelId);
            EXPECT_FALSE(w.closeButtons.IsVisible());
            if (c.button < 0) return std::vector<PopupPass>{PopupPass{{5, 5, 0}, true}};
            std::vector<PopupPass> script = ClickControl(w.okButtons.buttons[c.button]);
            return c.rightClickFirst ? Then(RightClick(), script) : script;
        });
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(release, c.release);
    }
    popup_.state = kFrameRunning;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().DisableCounter(layer), 0) << layer;
}

TEST_F(HoryoTest, ThePaneButtonsFollowTheCaptivesPartnersAndItems) {
    CGame& game = world.Game();
    struct Case {
        const char* name;
        int partner;  // written to slot 3
        int itemOwner;
        bool bonds;
        bool items;
    };
    const Case cases[] = {
        {"neither", -1, 21, false, false},
        {"a partner", 11, 21, true, false},
        {"an officer id out of range is none", 1300, 20, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Officer(20).kizunaPartnerId[3] = static_cast<std::int16_t>(c.partner);
        game.items[4].ownerId = static_cast<std::uint16_t>(c.itemOwner);
        CInfoHoryoShoguList window;
        window.Open();
        window.captive = &world.Officer(20);
        window.FillLines(0);
        EXPECT_EQ(window.paneButtons[0].IsEnabled(), c.bonds);
        EXPECT_EQ(window.paneButtons[1].IsEnabled(), c.items);
        window.Close();
    }
    // A click on a disabled button opens nothing, and the answers still end the window.
    world.Officer(20).kizunaPartnerId[3] = -1;
    const bool release = Run(20, [](CInfoHoryoShoguList& w) {
        return Then(ClickControl(w.paneButtons[0]), ClickControl(w.okButtons.buttons[0]));
    });
    EXPECT_TRUE(release);
    EXPECT_TRUE(HoryoBrowses().empty());
}

TEST_F(HoryoTest, APaneButtonsBrowseGivesTheWindowBackAsItWas) {
    world.Officer(20).kizunaPartnerId = {-1, 21, -1, 11, 1400, -1};
    world.Game().items[5].ownerId = 20;
    CFilterWinMgr* manager = GetFilterWinMgr();
    manager->Caption().captionImage = 68;
    bool checked = false;
    const bool release = Run(20, [&](CInfoHoryoShoguList& w) {
        EXPECT_EQ(manager->Caption().captionImage, kHoryoGuide);
        std::snprintf(manager->Caption().caption, sizeof manager->Caption().caption, "%s", "caption");
        PopupPass page2{{5, 5, 0}};
        page2.action = [&w] { w.tab.SelectTab(2); };
        PopupPass look{{5, 5, 0}};
        look.action = [&] {
            checked = true;
            EXPECT_TRUE(w.IsVisible());
            EXPECT_EQ(manager->Caption().captionImage, kHoryoGuide);
            EXPECT_STREQ(manager->Caption().caption, "caption");
            EXPECT_EQ(w.GetSelectedPage(), 2);
        };
        std::vector<PopupPass> script{page2};
        script = Then(script, ClickControl(w.paneButtons[0]));
        script = Then(script, ClickControl(w.paneButtons[1]));
        script.push_back(look);
        return Then(script, ClickControl(w.okButtons.buttons[1]));
    });
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(release);
    ASSERT_EQ(HoryoBrowses().size(), 2u);
    EXPECT_EQ(HoryoBrowses()[0].kind, EInfoListKind::Bushou);
    EXPECT_EQ(HoryoBrowses()[0].rows, (std::vector<int>{21, 11})) << "slot order, valid ids only";
    EXPECT_EQ(HoryoBrowses()[1].kind, EInfoListKind::Item);
    EXPECT_EQ(HoryoBrowses()[1].rows, std::vector<int>{5});
    EXPECT_EQ(manager->Caption().captionImage, 68) << "the caller's guide is put back";
}

TEST_F(HoryoTest, NothingIsPaintedBeforeTheCaptiveIsSetThenTheProfileStandsAlone) {
    CInfoHoryoShoguList window;
    window.Open();
    window.SetVisible(true);
    window.Draw();
    EXPECT_EQ(window.pane.labels.used, 0u);
    EXPECT_EQ(window.pane.rows.used, 0u);
    world.Officer(20).condition = 1;
    world.Officer(20).ability.fill(81);
    window.captive = &world.Officer(20);
    window.Draw();
    ASSERT_GT(window.pane.labels.used, 0u);
    EXPECT_EQ(window.tab.GetTabCount(), 3);
    EXPECT_EQ(window.GetSelectedPage(), 0);
    // The head row starts at the window's left edge: the full name at x 44.
    EXPECT_EQ(window.pane.labels.items[0].x, 44);
    for (const int shown : window.pane.shownAbilities) EXPECT_EQ(shown, 40);
    for (const int style : window.pane.abilityStyles) EXPECT_EQ(style, 11);
    window.Close();
}

// A digest of the game as a save holds it.
std::uint64_t HoryoGameDigest() {
    std::vector<std::uint8_t> body(kSaveBodySize);
    if (!SaveGameToBuffer(body.data(), kSaveBodySize)) return 0;
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t b : body) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The capture rule hands the ruler of another force to the player, a ruler himself, and the
// window decides through its answer buttons, each on a face of its own: release leaves him alive
// with message 12586, execution kills him. The same capture, played again from a save taken
// before it, ends in the same game.
TEST_F(HoryoTest, ACapturedRulerIsJudgedThroughTheWindowAndAReloadedSaveJudgesHimAlike) {
    ScopedBareStations stations;
    struct Case {
        const char* name;
        int button;
        int face;  // the answer's sprite in its normal state
        bool dead;
        int messages;  // shown after the answer: 12586 on release; the death's own on execution
    };
    const Case cases[] = {{"release", 0, 419, false, 1}, {"execution", 1, 425, true, -1}};
    GiveRecordIds(world.Game());
    std::vector<std::uint8_t> before(kSaveBodySize);
    ASSERT_TRUE(SaveGameToBuffer(before.data(), kSaveBodySize));
    // The save read back into the game, as a load does.
    const auto reload = [this, &before] {
        CArchive stream;
        if (!stream.OpenReadOnly(ArchiveMode::Read, kSaveBodySize, before.data()) || !SerializeGame(world.Game(), stream))
            return false;
        RebuildRuntimeLists();
        RebuildBushouLists();
        return true;
    };
    std::vector<std::uint64_t> ends;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t digests[2] = {};
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first" : "from the save");
            // The first case's first run is the game as it stands; every other starts from the save.
            if (run > 0 || &c != &cases[0]) {
                ASSERT_TRUE(reload());
            }
            popup_.state = kFrameRunning;
            // Where the player finds the answer: the window's button, sized by its own face.
            std::vector<PopupPass> click;
            {
                CInfoHoryoShoguList probe;
                probe.Open();
                const CDlgButton& answer = probe.okButtons.buttons[static_cast<std::size_t>(c.button)];
                EXPECT_EQ(GetImageButtonSprite(answer.imageKind, 0), c.face);
                EXPECT_EQ(answer.width, 120);
                EXPECT_EQ(answer.height, 36);
                click = ClickControl(answer);
                probe.Close();
            }
            StartMessageLog();
            Script(click);
            DecideCaptiveFate(&world.Officer(20), &world.Officer(10), nullptr, 0);
            const std::vector<std::string> log = TakeMessageLog();
            StopMessageLog();
            EXPECT_TRUE(ScriptDone()) << "the window took the click";
            EXPECT_EQ(ReadBushouState(&world.Officer(20)) == kBushouDead, c.dead);
            if (c.messages >= 0) {
                EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                        [](const std::string& line) { return line.rfind("Message", 0) == 0; }),
                          c.messages);
            }
            digests[run] = HoryoGameDigest();
        }
        EXPECT_NE(digests[0], 0u);
        EXPECT_EQ(digests[1], digests[0]);
        ends.push_back(digests[0]);
    }
    EXPECT_NE(ends.front(), ends.back()) << "the answer changes the world";
    popup_.state = kFrameRunning;
    ASSERT_TRUE(reload());
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().DisableCounter(layer), 0) << layer;
}

}  // namespace
}  // namespace zorel::test
