// A mission debate from the diplomacy command, on SDL's offscreen driver: a plain new game on the
// map, the player's officer given a letter of goodwill to another force; with that force's
// capital in focus he clicks the bar's office button and, in its menu, the negotiation, to put
// the letter to the force's ruler in person. The hall comes up with the parties in their seats
// and, while the two sides negotiate, the presented frame shows the hall, the host's and the
// envoy's figures where they sit, the speeches in the message window and the negotiation's header
// with both negotiators' names and faces; the negotiation runs to its end (the player's side
// choosing as the automatic commands would) and the map comes back, drawn as it was, with the
// same city in focus. Then the bar is back over the capital with its layers on: after an alliance
// with the city buttons it showed before; after an agreed goodwill, while the envoy stays at the
// host's court, with the stay's gauge in their place, and the buttons again once the stay ends.
// An envoy of the player's who looks at the strategic map from the hall
// before he answers sees the map drawn in place of the hall with the back button over it, and the
// back button brings the hall back at the same choice; one who carries a letter about an officer
// sees that officer's information over the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/main_frame.h"
#include "data/bushou.h"
#include "data/environment.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"
#include "lists/info_bushou_list.h"
#include "lists/info_list.h"
#include "lists/list_window.h"
#include "platform/sdl/test_events.h"
#include "render/view_set.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/player_dispatch.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"
#include "turn/bushou_behavior.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::mission_hall {
namespace {

constexpr int kMhFrameLimit = 30000;
constexpr int kMhWaitFrames = 3000;
constexpr int kMhSettleFrames = 60;
constexpr int kMhSpeechFrames = 40;
constexpr int kMhGoodwill = 30;
constexpr int kMhAlliance = 32;
// The play option that reads a shown text on by itself, and its setting of 90 frames a page.
constexpr std::size_t kMhAutoAdvance = 1;
constexpr std::uint8_t kMhReadOnAfter90 = 2;
// The hall under the header, between the screen's edges.
const SViewRect kMhHallArea{60, 300, 900, 400};

// The speeches shown in the hall's message window and read on by themselves while it runs; the
// reading player's answer and the setting as they were once it is put away.
struct MhSpeeches {
    const SMessageWinDouble* noted = nullptr;
    std::uint8_t readOnBefore = 0;
    bool shown = false;
    void Show() {
        if (shown) return;
        shown = true;
        noted = GetMessageWinDouble();
        InstallMessageWinDouble(nullptr);
        std::uint8_t& readOn = GetEnvironment().playConfig[kMhAutoAdvance];
        readOnBefore = readOn;
        readOn = kMhReadOnAfter90;
    }
    void Restore() {
        if (!shown) return;
        shown = false;
        GetEnvironment().playConfig[kMhAutoAdvance] = readOnBefore;
        InstallMessageWinDouble(noted);
    }
};

// What the bar shows over the focused city: its city buttons and the action gauge, and the
// switch counters of the bar's and the menus' layers.
struct MhBar {
    bool shown = false;
    int cityButtons = -1;
    bool gauge = false;
    int barLayerOff = -1;
    int menuLayerOff = -1;
};
MhBar MhReadBar() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CBtnMainCmdBase& bar = screen.m_MainCmdWin;
    return MhBar{screen.IsMainCmdWinShown(), bar.CountVisibleCityButtons(), bar.gauge.IsVisible(),
                 GetWindowLayers().DisableCounter(7), GetWindowLayers().DisableCounter(8)};
}

