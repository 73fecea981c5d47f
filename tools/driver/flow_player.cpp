#include "tools/driver/flow_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/frame_services.h"
#include "data/environment.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/house_gain_dlg.h"
#include "setup/hero_chart_win.h"
#include "setup/start_menu.h"
#include "ui/system/yes_no_box.h"
#include "platform/clock.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "platform/headless/input_feed.h"
#include "platform/headless/text_input_feed.h"
#include "platform/input.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "ui/system/save_load_flow.h"
#include "ui/system/save_load_win.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kFrameLimit = 5000;

struct PlayerState {
    int slot = 0;
    std::string comment;
    bool typed = false;
    int frames = 0;
    int settled = 0;
    int mouseX = 5;
    int mouseY = 5;
    std::deque<std::function<void()>> passes;
    void (*handleMessage)() = nullptr;
};
PlayerState g_player;

// A frame while a background job waits for its thread or runs on it gives that thread the
// processor for a moment, and does not count toward the frame limit: headless frames cost next to
// nothing, and on a busy machine the flows would otherwise spin their frames away before the job's
// thread is given a turn; the game's results do not depend on how many frames such a wait takes.
bool LetBackgroundJobsRun() {
    constexpr int kSlots = 8;
    for (int i = 0; i < kSlots; ++i) {
        const int state = GetBackgroundJobSlot(i).state;
        if (state == kJobWaiting || state == kJobRunning) {
            platform::SleepMs(1);
            return true;
        }
    }
    return false;
}

// A script that goes wrong ends the run, saying so.
bool PastFrameLimit(const char* flows) {
    if (++g_player.frames <= kFrameLimit) return false;
    std::fprintf(stderr, "zorel_driver: the scripted player of the %s gave up after %d frames\n", flows, kFrameLimit);
    RequestQuit();
    return true;
}

bool AnyBusy() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->IsBusy()) return true;
    return false;
}

void Move(int x, int y) {
    g_player.mouseX = x;
    g_player.mouseY = y;
    if (platform::Window* window = GetInputHostWindow()) platform::WindowFeed::MouseMoved(*window, x, y);
}

void QueueClick(int x, int y) {
    g_player.passes.push_back([x, y] {
        Move(x, y);
        platform::HeadlessInput::PushMouseButton(0, true);
    });
    g_player.passes.push_back([] { platform::HeadlessInput::PushMouseButton(0, false); });
    g_player.passes.push_back([] {});
    g_player.passes.push_back([] {});
}

// The pointer comes to rest over the place for a pass before the click, as a player's hand does:
// a button takes a press only once it knows the pointer is over it.
void QueuePointedClick(int x, int y) {
    g_player.passes.push_back([x, y] { Move(x, y); });
    g_player.passes.push_back([] {});
    QueueClick(x, y);
}

void QueueKey(std::uint8_t code) {
    g_player.passes.push_back([code] { platform::HeadlessInput::PushKey(code, true); });
    g_player.passes.push_back([code] { platform::HeadlessInput::PushKey(code, false); });
    g_player.passes.push_back([] {});
}

// What the player does next, once nothing animates: type the comment into an open text dialog,
// or find the slot's line in the slot window (scrolling towards it) and click it.
void Decide() {
    if (platform::IsTextInputOpen()) {
        if (g_player.typed) return;
        g_player.typed = true;
        const std::string comment = g_player.comment;
        if (!comment.empty()) g_player.passes.push_back([comment] { platform::HeadlessTextInput::Commit(comment); });
        QueueKey(platform::kKeyEnter);
        return;
    }
    const CWindowLayerSet& layers = GetWindowLayers();
    int highest = -1;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            const auto* line = dynamic_cast<const CSaveLoadSelectButton*>(control);
            if (line == nullptr || !line->IsVisible()) continue;
            if (line->slotNumber == g_player.slot && line->IsEnabled()) {
                // The pointer comes to rest on the line first: pressed where it last stood (over
                // the scroll bar, say, after a battle's click there), the press would go to what
                // lay under it then, and the list would turn to other slots under the click.
                const SViewRect rect = line->GetAbsoluteRect();
                QueuePointedClick(rect.x + rect.width / 2, rect.y + rect.height / 2);
                return;
            }
            if (line->slotNumber < kNoSaveSlot) highest = std::max(highest, line->slotNumber);
        }
    }
    if (highest < 0) return;
    const int step = highest < g_player.slot ? -120 : 120;
    g_player.passes.push_back([step] {
        Move(g_player.mouseX, g_player.mouseY);
        platform::HeadlessInput::PushMouseWheel(step);
    });
    // The bar moves in the next pass and the lines follow it in the one after.
    for (int i = 0; i < 4; ++i) g_player.passes.push_back([] {});
}

