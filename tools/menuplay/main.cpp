// zorel_menuplay: the game as a player meets it, on the windowed back end, saving and loading
// through the map screen's system menu. The new game's opening is read and the government office
// it sends the officer into first is left by its leave button. Once the demo game's map is up it clicks the map's system
// button 269 and works the system menu it opens with the window system's own mouse and key
// events: save, slot 3, the comment "12:30" typed key by key, read the notice on;
// then load, slot 3, yes. Once the resume flow has restored the loaded game it saves it once more
// (slot 4), tells whether the two saves hold the same game, and ends. The title and the start menu
// are passed through the start menu's script (new game), as the flow tests pass them.
//
//   zorel_menuplay            (SDL_VIDEODRIVER=offscreen runs it without a display)
//
// Exit code 0 when both saves hold the same game, 1 otherwise.
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "events/story/event_scene.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/new_game_opening.h"
#include "screens/strategy_screen.h"
#include "setup/new_game_setup.h"
#include "setup/scenario_select.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "ui/system/help_dlg.h"
#include "ui/system/save_load_win.h"
#include "ui/system/system_menu.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSlot = 2;       // "slot 3" to the player
constexpr int kCheckSlot = 3;  // the resumed game's own save
constexpr const char* kComment = "12:30";
constexpr int kFrameLimit = 20000;
constexpr int kSystemMenuButton = 269;

// What the player waits for and then does.
enum class Step { MenuForSave, SaveLine, Comment, SavedNotice, MenuForLoad, LoadLine, LoadQuestion, Done };

struct Player {
    Step step = Step::MenuForSave;
    int frames = 0;
    int settled = 0;
    int x = 5;
    int y = 5;
    std::deque<std::function<void()>> passes;
    void (*handleMessage)() = nullptr;
    bool opened = false;
    bool resumed = false;
    bool same = false;
};
Player g_player;

const CCmnControl* FindControl(int id) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->GetId() == id && control->IsVisible()) return control;
    return nullptr;
}

const CCmnControl* FindSlotLine(int slot) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (const auto* line = dynamic_cast<const CSaveLoadSelectButton*>(control);
                line != nullptr && line->IsVisible() && line->IsEnabled() && line->slotNumber == slot)
                return line;
    return nullptr;
}

bool FindShownHelp() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (dynamic_cast<const CHelpInfoDlgBase*>(control) != nullptr && control->IsVisible()) return true;
    return false;
}

bool MessageWindowShown() {
    const CFrame* frame = GetCurrentFrame();
    return frame != nullptr && frame->message.IsVisible();
}

void QueueClick(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    const int x = r.x + r.width / 2;
    const int y = r.y + r.height / 2;
    g_player.passes.push_back([x, y] {
        g_player.x = x;
        g_player.y = y;
        (void)platform::sdl::PushMouseMotion(x, y);
    });
    g_player.passes.push_back([x, y] { (void)platform::sdl::PushMouseButton(0, true, x, y); });
    g_player.passes.push_back([x, y] { (void)platform::sdl::PushMouseButton(0, false, x, y); });
    for (int i = 0; i < 3; ++i) g_player.passes.push_back([] {});
}

// A key as the window system reports typing: down, the text it types, up.
void QueueKey(char key, bool types) {
    g_player.passes.push_back([key, types] {
        (void)platform::sdl::PushKeyEvent(key, true);
        if (types) {
            const char text[2] = {key, '\0'};
            (void)platform::sdl::PushTextEvent(text);
        }
    });
    g_player.passes.push_back([key] { (void)platform::sdl::PushKeyEvent(key, false); });
    g_player.passes.push_back([] {});
}