struct MhScene {
    bool onMap = false;
    bool started = false;
    bool read = false;
    bool hallShown = false;
    bool headerShown = false;
    int seatedShown = 0;
    bool namesShown = false;
    bool facesShown = false;
    bool speechShown = false;
    bool mapShown = false;
    bool backButtonShown = false;
    bool hallAgain = false;
    int mapLooks = 0;
    int clickX = 0;
    int clickY = 0;
    int phaseAfterMap = -1;
    mapgl::MapFrame hallFrame;
    mapgl::MapFrame mapFrame;
    bool back = false;
    bool ran = false;
    bool done = false;
    int frames = 0;
    int host = -1;
    int phaseAtEnd = -2;
    int cityBefore = -2;
    int cityAfter = -3;
    int commandCityBefore = -2;
    int commandCityAfter = -3;
    int hostCity = -1;
    mapgl::MapFrame mapBefore;
    int offTheMap = -1;
    int offTheHall = -1;
    // The letter he carries; the bar over the capital before the command, once the map is back
    // and once the action the negotiation gave him has ended.
    int kind = -1;
    MhBar barBefore;
    MhBar barAfter;
    MhBar barAfterAction;
    int actionKind = -1;
    bool actionRunning = false;
    MhSpeeches speeches;
    mapgl::MapFrame keptFrame;
    bool listShown = false;
    int listOfficer = -2;
    bool listClosed = false;
    std::string failure;
};
MhScene g_mh;

void MhFail(const std::string& why) {
    if (g_mh.failure.empty()) g_mh.failure = why;
    g_mh.done = true;
    frame_services::RequestQuit();
}

zessen::CFrame* MhHall() { return dynamic_cast<zessen::CFrame*>(GetCurrentFrame()); }

// A box about a seated party's middle on the screen.
SViewRect MhSeatBox(int seat) {
    const zessen::CUnit& u = zessen::GetDebateManager().seats[static_cast<std::size_t>(seat)];
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{u.position[0], u.position[1] + 120.0f, u.position[2], 1.0f});
    return SViewRect{static_cast<int>(s.x) - 10, static_cast<int>(s.y) - 24, 20, 48};
}


// Waits for the condition (a wait in vain fails the scene with `what`), then for it to hold the
// frames that let the screen settle, and asks for the next presented frame.
void MhQueueWaitThenAsk(std::function<bool()> condition, std::string what, int settle = kMhSettleFrames) {
    auto held = std::make_shared<int>(0);
    tour::GetScriptedPlayer().Queue([condition, what, settle, held] {
        if (!condition()) {
            if (++g_mh.frames > kMhWaitFrames) MhFail(what);
            *held = 0;
            return false;
        }
        if (++*held < settle) return false;
        g_mh.frames = 0;
        mapgl::AskForFrame();
        return true;
    });
}

// The hall in its opening phase, settled, and its frame asked for.
void MhQueueHallSettled() {
    MhQueueWaitThenAsk([] { return MhHall() != nullptr && zessen::GetDebateManager().phase == zessen::DP_MISSION_OPENING; },
                       "the hall never came up");
}

// On the map, once: the host is another force's ruler; false (the test failed) without one.
bool MhOnTheMap() {
    if (g_mh.onMap) return false;
    g_mh.onMap = true;
    zessen::InstallDebateSceneRunner(nullptr);
    const int self = GetPlayerBushouId();
    const int ownForce = GetPlayerForceId();
    for (int f = 0; f < CForce::kCount && g_mh.host < 0; ++f) {
        const CForce* force = FindForce(f);
        const int ruler = force != nullptr && f != ownForce ? force->GetRulerId() : -1;
        const CBushou* officer = ruler >= 0 && ruler != self ? FindBushou(ruler) : nullptr;
        // One at his capital, where an envoy finds him.
        if (officer != nullptr && officer->GetCityId() >= 0 && officer->GetLocationKind() != bushou_action::kWithArmy) g_mh.host = ruler;
    }
    if (g_mh.host < 0) MhFail("no other force's ruler to visit");
    return g_mh.host >= 0;
}

// The letter of the kind the player's officer carries to the host's force.
CNinmujou& MhLetter(int kind) {
    const int slot = CNinmujou::kCount - 1;
    CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(slot)];
    letter.Clear();
    letter.letterKind = kind;
    letter.bushouId[0] = static_cast<std::int16_t>(GetPlayerBushouId());
    letter.SetTargetWord(0, GetBushouForceId(FindBushou(g_mh.host)));
    letter.SetTargetWord(3, 1);
    FindBushou(GetPlayerBushouId())->ninmujouId = static_cast<std::int16_t>(slot);
    return letter;
}

