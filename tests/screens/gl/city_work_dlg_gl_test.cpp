// The player officer's city work as a player sees it, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game; on the map the player's officer is handed a
// market letter for the city he stands in, the city is put in focus, and a click on the bar's
// market button opens the market dialog. The dialog is read back at each of its three steps (a
// facility, a plan, the summary), each against its reference; three right clicks walk back out of
// it. Then the letter becomes a barracks letter and the barracks button opens the barracks
// dialog, read back against its own reference, and a right click cancels it. At the first step
// the dialog's back is read where it holds no text: it keeps the roads and fields of the map
// under it out of sight (its grey varies little), and the gold of its labels and the red of its
// warnings stand out from it by a measured contrast ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/facility_work_dlg.h"
#include "dialogs/heisha_dlg.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::city_work_scene {
namespace {

constexpr int kCwFrameLimit = 20000;
constexpr int kCwSettleFrames = 40;
constexpr int kCwWaitFrames = 300;
constexpr int kCwGridColumns = 34;
constexpr int kCwGridRows = 22;
constexpr int kCwGridTolerance = 8;
constexpr int kCwWidth = 1280;
constexpr int kCwHeight = 720;
constexpr int kCwLetter = 3100;

struct CwShot {
    std::string name;
    int step = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

// The back of the dialog at its first step: the spread of its grey over a band without text, its
// middle colour there, the contrast ratios of the labels' gold and the warnings' red (the
// interface's text colours 13 and 11, as they show) against it, and the gold pixels found.
struct CwBack {
    bool read = false;
    int spread = -1;
    std::uint32_t face = 0;
    double goldRatio = 0.0;
    double redRatio = 0.0;
    int goldPixels = 0;
};

constexpr std::uint32_t kCwGold = 0xF0D569u;  // colour 13 as it shows
constexpr std::uint32_t kCwRed = 0xFF3838u;   // colour 11 as it shows
// The grey of the back may vary this much where the map lies under it.
constexpr int kCwBackSpread = 24;
constexpr double kCwGoldContrast = 4.5;
constexpr double kCwRedContrast = 3.0;

struct CwScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<CwShot> shots;
    bool marketClosed = false;
    bool barracksClosed = false;
    std::string failure;
    CwBack back;
};
CwScene g_cw;

int CwChannel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFu); }

int CwGrey(std::uint32_t rgb) {
    return (CwChannel(rgb, 16) * 299 + CwChannel(rgb, 8) * 587 + CwChannel(rgb, 0) * 114) / 1000;
}

// The relative luminance of a colour as it shows (sRGB channels).
double CwLuminance(std::uint32_t rgb) {
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(CwChannel(rgb, 16)) + 0.7152 * linear(CwChannel(rgb, 8)) + 0.0722 * linear(CwChannel(rgb, 0));
}

double CwContrast(std::uint32_t a, std::uint32_t b) {
    const double la = CwLuminance(a);
    const double lb = CwLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool CwNear(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(CwChannel(a, shift) - CwChannel(b, shift)) > tolerance) return false;
    return true;
}

// The back read in the dialog's lower half (between its rows and its bottom edge, no text there
// at the first step) and the gold labels looked for in its upper rows.
CwBack CwReadBack(const mapgl::MapFrame& frame, const SViewRect& dialog) {
    CwBack back;
    const SViewRect band{dialog.x + 40, dialog.y + dialog.height * 11 / 20, dialog.width - 80, dialog.height / 4};
    std::vector<std::uint32_t> pixels = mapgl::PixelsOf(frame, band);
    if (pixels.empty()) return back;
    int low = 255;
    int high = 0;
    for (std::uint32_t& p : pixels) {
        p &= 0xFFFFFFu;
        low = std::min(low, CwGrey(p));
        high = std::max(high, CwGrey(p));
    }
    std::nth_element(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2), pixels.end(),
                     [](std::uint32_t a, std::uint32_t b) { return CwGrey(a) < CwGrey(b); });
    back.face = pixels[pixels.size() / 2];
    back.spread = high - low;
    back.goldRatio = CwContrast(kCwGold, back.face);
    back.redRatio = CwContrast(kCwRed, back.face);
    for (const std::uint32_t p : mapgl::PixelsOf(frame, SViewRect{dialog.x, dialog.y, dialog.width, 80}))
        back.goldPixels += CwNear(p & 0xFFFFFFu, kCwGold, 24) ? 1 : 0;
    back.read = true;
    return back;
}

