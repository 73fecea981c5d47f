// The reward dialogs as a player sees them, on SDL's offscreen driver at 1280 x 720: a new game is
// played onto the map; on the map's first pass the ruler of the player's force hands out ranks (a
// promotion proposed in the rank dialog, read back against its reference, then left with the
// discard question answered yes) and grants a treasure of his keeping (a recipient and the
// treasure chosen, the dialog with its effect window read back, then left by a right click).
// Nothing is applied: the dialogs are run as their drivers run them, without the drivers.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/council_lists.h"
#include "rules/player.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::reward_scene {
namespace {

constexpr int kRwFrameLimit = 20000;
constexpr int kRwSettleFrames = 40;
constexpr int kRwReadFrames = 60;
constexpr int kRwGridColumns = 34;
constexpr int kRwGridRows = 22;
constexpr int kRwGridTolerance = 8;

struct RwShot {
    std::string name;
    mapgl::ReferenceCheck check;
    std::string picture;
};

struct RwScene {
    bool onMap = false;
    bool done = false;
    int ruler = -1;
    int promotions = 0;
    int changed = 0;
    bool rankOk = true;
    bool grantOk = true;
    int grantStep = -1;
    std::string effectAfter;
    bool recordsKept = false;
    std::vector<RwShot> shots;
    std::string failure;
};
RwScene g_rw;

// Settles, asks for the frame and checks the dialog on top (with its buttons below) against the
// reference once it has been read.
void RwShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    still::QueueUntilStill(player, kRwSettleFrames);
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    auto waited = std::make_shared<int>(0);
    player.Queue([name, waited] {
        if (!mapgl::FrameRead() && ++*waited <= kRwReadFrames) return false;
        if (g_CmdDlgTop == nullptr) {
            if (g_rw.failure.empty()) g_rw.failure = name + ": no dialog open";
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = g_CmdDlgTop->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 40, static_cast<int>(frame.height) - r.y)};
        RwShot shot{name, {}, ""};
        shot.check = mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kRwGridColumns, kRwGridRows),
                                                  kRwGridTolerance);
        if (shot.check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_rw.shots.push_back(shot);
        return true;
    });
}

void RwRightClick() {
    tour::GetScriptedPlayer().Queue([] {
        tour::GetScriptedPlayer().QueueClickAt(640, 20, 1);
        return true;
    });
}

void RwRunTheRanks() {
    CCmdKanshakuParam a;
    a.actorId = g_rw.ruler;
    a.Refresh();
    CCmdKanshakuParam candidate;
    candidate.CopyFrom(a);
    candidate.Init();
    std::vector<int> ranks;
    for (const CBushou& o : GetGameData().bushous) ranks.push_back(o.rankId);
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    still::QueueUntilStill(player, kRwSettleFrames);
    // A promotion proposed: by merit when someone may rise, else the free ranks handed out.
    player.Queue([] {
        auto* dialog = dynamic_cast<CCmdKanshakuDlgBase*>(g_CmdDlgTop);
        if (dialog == nullptr) return true;
        if (dialog->PromotionWouldMove()) dialog->OnPromote();
        if (dialog->Promotions() == 0) dialog->OnAutoAssign();
        g_rw.promotions = dialog->Promotions();
        g_rw.changed = dialog->Candidate()->changed;
        return true;
    });
    RwShoot("reward_rank_promotion");
    RwRightClick();
    g_rw.rankOk = RunKanshakuDialog(candidate);
    std::vector<int> after;
    for (const CBushou& o : GetGameData().bushous) after.push_back(o.rankId);
    g_rw.recordsKept = after == ranks;
}