// The envoy (the player) first looks at the map from the hall, then agrees.
int MhChoose(const zessen::SMissionChoice& /*choice*/) { return g_mh.mapLooks++ == 0 ? 2 : 0; }

// The map drawn in place of the hall with the back button over it, the button clicked, and the
// hall back at the choice the look interrupted.
void MhQueueTheMapView() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // The hall as it comes up, before he is asked.
    MhQueueHallSettled();
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_mh.hallFrame = mapgl::ShownFrame();
        return true;
    });
    MhQueueWaitThenAsk(
        [] {
            const zessen::CManager& m = zessen::GetDebateManager();
            return MhHall() != nullptr && m.phase == zessen::DP_MAP_VIEW && m.mapShown;
        },
        "the map was never shown from the hall");
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_mh.mapFrame = mapgl::ShownFrame();
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(g_mh.mapFrame, "mission_hall_map");
        // The map, not the hall, fills the middle of the screen.
        g_mh.mapShown = mapgl::ChangedPoints(g_mh.hallFrame, g_mh.mapFrame, kMhHallArea) >= 40;
        const zessen::CManager& m = zessen::GetDebateManager();
        const SViewRect button = m.backButton.buttons.buttons[0].GetAbsoluteRect();
        zorel::probes::SPictureProbe probe = g_mh.mapFrame.Probe();
        probe.ExpectAgainst("back button", button, 0xFF000000u);
        g_mh.backButtonShown = probe.misses.empty() && tour::FindShownControl(zessen::CBackButtonWinBase::kBackButton) != nullptr;
        const CCmnControl* back = tour::FindShownControl(zessen::CBackButtonWinBase::kBackButton);
        if (back == nullptr) {
            MhFail("the back button is not shown over the map");
            return true;
        }
        const SViewRect r = back->GetAbsoluteRect();
        g_mh.clickX = r.x + r.width / 2;
        g_mh.clickY = r.y + r.height / 2;
        return true;
    });
    // He clicks the back button.
    player.Queue([] { return platform::sdl::PushMouseMotion(g_mh.clickX, g_mh.clickY) || true; });
    player.QueueFrames(1);
    player.Queue([] { return platform::sdl::PushMouseButton(0, true, g_mh.clickX, g_mh.clickY) || true; });
    player.QueueFrames(1);
    player.Queue([] { return platform::sdl::PushMouseButton(0, false, g_mh.clickX, g_mh.clickY) || true; });
    MhQueueWaitThenAsk(
        [] {
            const zessen::CManager& m = zessen::GetDebateManager();
            if (MhHall() == nullptr || m.mapShown || m.phase == zessen::DP_MAP_VIEW) return false;
            if (g_mh.phaseAfterMap < 0) {
                const auto look = std::find(m.phases.begin(), m.phases.end(), zessen::DP_MAP_VIEW);
                if (look != m.phases.end() && look + 1 != m.phases.end()) g_mh.phaseAfterMap = *(look + 1);
            }
            return true;
        },
        "the back button never brought the hall back");
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        const mapgl::MapFrame& shown = mapgl::ShownFrame();
        zorel::probes::SPictureProbe hall = shown.Probe();
        hall.ExpectAgainst("hall", kMhHallArea, 0xFF000000u, 45);
        g_mh.hallAgain = hall.misses.empty() && mapgl::ChangedPoints(g_mh.mapFrame, shown, kMhHallArea) >= 40;
        return true;
    });
}

CInfoIchiranBushouList* MhOfficerList() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
        if (auto* list = dynamic_cast<CInfoIchiranBushouList*>(control); list != nullptr && list->IsVisible()) return list;
    return nullptr;
}