// Once per frame, before the frame's window message.
void StepPlayer() {
    if (g_player.handleMessage != nullptr) g_player.handleMessage();
    if (!LetBackgroundJobsRun() && PastFrameLimit("save and load windows")) return;
    if (!g_player.passes.empty()) {
        const std::function<void()> pass = g_player.passes.front();
        g_player.passes.pop_front();
        pass();
        return;
    }
    g_player.settled = AnyBusy() ? 0 : g_player.settled + 1;

    if (g_player.settled >= 2) Decide();
}

// The player at the controls for one flow.
class PlayerScope {
public:
    PlayerScope(int slot, const std::string& comment) {
        g_player = PlayerState{};
        g_player.slot = slot;
        g_player.comment = comment;
        frame_services::FrameServices services = frame_services::GetFrameServices();
        saved_ = services;
        g_player.handleMessage = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &StepPlayer;
        frame_services::InstallFrameServices(services);
        if (platform::Window* window = GetInputHostWindow()) {
            if (!window->IsActive()) platform::WindowFeed::Activated(*window, true);
            startX_ = window->CursorX();
            startY_ = window->CursorY();
        }
        wasPlaying_ = GetGameData().state.isPlaying;
        GetGameData().state.isPlaying = 0;
    }
    ~PlayerScope() {
        frame_services::InstallFrameServices(saved_);
        Move(startX_, startY_);
        GetGameData().state.isPlaying = wasPlaying_;
        g_player.passes.clear();
    }
    PlayerScope(const PlayerScope&) = delete;
    PlayerScope& operator=(const PlayerScope&) = delete;

private:
    frame_services::FrameServices saved_;
    std::uint8_t wasPlaying_ = 0;
    int startX_ = 0;
    int startY_ = 0;
};

// The setup flow's player: a click on the title once its prompt blinks, then a click on the
// start menu's button of the choice once the menu stands still.
struct SetupPlayerState {
    int choice = kStartChoiceNewGame;
    frame_services::FrameServices saved;
    bool installed = false;
    // The choice's button was clicked, and the menu came back after it.
    int clicks = 0;
    bool gaveUp = false;
    // Frames the player waits after a click on the menu, while it slides out.
    int waiting = 0;
};
// Longer than the menu's slide out.
constexpr int kMenuClickWait = 40;
SetupPlayerState g_setup;

bool MenuSettled(const CWindowLayerSet& layers) {
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* control : layers.Layer(layer)) {
            const auto* button = dynamic_cast<const CStartMenuButton*>(control);
            if (button != nullptr && button->id == kStartMenuFirstId + kStartMenuButtons - 1) {
                return button->alpha == 255 && button->x == 128;
            }
        }
    }
    return false;
}

// The player at the hero-story chart: the card he clicks once the chart takes input (-1: none),
// and whom he tells what the chart showed when there is no card to click.
struct HeroChartPlayState {
    int card = -1;
    HeroChartSeen seen = nullptr;
};
HeroChartPlayState g_hero;

// Points at the card of the chosen scenario, in the middle of its part within the viewport, and
// clicks it once the chart shows it under the pointer; false when the chart shows it nowhere
// enabled.
bool PlayHeroCard(const CHeroChartWin& chart, int scenario, bool* clicked) {
    const SHeroChartGeometry g = CurrentHeroChartGeometry();
    for (int k = 0; k < chart.buttonCount; ++k) {
        const CHeroChartButton& card = chart.buttons[static_cast<std::size_t>(k)];
        if (card.scenario != scenario || !card.IsVisible() || !card.IsEnabled()) continue;
        const SViewRect rect = card.GetAbsoluteRect();
        const int left = std::max(rect.x, 254);
        const int right = std::min(rect.x + rect.width, g.width - 91);
        if (left >= right) return false;
        const int x = (left + right) / 2;
        const int y = rect.y + rect.height / 2;
        if (GetWindowLayers().hovered != &card) {
            g_player.passes.push_back([x, y] { Move(x, y); });
            g_player.passes.push_back([] {});
            return true;
        }
        QueueClick(x, y);
        *clicked = true;
        return true;
    }
    return false;
}

