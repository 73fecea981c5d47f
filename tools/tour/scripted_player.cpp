#include "tools/tour/scripted_player.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/main_frame.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "events/story/event_scene.h"
#include "platform/sdl/test_events.h"
#include "render/post_effect_manager.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/new_game_opening.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tools/windowed_tool.h"
#include "ui/system/help_dlg.h"
#include "ui/system/message_faces.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace tour {

namespace {

namespace fs = std::filesystem;

// Frames the start menu is left to settle after a click of it before it is clicked again (the
// click may have gone to a button still sliding in).
constexpr int kMenuClickInterval = 80;
// Frames between two answers to the opening, so that each lands once the last has taken.
constexpr int kOpeningAnswerInterval = 20;

// Play on the map has started (the game records are the main thread's to read).
bool PlayOnTheMap() {
    return !game_data_detail::g_ownedByJob.load(std::memory_order_relaxed) && GetGameData().state.isPlaying != 0;
}

// What a drawn frame of the map moves on besides its picture: the sea clouds.
void MoveOnAsADrawnFrame() {
    CPostEffectManager* effects = GetPostEffectManager();
    if (effects != nullptr && StrategySetupDone != 0 && IsStrategyFrameReady()) effects->heightFog.AdvanceClouds();
}

void StepInstalled() { GetScriptedPlayer().Step(); }
void PresentInstalled() { GetScriptedPlayer().Present(); }

}  // namespace

void UseHomeFolders(const std::string& home) {
    std::error_code error;
    for (const char* sub : {"config", "documents", "runtime"}) fs::create_directories(fs::path(home) / sub, error);
    fs::permissions(fs::path(home) / "runtime", fs::perms::owner_all, error);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (fs::path(home) / "config").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (fs::path(home) / "documents").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (fs::path(home) / "runtime").c_str(), 1);
}

const CCmnControl* FindShownControl(int id) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->GetId() == id && control->IsVisible()) return control;
    return nullptr;
}

bool TitleStandsLit() {
    const CTitleControl* title = FindShown<CTitleControl>();
    return title != nullptr && title->titleState == 4 && CTitleControl::PromptAlpha(4, title->counter) >= 250;
}

bool NoticeStandsOpen() {
    const CCmnConfirmWinBase* notice = FindShown<CCmnConfirmWinBase>();
    return notice != nullptr && notice->IsActive();
}

bool MessageFacesMoving() {
    for (const SMessageFaceSlot& slot : GetMessageWin().faces.slots)
        if (slot.slide == 1 || (slot.slide == 2 && slot.offset < kFaceSlideUnits) ||
            slot.fade.state != CPrimTransparencyAnime::kIdle)
            return true;
    return false;
}

bool ScreenStandsStill() {
    CStage& stage = GetStage();
    const CCameraCtrl& camera = stage.cameraCtrl;
    return !GetWindowLayers().IsAnyControlBusy() && camera.step == camera.steps && !camera.IsRestoring() &&
           stage.IsBackgroundIdle() && !(stage.fadeLevel > 0.0f);
}

bool StartMenuStandsOpen() {
    const CStartMenuBase* menu = FindShown<CStartMenuBase>();
    if (menu == nullptr) return false;
    const CStartMenuButton& last = menu->buttons[kStartMenuButtons - 1];
    return last.alpha == 255 && last.x == 128;
}

void ScriptedPlayer::Install(std::function<void()> everyFrame, std::function<void()> whenIdle,
                             std::function<void()> beforePresent) {
    everyFrame_ = std::move(everyFrame);
    whenIdle_ = std::move(whenIdle);
    beforePresent_ = std::move(beforePresent);
    passes_.clear();
    frames_ = 0;
    presented_ = 0;
    shaded_ = 0;
    undrawnOpening = false;
    openingDrawn_ = false;
    drawnWhenAsked = false;
    drawNext_ = false;
    menuClickFrame_ = -kMenuClickInterval;
    // The frame counter starts again with each run: a last answer's frame kept from a run before
    // would hold back every answer to this run's opening until the counter passed it.
    openingActFrame_ = -kOpeningAnswerInterval;
    keepOffice = false;
    readsOpeningScene = true;
    frame_services::FrameServices services = frame_services::GetFrameServices();
    if (!installed_) {
        handleMessage_ = services.handleOneWindowMessage;
        present_ = services.present;
    }
    services.handleOneWindowMessage = &StepInstalled;
    services.present = &PresentInstalled;
    frame_services::InstallFrameServices(services);
    installed_ = true;
}

void ScriptedPlayer::Uninstall() {
    if (!installed_) return;
    frame_services::FrameServices services = frame_services::GetFrameServices();
    services.handleOneWindowMessage = handleMessage_;
    services.present = present_;
    frame_services::InstallFrameServices(services);
    installed_ = false;
    if (undrawnOpening) SetFramesUnseen(false);
    undrawnOpening = false;
    if (drawnWhenAsked) platform::sdl::SetScreenDrawsDropped(false);
    drawnWhenAsked = false;
    passes_.clear();
    everyFrame_ = nullptr;
    whenIdle_ = nullptr;
    beforePresent_ = nullptr;
}