// The next thing to do once nothing on the screen moves; false while it is not there yet.
bool Act() {
    switch (g_player.step) {
    case Step::MenuForSave:
    case Step::MenuForLoad: {
        const int entry = g_player.step == Step::MenuForSave ? kMenuSave : kMenuLoad;
        const CCmnControl* button = FindControl(kSystemMenuFirstId + entry);
        if (button == nullptr || !button->IsEnabled()) return false;
        QueueClick(*button);
        g_player.step = g_player.step == Step::MenuForSave ? Step::SaveLine : Step::LoadLine;
        return true;
    }
    case Step::SaveLine:
    case Step::LoadLine: {
        const CCmnControl* line = FindSlotLine(kSlot);
        if (line == nullptr) return false;
        QueueClick(*line);
        g_player.step = g_player.step == Step::SaveLine ? Step::Comment : Step::LoadQuestion;
        return true;
    }
    case Step::Comment:
        if (!platform::IsTextInputOpen()) return false;
        for (const char* c = kComment; *c != '\0'; ++c) QueueKey(*c, true);
        QueueKey('\r', false);
        g_player.step = Step::SavedNotice;
        return true;
    case Step::SavedNotice:
        if (!MessageWindowShown()) return false;
        QueueKey('\r', false);
        g_player.step = Step::MenuForLoad;
        return true;
    case Step::LoadQuestion:
        if (!MessageWindowShown()) return false;
        QueueKey('y', false);
        g_player.step = Step::Done;
        return true;
    case Step::Done: return false;
    }
    return false;
}

// A right click in the middle of the screen.
void QueueRightClick() {
    const int x = GetScreenWidth() / 2;
    const int y = GetScreenHeight() / 2;
    g_player.passes.push_back([x, y] { (void)platform::sdl::PushMouseMotion(x, y); });
    g_player.passes.push_back([x, y] { (void)platform::sdl::PushMouseButton(1, true, x, y); });
    g_player.passes.push_back([x, y] { (void)platform::sdl::PushMouseButton(1, false, x, y); });
    for (int i = 0; i < 3; ++i) g_player.passes.push_back([] {});
}

// Before the map's first pass: the new game's opening is read (its scene's messages and its own
// passed with the return key, its one-time help closed with a right click), and the government office that it
// sends a serving officer into is left by its leave button, each once the screen stands still.
void StepOffice() {
    if (!g_player.passes.empty()) {
        const std::function<void()> pass = g_player.passes.front();
        g_player.passes.pop_front();
        pass();
        return;
    }
    const bool office = GetCurrentOfficeWin() != nullptr;
    if (!office && !IsPlayerOpeningPending() && !IsEventSceneOpen()) {
        g_player.settled = 0;
        return;
    }
    g_player.settled = GetWindowLayers().IsAnyControlBusy() ? 0 : g_player.settled + 1;
    if (g_player.settled < 2) return;
    const CCmnControl* leave = FindControl(cmdid::kOfficeLeave);
    if (FindShownHelp()) {
        QueueRightClick();
    } else if (MessageWindowShown()) {
        QueueKey('\r', false);
    } else if (office && leave != nullptr && leave->IsEnabled()) {
        QueueClick(*leave);
    } else {
        return;
    }
    g_player.settled = 0;
}

// Once per frame, before the frame's window messages are handled.
void StepPlayer() {
    // The whole play, the opening's office included, ends within the frame limit, however slow
    // the machine that draws the frames.
    if (++g_player.frames > kFrameLimit) {
        std::fprintf(stderr, "zorel_menuplay: the menu did not come to its end\n");
        RequestQuit();
    } else if (!g_player.opened) {
        StepOffice();
    } else if (!g_player.passes.empty()) {
        const std::function<void()> pass = g_player.passes.front();
        g_player.passes.pop_front();
        pass();
    } else {
        g_player.settled = GetWindowLayers().IsAnyControlBusy() ? 0 : g_player.settled + 1;
        if (g_player.settled >= 2 && Act()) g_player.settled = 0;
    }
    if (g_player.handleMessage != nullptr) g_player.handleMessage();
}

bool ReadBody(int slot, std::vector<std::uint8_t>* body) {
    std::string path;
    std::string bytes;
    if (!SaveSlotPath(path, slot) || !platform::ReadWholeFile(path, bytes) || bytes.size() != kSaveSlotFileSize) return false;
    std::vector<std::uint8_t> area(bytes.begin(), bytes.begin() + kSaveHeaderAreaSize);
    body->assign(bytes.begin() + kSaveHeaderAreaSize, bytes.end());
    return UnscrambleSaveSlot(area.data(), body->data());
}