// A letter about an officer: the envoy looks at that officer's information over the hall, then
// the list is put away and he is asked again.
void MhQueueTheLettersOfficer() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    MhQueueHallSettled();
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_mh.hallFrame = mapgl::ShownFrame();
        return true;
    });
    MhQueueWaitThenAsk([] { return MhOfficerList() != nullptr; }, "the letter's officer was never shown");
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        const mapgl::MapFrame& shown = mapgl::ShownFrame();
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(shown, "mission_hall_letter_officer");
        const CInfoIchiranBushouList* list = MhOfficerList();
        if (list == nullptr) return true;
        const SViewRect box = list->GetAbsoluteRect();
        g_mh.listShown = mapgl::ChangedPoints(g_mh.hallFrame, shown, box) >= 40;
        g_mh.listOfficer = list->rows.size() == 1 && list->rows[0].record != nullptr ? list->rows[0].record->GetId() : -1;
        g_mh.clickX = box.x + box.width / 2;
        g_mh.clickY = box.y + box.height / 2;
        return true;
    });
    // The list is put away as its close does.
    player.Queue([] {
        if (CInfoIchiranBushouList* list = MhOfficerList()) list->endNow = true;
        return true;
    });
    player.Queue([] {
        if (MhOfficerList() != nullptr) {
            if (++g_mh.frames > kMhWaitFrames) MhFail("the officer's list never closed");
            return false;
        }
        g_mh.listClosed = true;
        return true;
    });
}

void MhQueueTheNegotiation() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // The parties in their seats while the host walks in, before anything covers them.
    MhQueueHallSettled();
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_mh.keptFrame = mapgl::ShownFrame();
        for (zessen::CUnit& u : zessen::GetDebateManager().seats) u.SetFigureVisible(false);
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        zessen::CManager& m = zessen::GetDebateManager();
        for (const int seat : {zessen::kSeatEnvoy, zessen::kSeatHost})
            if (mapgl::ChangedPoints(g_mh.keptFrame, mapgl::ShownFrame(), MhSeatBox(seat)) >= 8) ++g_mh.seatedShown;
        for (zessen::CUnit& u : m.seats) u.SetFigureVisible(true);
        return true;
    });
    // A speech of the negotiation in the message window, before the header is probed.
    // The text has faded in.
    MhQueueWaitThenAsk(
        [] {
            const zessen::CManager& m = zessen::GetDebateManager();
            const bool talking = m.phase >= zessen::DP_MISSION_OPENING && m.phase <= zessen::DP_MISSION_CONCLUSION;
            return MhHall() != nullptr && talking && GetMessageWin().IsVisible();
        },
        "the negotiation never showed a speech", kMhSpeechFrames);
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "mission_hall_speech");
        zorel::probes::SPictureProbe speech = mapgl::ShownFrame().Probe();
        // The text's strokes against the window's own colour below them.
        const SViewRect box = GetMessageWin().LayoutRect();
        const std::uint32_t window = speech.At(box.x + 24, box.y + box.height - 12);
        const SViewRect line{box.x + 100, box.y + 16, box.width - 260, 40};
        speech.ExpectAgainst("speech", line, window, 10, 40, 60);
        g_mh.speechShown = speech.misses.empty();
        return true;
    });
    // The faces have had time to load.
    MhQueueWaitThenAsk(
        [] {
            const zessen::CManager& m = zessen::GetDebateManager();
            return MhHall() != nullptr && m.negotiationShown && m.phase <= zessen::DP_MISSION_CONCLUSION;
        },
        "the negotiation's header never came up");
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        const mapgl::MapFrame& shown = mapgl::ShownFrame();
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(shown, "mission_hall");
        zessen::CManager& m = zessen::GetDebateManager();
        g_mh.read = true;
        zorel::probes::SPictureProbe hall = shown.Probe();
        hall.ExpectAgainst("hall", kMhHallArea, 0xFF000000u, 45);
        g_mh.hallShown = hall.misses.empty();
        zorel::probes::SPictureProbe header = shown.Probe();
        header.ExpectAgainst("header", m.negotiation.header.GetAbsoluteRect(), 0xFF000000u);
        g_mh.headerShown = header.misses.empty();
        const auto& texts = m.negotiation.header.texts;
        g_mh.namesShown = texts[1][0] != '\0' && texts[2][0] != '\0';
        // A portrait is hidden in the frames its face is still loading.
        const auto& portraits = m.negotiation.header.prims.portraits;
        g_mh.facesShown = !portraits[0].IsHidden() && !portraits[1].IsHidden();
        return true;
    });
}