void ScriptedPlayer::QueueFrames(int count) {
    for (int i = 0; i < count; ++i) Queue([] { return true; });
}

void ScriptedPlayer::QueueMove(int x, int y) {
    Queue([x, y] { return platform::sdl::PushMouseMotion(x, y) || true; });
}

void ScriptedPlayer::QueueClickAt(int x, int y, int button) {
    QueueMove(x, y);
    QueueFrames(1);
    Queue([x, y, button] { return platform::sdl::PushMouseButton(button, true, x, y) || true; });
    QueueFrames(1);
    Queue([x, y, button] { return platform::sdl::PushMouseButton(button, false, x, y) || true; });
    QueueFrames(3);
}

void ScriptedPlayer::QueueClick(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

void ScriptedPlayer::QueueBack() { QueueClickAt(GetScreenWidth() / 2, GetScreenHeight() / 2, 1); }

void ScriptedPlayer::QueueKey(char key, bool types) {
    Queue([key, types] {
        (void)platform::sdl::PushKeyEvent(key, true);
        const char text[2] = {key, '\0'};
        if (types) (void)platform::sdl::PushTextEvent(text);
        return true;
    });
    Queue([key] { return platform::sdl::PushKeyEvent(key, false) || true; });
    QueueFrames(1);
}

bool ScriptedPlayer::AnswerOpening(int startChoice) {
    if (GetWindowLayers().IsAnyControlBusy()) return false;
    if (TitleStandsLit()) {
        QueueClickAt(GetScreenWidth() / 2, GetScreenHeight() / 2, 0);
        return true;
    }
    if (NoticeStandsOpen()) {
        if (const CCmnConfirmWinBase* notice = FindShown<CCmnConfirmWinBase>()) {
            QueueClick(notice->okButton);
            return true;
        }
    }
    if (StartMenuStandsOpen() && startChoice >= 0 && startChoice < kStartMenuButtons &&
        frames_ - menuClickFrame_ >= kMenuClickInterval) {
        QueueClick(FindShown<CStartMenuBase>()->buttons[static_cast<std::size_t>(startChoice)]);
        menuClickFrame_ = frames_;
        return true;
    }
    return false;
}

void ScriptedPlayer::AnswerPlayerOpening() {
    // A government office up that the owner did not ask to keep is the one the opening sent a
    // serving officer into (the main bar opens it in the same pass, so no frame shows it queued).
    const bool office = GetCurrentOfficeWin() != nullptr && !keepOffice;
    const bool scene = readsOpeningScene && IsEventSceneOpen();
    if ((!IsPlayerOpeningPending() && !office && !scene) || !passes_.empty() || GetWindowLayers().IsAnyControlBusy() ||
        frames_ - openingActFrame_ < kOpeningAnswerInterval)
        return;
    if (FindShown<CHelpInfoDlgBase>() != nullptr) {
        QueueBack();
    } else if (const CFrame* frame = GetCurrentFrame(); frame != nullptr && frame->message.IsVisible()) {
        QueueKey('\r', false);
    } else if (office) {
        // A right click leaves the office (or first closes a family menu open in it).
        QueueBack();
    } else {
        return;
    }
    openingActFrame_ = frames_;
}

void ScriptedPlayer::DrawFromHere() {
    if (!undrawnOpening || openingDrawn_) return;
    openingDrawn_ = true;
    SetFramesUnseen(false);
}

void ScriptedPlayer::DrawNextFrame() {
    drawNext_ = true;
    if (drawnWhenAsked) platform::sdl::SetScreenDrawsDropped(false);
}

void ScriptedPlayer::Step() {
    ++frames_;
    if (undrawnOpening && !openingDrawn_) {
        if (!AreFramesUnseen() && PlayOnTheMap()) SetFramesUnseen(true);
        if (AreFramesUnseen()) MoveOnAsADrawnFrame();
    }
    if (drawnWhenAsked) platform::sdl::SetScreenDrawsDropped(!drawNext_);
    if (everyFrame_) everyFrame_();
    AnswerPlayerOpening();
    if (!passes_.empty()) {
        const std::function<bool()> pass = passes_.front();
        if (pass()) passes_.pop_front();
    } else if (whenIdle_) {
        whenIdle_();
    }
    if (handleMessage_ != nullptr) handleMessage_();
}

void ScriptedPlayer::Present() {
    ++presented_;
    // The ask is this frame's; one made while it is presented is the next frame's.
    const bool asked = drawNext_;
    drawNext_ = false;
    if (!drawnWhenAsked || asked) ++shaded_;
    if (beforePresent_) beforePresent_();
    if (present_ != nullptr) present_();
    // The frame a pass ran inside of, if any, is not shaded either.
    if (drawnWhenAsked) platform::sdl::SetScreenDrawsDropped(!drawNext_);
}

ScriptedPlayer& GetScriptedPlayer() {
    static ScriptedPlayer player;
    return player;
}

bool ReadPresentedFrame(std::vector<std::uint32_t>* pixels, std::uint32_t* width, std::uint32_t* height) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    return device != nullptr && tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), pixels, width, height);
}

}  // namespace tour