void CwFail(const std::string& why) {
    if (g_cw.failure.empty()) g_cw.failure = why;
    g_cw.done = true;
    RequestQuit();
}

// The player's letter of the kind for the city he stands in.
bool CwGiveLetter(int kind) {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    CGame& game = GetGameData();
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(kCwLetter)];
    letter.id = static_cast<std::uint16_t>(kCwLetter);
    letter.Clear();
    letter.letterKind = static_cast<std::uint8_t>(kind);
    const int city = player->GetPresentCityId();
    letter.SetTargetWord(kind == 11 ? 0 : 1, city);
    if (kind == 11) letter.SetTargetWord(1, 0);
    letter.SetTargetWord(2, 500);
    letter.SetGoalWord(0, 100);
    letter.SetLetterValue(game.GetDayCount() + 60);
    letter.bushouId[0] = static_cast<std::int16_t>(GetPlayerBushouId());
    player->ninmujouId = static_cast<std::int16_t>(kCwLetter);
    game.player.money = std::max(game.player.money, 5000);
    GetStrategyWinMgr().m_MainCmdWin.RefreshEnabled();
    return true;
}

// Waits (up to a limit) for the condition, then for the dialog's animations to settle.
void CwWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_cw.done) return true;
        if (condition()) {
            g_cw.frames = 0;
            return true;
        }
        if (++g_cw.frames > kCwWaitFrames) {
            g_cw.frames = 0;
            CwFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kCwSettleFrames);
}

template <class Dialog>
Dialog* CwTopDialog() {
    return dynamic_cast<Dialog*>(g_CmdDlgTop);
}

// The open dialog's part of the frame (the dialog and its buttons below it) against its reference.
template <class Dialog>
void CwShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_cw.done) return true;
        if (!mapgl::FrameRead() && ++g_cw.frames <= kCwWaitFrames) return false;
        g_cw.frames = 0;
        const Dialog* dialog = CwTopDialog<Dialog>();
        if (dialog == nullptr) {
            CwFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kCwGridColumns, kCwGridRows), kCwGridTolerance);
        CwShot shot{name, dialog->WorkStep(), check.off, check.seen, ""};
        if (g_cw.shots.empty()) g_cw.back = CwReadBack(frame, r);
        if (check.off != 0 || mapgl::WritingReferences() ||
            (g_cw.shots.empty() && (g_cw.back.spread > kCwBackSpread || g_cw.back.goldRatio < kCwGoldContrast)))
            shot.picture = mapgl::KeepFrame(frame, name);
        g_cw.shots.push_back(shot);
        return true;
    });
}

// The phases queue their passes when the one before has run out, so that a click reads where the
// control stands at that moment.
void CwThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_cw.done) next();
        return true;
    });
}

template <class Dialog>
void CwClickControl(const CCmnControl* (*pick)(const Dialog&)) {
    const Dialog* dialog = CwTopDialog<Dialog>();
    const CCmnControl* control = dialog != nullptr ? pick(*dialog) : nullptr;
    if (control == nullptr) {
        CwFail("no control to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

void CwClickCityButton(int id) {
    CCityCmdButton& button = GetStrategyWinMgr().m_MainCmdWin.CityButton(id);
    if (!button.IsVisible() || !button.IsEnabled()) {
        CwFail("city button " + std::to_string(id) + " is not offered");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(button);
}

void CwRightClick() { tour::GetScriptedPlayer().QueueClickAt(kCwWidth / 2, 40, 1); }

void CwPhaseBarracks() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    CwClickCityButton(cmdid::kCityBarracks);
    CwWaitFor([] { return CwTopDialog<CCmdHeishaDlgBase>() != nullptr; }, "the barracks dialog");
    CwShoot<CCmdHeishaDlgBase>("city_work_barracks");
    CwThen([] {
        CwRightClick();
        CwWaitFor([] { return g_CmdDlgTop == nullptr; }, "the barracks dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_cw.barracksClosed = true;
            g_cw.done = true;
            RequestQuit();
            return true;
        });
    });
    (void)player;
}

void CwPhaseSummary() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    CwClickControl<CCmdShijouDlgBase>([](const CCmdShijouDlgBase& d) -> const CCmnControl* { return &d.planRows[0].button; });
    CwWaitFor([] { return CwTopDialog<CCmdShijouDlgBase>() != nullptr && CwTopDialog<CCmdShijouDlgBase>()->WorkStep() == 2; },
              "the summary");
    CwShoot<CCmdShijouDlgBase>("city_work_market_step2");
    for (int i = 0; i < 3; ++i) {
        CwThen([] {
            CwRightClick();
            tour::GetScriptedPlayer().QueueFrames(kCwSettleFrames);
        });
    }
    CwThen([] {
        CwWaitFor([] { return g_CmdDlgTop == nullptr; }, "the market dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_cw.marketClosed = true;
            if (!CwGiveLetter(11)) CwFail("no barracks letter");
            return true;
        });
        tour::GetScriptedPlayer().QueueFrames(kCwSettleFrames);
        CwThen(&CwPhaseBarracks);
    });
    (void)player;
}