// The resumed game, saved again, against the save it came from.
void CompareResumedGame() {
    SSaveSlotHeader header;
    if (!ProbeSaveSlot(kSlot, &header)) {
        std::printf("slot %d does not hold a save\n", kSlot + 1);
        return;
    }
    std::printf("slot %d: \"%s\"\n", kSlot + 1, header.comment.data());
    std::vector<std::uint8_t> saved;
    std::vector<std::uint8_t> again;
    if (!WriteSaveSlot(kCheckSlot, "again") || !ReadBody(kSlot, &saved) || !ReadBody(kCheckSlot, &again)) {
        std::printf("the saves cannot be read back\n");
        return;
    }
    g_player.same = saved == again && std::strcmp(header.comment.data(), kComment) == 0;
    std::printf("the resumed game saves %s body\n", saved == again ? "the same" : "another");
}

// The first pass on the map: the system menu, worked to its end.
void AfterPass() {
    if (g_player.opened) return;
    g_player.opened = true;
    g_player.passes.clear();
    g_player.settled = 0;
    frame_services::FrameServices services = frame_services::GetFrameServices();
    if (services.handleOneWindowMessage != &StepPlayer) {
        g_player.handleMessage = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &StepPlayer;
        frame_services::InstallFrameServices(services);
    }
    if (platform::Window* window = GetInputHostWindow(); window != nullptr && !window->IsActive()) {
        platform::WindowFeed::Activated(*window, true);
    }
    // The map's own button opens the menu: the strategy loop's mouse dispatch clicks it.
    QueueClick(GetStrategyWinMgr().m_SystemButtonWin.Button(kSystemMenuButton));
}

// The start menu's choices: a new game once, then the end of the frame.
int StartMenuChoice() {
    static bool started = false;
    if (started) return kStartChoiceEnded;
    started = true;
    return kStartChoiceNewGame;
}

// The resume flow has restored the loaded game and play would go on: it is compared instead.
int ObserveFlows(int flowIndex, int next) {
    if (flowIndex == kFlowSetup && !g_player.opened) {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.handleOneWindowMessage != &StepPlayer) {
            g_player.handleMessage = services.handleOneWindowMessage;
            services.handleOneWindowMessage = &StepPlayer;
            frame_services::InstallFrameServices(services);
        }
        if (platform::Window* window = GetInputHostWindow(); window != nullptr && !window->IsActive())
            platform::WindowFeed::Activated(*window, true);
    }
    if (flowIndex != kFlowResume || g_player.step != Step::Done || g_player.resumed) return next;
    g_player.resumed = true;
    if (next != kFlowMain) {
        std::printf("the loaded game does not resume\n");
        return kFlowQuit;
    }
    CompareResumedGame();
    return kFlowQuit;
}

}  // namespace

int main() {
    platform::InstallEndSignalHandlers();
    SetDataArchiveFolder(DefaultDataFolder());
    // The frames pace themselves on the frame clock, not the wall clock: each moves it by its own
    // length once the game's other threads have done what it handed them, so that the player's
    // frames come as fast as the machine plays them and as many as in real time.
    platform::sdl::SetFramesStepped(true);
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel_menuplay: the platform layer cannot start\n");
        return 1;
    }
    // The clock runs, so that the loop's passes (and with them the opening of the menu) come.
    GetStrategyLoopSettings().runClockAtSpeed = 0;
    GetStrategyLoopSettings().afterPass = &AfterPass;
    // Nothing reads the pictures: the game draws every frame as ever, but the software renderer
    // shades none of the screen (on it the frames' pixels cost most of the run).
    platform::sdl::SetScreenDrawsDropped(true);
    SetFlowObserver(&ObserveFlows);
    SetStartMenuScript(&StartMenuChoice);
    // The new game's set-up takes the plain choices (the demo scenario, its first officer in play).
    NewGameSetupScript setupScript = PlainNewGameScript();
    setupScript.inlineJobs = true;
    SetNewGameSetupScript(&setupScript);
    SetScenarioSelectScript(&GetSetupScenario);
    {
        CStaticObjectsScope staticObjects;
        (void)AppMain();
    }
    SetFlowObserver(nullptr);
    SetStartMenuScript(nullptr);
    SetNewGameSetupScript(nullptr);
    SetScenarioSelectScript(nullptr);
    platform::ShutDown();
    platform::RemoveEndSignalHandlers();
    return g_player.same ? 0 : 1;
}