// The negotiation entry the office's menu offers (the first meeting's or a later one's), or null.
const CCmnControl* MhNegotiationEntry() {
    for (const int id : {cmdid::kOfficeCommandA, cmdid::kOfficeCommandA2})
        if (const CCmnControl* entry = tour::FindShownControl(id); entry != nullptr && entry->IsEnabled()) return entry;
    return nullptr;
}

// After the frames that let the screen settle, the presented frame read and handed on.
void MhReadSettled(std::function<void(const mapgl::MapFrame&)> read) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueFrames(kMhSettleFrames);
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([read] {
        if (!mapgl::FrameRead()) return false;
        read(mapgl::ShownFrame());
        return true;
    });
}

// The action the negotiation gave the player's officer comes to its due day: its due handler
// runs as the day's dispatch runs it, and the bar is read once the map has settled again.
void MhQueueTheActionsEnd(int action) {
    tour::GetScriptedPlayer().Queue([action] {
        // The handler's speeches run frames of their own, which come back to this step.
        if (g_mh.actionRunning) return false;
        g_mh.actionRunning = true;
        CBushouBehavior& record = GetGameData().bushouBehaviors[static_cast<std::size_t>(action)];
        g_mh.actionKind = record.kind;
        const BushouBehaviorHandler due = record.kind < g_BushouBehaviorDueHandlers.size() ? g_BushouBehaviorDueHandlers[record.kind] : nullptr;
        if (due == nullptr) {
            MhFail("the negotiation's action has no due handler");
            return true;
        }
        SBushouBehaviorContext& context = GetBushouBehaviorDueContext();
        context.record = &record;
        // Its words and its question go to the test's message window, which answers for him.
        due(context);
        context.record = nullptr;
        g_mh.actionRunning = false;
        return true;
    });
    MhReadSettled([](const mapgl::MapFrame&) {
        g_mh.barAfterAction = MhReadBar();
        g_mh.done = true;
        frame_services::RequestQuit();
    });
}

// The hall put away: the map's frame current again, its frame read once it has settled, and
// compared with the map before the command and with the hall.
void MhQueueTheReturn() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        zessen::CManager& m = zessen::GetDebateManager();
        if (MhHall() != nullptr || m.phase != -1) return false;
        m.computerChoices = false;
        g_mh.speeches.Restore();
        if (!g_mh.read && g_mh.failure.empty()) {
            g_mh.failure = "the negotiation ended before the header was read; its phases:";
            for (const int p : m.phases) g_mh.failure += " " + std::to_string(p);
        }
        g_mh.ran = std::find(m.phases.begin(), m.phases.end(), zessen::DP_MISSION_OPENING) != m.phases.end();
        g_mh.phaseAtEnd = m.phase;
        g_mh.back = dynamic_cast<CMainFrame*>(GetCurrentFrame()) != nullptr;
        g_mh.cityAfter = GetMapFocus().closeUpCity;
        g_mh.commandCityAfter = GetFocusedCommandCity();
        return true;
    });
    MhReadSettled([](const mapgl::MapFrame& shown) {
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(shown, "mission_hall_map_again");
        g_mh.offTheMap = mapgl::ChangedPoints(g_mh.mapBefore, shown, kMhHallArea);
        g_mh.offTheHall = mapgl::ChangedPoints(g_mh.keptFrame, shown, kMhHallArea);
        g_mh.barAfter = MhReadBar();
        const CBushou* envoy = GetPlayerBushou();
        const int action = envoy != nullptr ? envoy->behaviorId : -1;
        if (action < 0 || action >= CBushouBehavior::kCount) {
            g_mh.done = true;
            frame_services::RequestQuit();
            return;
        }
        MhQueueTheActionsEnd(action);
    });
}