// True while the chart is up: the player acts there once it takes input.
bool DecideHeroChart() {
    CHeroChartWin* chart = CurrentHeroChart;
    if (chart == nullptr || !chart->IsActive()) return false;
    if (chart->chartState != 2 || chart->previousState != 2 || AnyBusy()) return true;
    if (g_hero.card >= 0) {
        bool clicked = false;
        if (PlayHeroCard(*chart, g_hero.card, &clicked)) {
            if (clicked) g_hero.card = -1;
        } else {
            std::fprintf(stderr, "zorel_driver: the hero-story chart shows no open card of scenario %d\n", g_hero.card);
            g_setup.gaveUp = true;
            RequestQuit();
        }
        return true;
    }
    if (g_hero.seen != nullptr) {
        g_hero.seen(*chart);
        g_hero.seen = nullptr;
        RequestQuit();
    }
    return true;
}

void DecideSetup() {
    if (DecideHeroChart()) return;
    const CWindowLayerSet& layers = GetWindowLayers();
    // The first start's notice is read and closed by its button.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            const auto* box = dynamic_cast<const CCmnConfirmWinBase*>(control);
            if (box == nullptr || !box->IsVisible()) continue;
            if (!AnyBusy()) {
                const SViewRect rect = box->okButton.GetAbsoluteRect();
                QueueClick(rect.x + rect.width / 2, rect.y + rect.height / 2);
            }
            return;
        }
    }
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            if (const auto* title = dynamic_cast<const CTitleControl*>(control); title != nullptr) {
                if (title->titleState == 4) QueueClick(640, 360);
                return;
            }
            const auto* button = dynamic_cast<const CStartMenuButton*>(control);
            if (button == nullptr || button->id != kStartMenuFirstId + g_setup.choice) continue;
            // The menu stands still once its last button has slid in and the first start's notice
            // has been read.
            if (!MenuSettled(layers) || GetEnvironment().playConfig[kFirstStartByte] == 0) return;
            if (g_setup.waiting > 0) {
                --g_setup.waiting;
                return;
            }
            if (button->IsVisible() && button->IsEnabled() && button->alpha == 255 && button->x == 128) {
                // The menu back after the choice: it did not start a game.
                if (++g_setup.clicks > 1) {
                    g_setup.gaveUp = true;
                    RequestQuit();
                    return;
                }
                const SViewRect rect = button->GetAbsoluteRect();
                QueuePointedClick(rect.x + rect.width / 2, rect.y + rect.height / 2);
                g_setup.waiting = kMenuClickWait;
            }
            return;
        }
    }
}

void StepSetupPlayer() {
    if (g_setup.saved.handleOneWindowMessage != nullptr) g_setup.saved.handleOneWindowMessage();
    if (!LetBackgroundJobsRun() && PastFrameLimit("set-up")) return;
    if (!g_player.passes.empty()) {
        const std::function<void()> pass = g_player.passes.front();
        g_player.passes.pop_front();
        pass();
        return;
    }
    DecideSetup();
}

// The player in play: the government office that a new game's opening sends a serving officer
// into first is left by its leave button once it stands still (its entry has played the opening).
// Its own passes, so that it keeps clear of the flows' player.
struct OfficePlayerState {
    frame_services::FrameServices saved;
    bool installed = false;
    int settled = 0;
    std::deque<std::function<void()>> passes;
    // The house-gain dialog is answered too: its first facility that can be chosen.
    bool choosesHouses = false;
    int houseSettled = 0;
};
OfficePlayerState g_office;

// The pointer to the control's middle, a pass at rest, then a click and a few passes after it.
void QueueOfficeClick(const CCmnControl& control) {
    const SViewRect rect = control.GetAbsoluteRect();
    const int x = rect.x + rect.width / 2;
    const int y = rect.y + rect.height / 2;
    g_office.passes.push_back([x, y] { Move(x, y); });
    g_office.passes.push_back([] {});
    g_office.passes.push_back([] { platform::HeadlessInput::PushMouseButton(0, true); });
    g_office.passes.push_back([] { platform::HeadlessInput::PushMouseButton(0, false); });
    for (int i = 0; i < 4; ++i) g_office.passes.push_back([] {});
}