void CwPhasePlans() {
    CwClickControl<CCmdShijouDlgBase>([](const CCmdShijouDlgBase& d) -> const CCmnControl* { return &d.houseRows[0].button; });
    CwWaitFor([] { return CwTopDialog<CCmdShijouDlgBase>() != nullptr && CwTopDialog<CCmdShijouDlgBase>()->WorkStep() == 1; },
              "the plan step");
    CwShoot<CCmdShijouDlgBase>("city_work_market_step1");
    CwThen(&CwPhaseSummary);
}

void CwPhaseMarket() {
    CwClickCityButton(cmdid::kCityMarket);
    CwWaitFor([] { return CwTopDialog<CCmdShijouDlgBase>() != nullptr; }, "the market dialog");
    CwShoot<CCmdShijouDlgBase>("city_work_market_step0");
    CwThen(&CwPhasePlans);
}

void CwQueueTheScene() {
    tour::GetScriptedPlayer().QueueFrames(kCwSettleFrames);
    CwThen(&CwPhaseMarket);
}

void CwAfterPass() {
    if (g_cw.done || g_cw.onMap) return;
    g_cw.onMap = true;
    if (!CwGiveLetter(0)) {
        CwFail("no player officer");
        return;
    }
    (void)mapgl::FocusPlayersCity();
    CwQueueTheScene();
}

void CwCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCwFrameLimit || g_cw.done) return;
    CwFail("the scene did not come to its end");
}

class CityWorkDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_cw = CwScene{};
        mapgl::MapGameOptions options;
        options.home = "city_work_home";
        options.clockSpeed = 0;
        options.afterPass = &CwAfterPass;
        options.everyFrame = &CwCheckFrameLimit;
        options.desktopWidth = kCwWidth;
        options.desktopHeight = kCwHeight;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(CityWorkDlgGlTest, TheMarketDialogAtItsThreeStepsAndTheBarracksDialog) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_cw.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_cw.failure.empty()) << g_cw.failure;
    ASSERT_EQ(g_cw.shots.size(), 4u);
    const int steps[] = {0, 1, 2, 0};
    for (std::size_t i = 0; i < g_cw.shots.size(); ++i) {
        const CwShot& s = g_cw.shots[i];
        EXPECT_EQ(s.step, steps[i]) << s.name;
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    const CwBack& back = g_cw.back;
    ASSERT_TRUE(back.read) << "the dialog's back was not read";
    EXPECT_LE(back.spread, kCwBackSpread) << "the map shows through the back: its grey spans " << back.spread
                                          << " where no text is, in " << g_cw.shots[0].picture;
    EXPECT_GE(back.goldPixels, 20) << "the labels' gold was not found in the dialog's upper rows";
    EXPECT_GE(back.goldRatio, kCwGoldContrast) << "gold labels on a back of " << std::hex << back.face;
    EXPECT_GE(back.redRatio, kCwRedContrast) << "red warnings on a back of " << std::hex << back.face;
    EXPECT_TRUE(g_cw.marketClosed) << "the right clicks did not walk out of the market dialog";
    EXPECT_TRUE(g_cw.barracksClosed) << "the right click did not cancel the barracks dialog";
}

}  // namespace
}  // namespace zorel::test::city_work_scene