// The office's menu open at the host's capital: he clicks its negotiation entry, and the hall
// comes up, plays out and is put away.
void MhPhaseNegotiationEntry() {
    const CCmnControl* entry = MhNegotiationEntry();
    if (entry == nullptr) {
        MhFail("the office's menu offers no negotiation");
        return;
    }
    zessen::GetDebateManager().computerChoices = true;
    g_mh.speeches.Show();
    tour::GetScriptedPlayer().QueueClick(*entry);
    MhQueueTheNegotiation();
    MhQueueTheReturn();
}

// The map at rest over the host's capital is read; he clicks the bar's office button.
void MhPhaseOfficeButton() {
    MhReadSettled([](const mapgl::MapFrame& shown) {
        g_mh.mapBefore = shown;
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(shown, "mission_hall_map_before");
        g_mh.cityBefore = GetMapFocus().closeUpCity;
        g_mh.commandCityBefore = GetFocusedCommandCity();
        g_mh.barBefore = MhReadBar();
        CCityCmdButton& office = GetStrategyWinMgr().m_MainCmdWin.CityButton(cmdid::kCityOffice);
        if (!office.IsVisible() || !office.IsEnabled()) {
            MhFail("the bar offers no office at the host's capital");
            return;
        }
        tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
        player.QueueClick(office);
        player.Queue([] {
            if (MhNegotiationEntry() == nullptr) {
                if (++g_mh.frames > kMhWaitFrames) MhFail("the office's menu never offered the negotiation");
                return false;
            }
            g_mh.frames = 0;
            return true;
        });
        player.QueueFrames(kMhSettleFrames);
        player.Queue([] {
            if (!g_mh.done) MhPhaseNegotiationEntry();
            return true;
        });
    });
}

// The letter of goodwill given to the player's officer, who has come to the host's capital; the
// capital focused on the map as a click on it focuses it; the command itself is the player's to
// open.
void MhAfterPass() {
    if (!MhOnTheMap()) return;
    g_mh.started = true;
    (void)MhLetter(g_mh.kind);
    const CBushou* host = FindBushou(g_mh.host);
    g_mh.hostCity = host != nullptr ? host->GetCityId() : -1;
    // He has travelled there: the office's commands are for the city he stands in.
    if (CBushou* envoy = GetPlayerBushou(); envoy != nullptr && g_mh.hostCity >= 0) envoy->SetPresentCityId(g_mh.hostCity);
    if (!mapgl::FocusCityClose(g_mh.hostCity)) {
        MhFail("the host has no capital to focus");
        return;
    }
    MhPhaseOfficeButton();
}

// The envoy of the player's puts his letter to the host in the hall, the choices his hook's; the
// scene ends with the hall put away.
void MhHoldInTheHall(const CNinmujou& letter) {
    DebateRequest r;
    r.Init(-1, -1, 0, 1, 0);
    r.parties = {GetPlayerBushouId(), -1, g_mh.host, -1, -1, -1, -1, -1, -1};
    r.missionValues = {GetPlayerBushouId(), g_mh.host};
    r.letter = &letter;
    r.missionKind = letter.letterKind;
    r.missionDebate = 1;
    zessen::CManager& m = zessen::GetDebateManager();
    m.choiceHook = &MhChoose;
    g_mh.speeches.Show();
    (void)r.StartDebate();
    g_mh.speeches.Restore();
    m.choiceHook = nullptr;
    g_mh.phaseAtEnd = m.phase;
    g_mh.back = MhHall() == nullptr;
    g_mh.done = true;
    frame_services::RequestQuit();
}