// The house-gain dialog on top, standing still: a click on its first enabled facility (the
// question after it is answered by the driver's yes/no double); true while the dialog is up.
bool DecideHouse() {
    auto* dialog = dynamic_cast<CHouseGainDlgBase*>(g_CmdDlgTop);
    if (dialog == nullptr || !dialog->IsVisible()) {
        g_office.houseSettled = 0;
        return false;
    }
    g_office.houseSettled = AnyBusy() ? 0 : g_office.houseSettled + 1;
    if (g_office.houseSettled < 2) return true;
    g_office.houseSettled = 0;
    for (std::size_t i = 0; i < dialog->slotButtons.size(); ++i) {
        const CStringButton& slot = dialog->slotButtons[i];
        if (!slot.IsVisible() || !slot.IsEnabled()) continue;
        std::printf("house choice: city %d, facility %d chosen in its dialog\n", dialog->conditions[i].city,
                    dialog->conditions[i].kind);
        QueueOfficeClick(slot);
        return true;
    }
    return true;
}

void DecideOffice() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* control : layers.Layer(layer)) {
            if (control->GetId() != cmdid::kOfficeLeave || !control->IsVisible() || !control->IsEnabled()) continue;
            QueueOfficeClick(*control);
            return;
        }
    }
}

void StepOfficePlayer() {
    if (g_office.saved.handleOneWindowMessage != nullptr) g_office.saved.handleOneWindowMessage();
    if (g_office.choosesHouses && g_office.passes.empty() && DecideHouse()) return;
    if (g_office.choosesHouses && !g_office.passes.empty() && dynamic_cast<CHouseGainDlgBase*>(g_CmdDlgTop) != nullptr) {
        const std::function<void()> pass = g_office.passes.front();
        g_office.passes.pop_front();
        pass();
        return;
    }
    if (GetCurrentOfficeWin() == nullptr) {
        g_office.passes.clear();
        g_office.settled = 0;
        return;
    }
    if (!g_office.passes.empty()) {
        const std::function<void()> pass = g_office.passes.front();
        g_office.passes.pop_front();
        pass();
        return;
    }
    g_office.settled = AnyBusy() ? 0 : g_office.settled + 1;
    if (g_office.settled >= 2) DecideOffice();
}

}  // namespace

void StartSetupPlayer(int choice) {
    if (g_setup.installed) return;
    g_player = PlayerState{};
    g_setup.choice = choice;
    g_setup.clicks = 0;
    g_setup.gaveUp = false;
    g_setup.waiting = 0;
    frame_services::FrameServices services = frame_services::GetFrameServices();
    g_setup.saved = services;
    services.handleOneWindowMessage = &StepSetupPlayer;
    frame_services::InstallFrameServices(services);
    g_setup.installed = true;
    if (platform::Window* window = GetInputHostWindow()) {
        if (!window->IsActive()) platform::WindowFeed::Activated(*window, true);
    }
}

bool SetupPlayerGaveUp() { return g_setup.gaveUp; }

void SetHeroChartPlay(int scenario, HeroChartSeen seen) {
    g_hero.card = scenario;
    g_hero.seen = seen;
}

void StopSetupPlayer() {
    if (!g_setup.installed) return;
    frame_services::InstallFrameServices(g_setup.saved);
    g_setup.installed = false;
    g_player.passes.clear();
}

void StartOfficePlayer() {
    if (g_office.installed) return;
    frame_services::FrameServices services = frame_services::GetFrameServices();
    g_office.saved = services;
    g_office.passes.clear();
    g_office.settled = 0;
    services.handleOneWindowMessage = &StepOfficePlayer;
    frame_services::InstallFrameServices(services);
    g_office.installed = true;
}

void SetHouseChoicePlay(bool on) { g_office.choosesHouses = on; }

void StopOfficePlayer() {
    if (!g_office.installed) return;
    frame_services::InstallFrameServices(g_office.saved);
    g_office.installed = false;
    g_office.passes.clear();
}

bool PlaySaveFlow(int slot, const std::string& comment) {
    PlayerScope player(slot, comment);
    return SaveGameFlow();
}

bool PlayLoadFlow(int slot) {
    PlayerScope player(slot, std::string());
    return LoadGameFlow();
}