void RwRunTheGrant() {
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(g_rw.ruler));
    // A treasure for his keeping: the first of the treasures nobody holds.
    for (CItem& item : GetGameData().items) {
        if (!item.IsValid() || item.GetOwnerId() >= 0 || item.itemKind == 23 || item.holdState == 2) continue;
        item.holderPlace = static_cast<std::uint8_t>(force);
        break;
    }
    CCmdMeihinJuyoParam a;
    a.actorId = g_rw.ruler;
    a.Refresh();
    CCmdMeihinJuyoParam candidate;
    candidate.CopyFrom(a);
    candidate.Init();
    if (candidate.itemList.empty() || candidate.recipientList.empty()) {
        g_rw.failure = "no treasure or no recipient for the grant";
        return;
    }
    // The first officer whose loyalty a treasure moves.
    int recipient = static_cast<int>(candidate.recipientList.front()->id);
    for (const CBushou* o : candidate.recipientList)
        if (IsBushouRewardable(o->id)) {
            recipient = o->id;
            break;
        }
    const int item = static_cast<int>(candidate.itemList.front()->id);
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    still::QueueUntilStill(player, kRwSettleFrames);
    player.Queue([recipient] {
        if (auto* dialog = dynamic_cast<CCmdMeihinJuyoDlgBase*>(g_CmdDlgTop))
            dialog->recipients.SelectByKey(static_cast<BUSHOU_ID>(recipient));
        return true;
    });
    player.QueueFrames(4);
    player.Queue([item] {
        if (auto* dialog = dynamic_cast<CCmdMeihinJuyoDlgBase*>(g_CmdDlgTop)) {
            dialog->items.SelectByKey(static_cast<ITEM_ID>(item));
        }
        return true;
    });
    player.QueueFrames(4);
    player.Queue([] {
        if (auto* dialog = dynamic_cast<CCmdMeihinJuyoDlgBase*>(g_CmdDlgTop)) {
            g_rw.grantStep = dialog->Candidate()->step;
            g_rw.effectAfter = dialog->preview.Label(2);
        }
        return true;
    });
    RwShoot("reward_grant_effect");
    RwRightClick();
    g_rw.grantOk = RunMeihinJuyoDialog(candidate);
}

void RwAfterPass() {
    if (g_rw.onMap) return;
    g_rw.onMap = true;
    const CForce* force = FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId())));
    g_rw.ruler = force != nullptr ? force->GetRulerId() : -1;
    if (FindBushou(g_rw.ruler) == nullptr) {
        g_rw.failure = "the player's force has no ruler";
    } else {
        // The ruler decides: the dialogs are his, the long runs' player stands aside.
        const std::uint16_t player = GetGameData().player.bushouId;
        GetGameData().player.bushouId = static_cast<std::uint16_t>(g_rw.ruler);
        InstallKanshakuDialogDouble(nullptr);
        InstallMeihinJuyoDialogDouble(nullptr);
        RwRunTheRanks();
        RwRunTheGrant();
        GetGameData().player.bushouId = player;
    }
    g_rw.done = true;
    RequestQuit();
}

void RwCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kRwFrameLimit || g_rw.done) return;
    g_rw.failure = "the scene did not come to its end";
    g_rw.done = true;
    RequestQuit();
}

class RewardDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_rw = RwScene{};
        mapgl::MapGameOptions options;
        options.home = "reward_scene_home";
        options.afterPass = &RwAfterPass;
        options.everyFrame = &RwCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(RewardDlgGlTest, TheRankDialogWithAPromotionAndTheGrantWithItsEffectWindow) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_rw.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_rw.failure.empty()) << g_rw.failure;
    ASSERT_EQ(g_rw.shots.size(), 2u);
    EXPECT_GT(g_rw.promotions, 0) << "a promotion stood proposed";
    EXPECT_EQ(g_rw.changed, 1);
    EXPECT_FALSE(g_rw.rankOk) << "left with the discard question answered yes";
    EXPECT_TRUE(g_rw.recordsKept) << "no rank reached the records";
    EXPECT_EQ(g_rw.grantStep, 2) << "recipient and treasure chosen";
    EXPECT_FALSE(g_rw.effectAfter.empty()) << "the effect window shows the loyalty after";
    EXPECT_FALSE(g_rw.grantOk) << "the right click leaves the grant";
    for (const RwShot& s : g_rw.shots)
        EXPECT_EQ(s.check.off, 0) << s.check.off << " cells of " << s.name << " off the reference in " << s.picture
                                  << "; the grid seen:\n"
                                  << s.check.seen;
}

}  // namespace
}  // namespace zorel::test::reward_scene