// Once, from the map's pass (inner passes of the hall's own frames find it started).
template <class Hold>
void MhOnce(Hold hold) {
    if (!MhOnTheMap()) return;
    tour::GetScriptedPlayer().Queue([hold] {
        if (g_mh.started) return true;
        g_mh.started = true;
        hold();
        return false;
    });
}

// The player's officer carries a letter of alliance to another force's ruler as its envoy.
void MhAfterPassMapLook() {
    MhOnce([] {
        MhQueueTheMapView();
        MhHoldInTheHall(MhLetter(kMhAlliance));
    });
}

// The envoy carries a letter that asks for the host himself.
void MhAfterPassLetter() {
    MhOnce([] {
        MhQueueTheLettersOfficer();
        CNinmujou& letter = MhLetter(31);
        letter.SetTargetWord(2, 2);
        letter.SetTargetWord(3, g_mh.host);
        // The list itself, not the answer of a player who never looks.
        const InfoBrowseDouble answer = GetInfoBrowseDouble();
        InstallInfoBrowseDouble(nullptr);
        MhHoldInTheHall(letter);
        InstallInfoBrowseDouble(answer);
    });
}

void MhCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kMhFrameLimit || g_mh.done) return;
    MhFail("the negotiation did not come to its end");
}

// The bar shown again over the capital, its layers switched on as before the command.
void ExpectBarBack(const MhBar& bar) {
    EXPECT_TRUE(bar.shown) << "the command bar is shown";
    EXPECT_EQ(bar.barLayerOff, g_mh.barBefore.barLayerOff) << "the bar's layer is on again";
    EXPECT_EQ(bar.menuLayerOff, g_mh.barBefore.menuLayerOff) << "the menus' layer is on again";
}

class MissionHallGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_mh = MhScene{};
        g_mh.kind = Named("Alliance") ? kMhAlliance : kMhGoodwill;
        mapgl::MapGameOptions options;
        options.home = "mission_hall_home";
        options.clockSpeed = 0;
        options.afterPass = Named("Map") ? &MhAfterPassMapLook : Named("Letter") ? &MhAfterPassLetter : &MhAfterPass;
        options.everyFrame = &MhCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        g_mh.speeches.Restore();
        run_.Stop();
    }
    // The case's name begins with the word.
    [[nodiscard]] static bool Named(const char* word) {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find(word) == 0;
    }
    mapgl::MapGameRun run_;
};

TEST_F(MissionHallGlTest, TheNegotiationFromTheOfficesMenuShowsItsHeaderOverTheSeatedHallAndTheMapComesBack) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_mh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_mh.started) << g_mh.failure;
    ASSERT_TRUE(g_mh.read) << g_mh.failure;
    EXPECT_TRUE(g_mh.hallShown) << "the hall stands behind the parties";
    EXPECT_TRUE(g_mh.headerShown) << "the negotiation's header is drawn";
    EXPECT_TRUE(g_mh.namesShown) << "the header names both negotiators";
    EXPECT_TRUE(g_mh.facesShown) << "the header shows both negotiators' faces";
    EXPECT_TRUE(g_mh.speechShown) << "a speech of the negotiation is on the screen";
    EXPECT_EQ(g_mh.seatedShown, 2) << "the envoy and the host sit in the hall";
    EXPECT_TRUE(g_mh.ran) << "the office's negotiation held the mission debate";
    EXPECT_TRUE(g_mh.back) << "the map's frame is current again";
    EXPECT_EQ(g_mh.phaseAtEnd, -1) << "the hall was put away";
    // The host's capital stays in focus, and the map, not the hall, is on the screen.
    EXPECT_EQ(g_mh.cityBefore, g_mh.hostCity);
    EXPECT_EQ(g_mh.commandCityBefore, g_mh.hostCity);
    EXPECT_EQ(g_mh.cityAfter, g_mh.cityBefore) << "the same city is in focus";
    EXPECT_EQ(g_mh.commandCityAfter, g_mh.commandCityBefore) << "the bar's commands are for the same city";
    EXPECT_GE(g_mh.offTheHall, 40) << "the hall is gone from the screen";
    EXPECT_LT(g_mh.offTheMap * 10, g_mh.offTheHall) << "the map is drawn as it was before the command";
    // The goodwill agreed, the envoy stays at the host's court: the bar is back with the stay's
    // gauge in place of the city buttons, and the buttons come back when the stay ends.
    ExpectBarBack(g_mh.barAfter);
    EXPECT_EQ(g_mh.actionKind, 31) << "the goodwill's stay";
    EXPECT_TRUE(g_mh.barAfter.gauge) << "the stay's gauge stands over the capital";
    EXPECT_EQ(g_mh.barAfter.cityButtons, 0) << "a busy officer is offered no city work";
    ExpectBarBack(g_mh.barAfterAction);
    EXPECT_FALSE(g_mh.barAfterAction.gauge) << "the stay has ended";
    EXPECT_GT(g_mh.barAfterAction.cityButtons, 0) << "the bar's city buttons are shown again";
    EXPECT_TRUE(g_mh.failure.empty()) << g_mh.failure;
}

TEST_F(MissionHallGlTest, AllianceNegotiatedFromTheOfficesMenuGivesTheBarItsCityButtonsBack) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_mh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_mh.started) << g_mh.failure;
    ASSERT_TRUE(g_mh.ran) << "the office's negotiation held the mission debate";
    EXPECT_TRUE(g_mh.back) << "the map's frame is current again";
    ASSERT_GT(g_mh.barBefore.cityButtons, 0);
    ExpectBarBack(g_mh.barAfter);
    EXPECT_EQ(g_mh.actionKind, -1) << "an alliance leaves the envoy free";
    EXPECT_FALSE(g_mh.barAfter.gauge);
    EXPECT_EQ(g_mh.barAfter.cityButtons, g_mh.barBefore.cityButtons) << "the bar's city buttons are shown again";
    EXPECT_TRUE(g_mh.failure.empty()) << g_mh.failure;
}

TEST_F(MissionHallGlTest, MapLookedAtFromTheHallIsDrawnInItsPlaceAndTheBackButtonBringsTheHallBack) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_mh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_mh.started) << g_mh.failure;
    EXPECT_TRUE(g_mh.mapShown) << "the map is drawn in place of the hall while he looks at it";
    EXPECT_TRUE(g_mh.backButtonShown) << "the back button stands over the map";
    EXPECT_TRUE(g_mh.hallAgain) << "the back button brings the hall back";
    EXPECT_EQ(g_mh.phaseAfterMap, zessen::DP_MISSION_ENVOY_CHOICE) << "back at the choice the look interrupted";
    EXPECT_EQ(g_mh.mapLooks, 2) << "the choice is asked again after the look";
    EXPECT_TRUE(g_mh.back) << "the map's frame is current again";
    EXPECT_EQ(g_mh.phaseAtEnd, -1) << "the hall was put away";
    EXPECT_TRUE(g_mh.failure.empty()) << g_mh.failure;
}

TEST_F(MissionHallGlTest, LettersOfficerIsShownOverTheHallAndTheChoiceComesBack) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_mh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_mh.started) << g_mh.failure;
    EXPECT_TRUE(g_mh.listShown) << "the officer's information list is drawn over the hall";
    EXPECT_EQ(g_mh.listOfficer, g_mh.host) << "the list shows the letter's officer";
    EXPECT_TRUE(g_mh.listClosed) << "the list goes away";
    EXPECT_EQ(g_mh.mapLooks, 2) << "the choice is asked again after the list";
    EXPECT_TRUE(g_mh.back) << "the map's frame is current again";
    EXPECT_EQ(g_mh.phaseAtEnd, -1) << "the hall was put away";
    EXPECT_TRUE(g_mh.failure.empty()) << g_mh.failure;
}

}  // namespace
}  // namespace zorel::test::mission_hall
