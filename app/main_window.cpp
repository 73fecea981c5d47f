// The main window: its creation and placement, the window and full-screen styles, the cursors and
// the window procedure.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_main.h"
#include "app/application.h"
#include "app/application_services.h"
#include "app/screen_settings.h"
#include "platform/gfx/device.h"
#include "sound/game_sound.h"
#include "ui/system/game_end_confirm.h"

namespace gfx = platform::gfx;
using application_services::GetApplicationServices;
using platform::Message;
using platform::MessageKind;
using platform::ShowState;
using platform::Window;
using platform::WindowRect;

namespace {

// The answer comes from the settings at the moment of the call, not from the window, so it can
// differ from the style the window still has until ApplyWindowStyle has run.
bool IsFullScreen() { return GetScreenSettings().screenMode == kScreenModeFull; }

// With no service installed a close is allowed, while IsQuitRequestedNow answers false in the same
// case, so a program without these services can still be closed.
bool IsCloseAllowedNow() {
    auto allowed = GetApplicationServices().isCloseAllowed;
    return allowed == nullptr || allowed();
}

bool IsQuitRequestedNow() {
    auto quit = GetApplicationServices().isQuitRequested;
    return quit != nullptr && quit();
}

// Turns a corner and a size into edges: (100, 50, 1024, 720) gives right 1124 and bottom 770.
WindowRect RectAt(int x, int y, int width, int height) { return WindowRect{x, y, x + width, y + height}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The queue

void CApplication::ServeFrontRequests() {
    // Requests are taken off even while there is no window, so an early one is not kept back for a
    // window made later.
    while (instance_.TakeFrontRequest()) {
        if (window_ != nullptr) window_->BringToFront();
    }
}

// A close held while a film, a save or a load ran is asked on the screen the player now sees.
void CApplication::AskHeldClose() {
    if (!TakeHeldCloseRequest(IsCloseAllowedNow() && !IsQuitRequestedNow())) return;
    if (auto confirm = GetApplicationServices().quitConfirm) confirm();
}

// Works the queue until it is empty. The window is tested before each peek, so a message whose
// handling takes the window away ends the loop. A held close is asked after the loop, so one held
// by a message of this very call can already be asked here.
void CApplication::PumpMessages() {
    ServeFrontRequests();
    PollEndRequests();
    Message message;
    while (window_ != nullptr && window_->Peek(&message, platform::PeekMode::Remove)) {
        window_->Translate(message);
        window_->Dispatch(message);
    }
    AskHeldClose();
}

// Handles at most one message and returns true if there was one. Unlike in PumpMessages, the held
// close is asked before the message, so a close that this message holds back waits for a later
// call.
bool CApplication::HandleOneMessage() {
    ServeFrontRequests();
    PollEndRequests();
    AskHeldClose();
    Message message;
    if (window_ == nullptr || !window_->Peek(&message, platform::PeekMode::Remove)) return false;
    window_->Translate(message);
    window_->Dispatch(message);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Creation and placement

void CApplication::RememberPlacement() {
    // What is stored here is what ApplyWindowStyle puts back when the game returns from full
    // screen; ApplyWindowMode therefore calls it in window mode only.
    if (window_ == nullptr) return;
    style_ = window_->Style();
    windowRect_ = window_->GetWindowRect();
    clientRect_ = window_->ClientRect();
}

std::string CApplication::WhyNoWindow() const {
    const std::string why = Window::CreateFailure();
    return why.empty() ? std::string("the system makes no window") : why;
}

// A second call keeps the window that exists and only works out its placement again. False means
// that no window could be made; a window that reaches no display still counts as success.
bool CApplication::CreateMainWindow() {
    if (window_ == nullptr) {
        platform::WindowDesc desc;
        desc.className = className_;
        desc.title = title_;
        desc.style = platform::kWindowStyleFramed;
        // A provisional rectangle: the final size needs the frame's extras, which are read from
        // the finished window further down.
        desc.rect = WindowRect{0, 0, 1024, 720};
        // The procedure keeps a bare pointer to this object, so the application must stay where it
        // is for as long as the window can receive messages.
        desc.procedure = [this](Window& window, const Message& message) { (void)WindowProc(window, message); };
        window_ = Window::Create(desc);
        if (window_ == nullptr) return false;
        // The game runs on, but whoever started it sees nothing: say why.
        if (const std::string display = window_->UnreachedDisplay(); !display.empty()) {
            std::fprintf(stderr, "zorel: the display %s does not answer: running offscreen, nothing is shown\n",
                         display.c_str());
        }
    }
    PumpMessages();
    cursorsLoaded_ = true;
    cursor_ = 0;
    window_->SetCursor(cursor_);
    PumpMessages();

    // The configured size is that of the client area, so the frame is added to get the outer size.
    // With extras of 16 by 39, a 1280 by 720 client area needs a window of 1296 by 759.
    frameExtras_ = window_->Extras();
    const int width = GetWindowWidth() + frameExtras_.Width();
    const int height = GetWindowHeight() + frameExtras_.Height();

    // The screen without the task bar when it is docked at the left, top or right edge and the
    // window fits beside it; a task bar at the bottom is left as it is.
    const platform::ScreenInfo screen = Window::Screen();
    // Example for that 1296 by 759 window: on a 1920 by 1080 screen with a 60 pixel bar at the
    // left, 1860 columns remain, so area.left becomes 60. The window then stands at x = 60 + (1860
    // - 1296) / 2 = 342 and y = (1080 - 759) / 2 = 160.
    WindowRect area{0, 0, screen.width, screen.height};
    const WindowRect& work = screen.workArea;
    if (work.left > 0 && screen.width - work.left >= width) area.left = work.left;
    if (work.top > 0 && screen.height - work.top >= height) area.top = work.top;
    // The room is measured from area.left, so the left edge must have been settled before this
    // test.
    if (work.right > 0 && work.right < screen.width && work.right - area.left >= width) area.right = work.right;
    // A window larger than the area would get a negative offset; the floor of 0 keeps its top left
    // corner on the area's corner.
    const int x = area.left + std::max(0, (area.Width() - width) / 2);
    const int y = area.top + std::max(0, (area.Height() - height) / 2);

    // In full screen the window is neither placed nor shown here; ApplyWindowStyle and
    // ApplyWindowMode both show it.
    if (!IsFullScreen()) {
        window_->SetPlacement(RectAt(x, y, width, height), false);
        window_->Show(ShowState::Normal);
    }
    PumpMessages();
    RememberPlacement();
    desktopWidth_ = screen.width;
    desktopHeight_ = screen.height;
    return true;
}

// Switches between the borderless full-screen style and the remembered window style. For a change
// to full screen it has to run before ApplyWindowMode, which moves the window to the corner: the
// rectangle saved here would otherwise be the moved one.
void CApplication::ApplyWindowStyle() {
    if (window_ == nullptr) return;
    if (IsFullScreen()) {
        // Saved only while the window does not have the popup style yet. A repeated call in full
        // screen would otherwise replace the remembered window rectangle with the full-screen one.
        if ((window_->Style() & platform::kWindowStylePopup) == 0) {
            windowRect_ = window_->GetWindowRect();
            clientRect_ = window_->ClientRect();
        }
        window_->SetStyle(platform::kWindowStylePopup | platform::kWindowStyleSystemMenu);
        window_->Show(ShowState::Normal);
    } else {
        window_->SetStyle(style_);
        window_->SetPlacement(windowRect_, false);
        window_->Show(ShowState::Normal);
    }
    PumpMessages();
}

// Fits the window to the configured size. In full screen the client size is the whole window, with
// no frame added, and the style is left to ApplyWindowStyle.
void CApplication::ApplyWindowMode() {
    if (window_ == nullptr) return;
    const int clientWidth = GetWindowWidth();
    const int clientHeight = GetWindowHeight();
    const bool full = IsFullScreen();
    if (full) {
        window_->SetPlacement(RectAt(0, 0, clientWidth, clientHeight), false);
    } else {
        // The style is set before the extras are read, because the width of the frame depends on
        // the style.
        window_->SetStyle(platform::kWindowStyleFramed);
        frameExtras_ = window_->Extras();
        const int width = clientWidth + frameExtras_.Width();
        const int height = clientHeight + frameExtras_.Height();
        const WindowRect work = Window::Screen().workArea;
        int x = 0;
        int y = 0;
        // A 1296 by 759 window in a work area of 1920 by 1040 goes to (312, 140). If either
        // dimension does not fit, both coordinates stay 0, even when the other one would have
        // allowed centring.
        if (work.Width() >= width && work.Height() >= height) {
            x = work.left + (work.Width() - width) / 2;
            y = work.top + (work.Height() - height) / 2;
        }
        window_->SetPlacement(RectAt(x, y, width, height), false);
    }
    window_->Show(ShowState::Normal);
    PumpMessages();
    // The full-screen placement is never the one a return to the window goes back to.
    if (!full) RememberPlacement();
}

// ---------------------------------------------------------------------------------------------
// Cursors

void CApplication::ApplyCursorMode() {
    // The device's cursor is tried in full screen only; whatever makes it fail, the window's own
    // cursor takes its place.
    bool onDevice = false;
    if (IsFullScreen()) onDevice = SetDeviceCursorFromIcon(cursor_) == gfx::Result::Ok;
    if (!onDevice && window_ != nullptr) window_->SetCursor(cursor_);
}

// Picks the cursor for the present moment: kind 0 while the mouse is outside, otherwise what the
// service names. An unchanged or out-of-range kind just sets the current cursor on the window
// again, which spares building a new device surface on every mouse message.
void CApplication::UpdateCursor() {
    int kind = 0;
    if (mouseInside_) {
        auto current = GetApplicationServices().currentCursorKind;
        kind = current != nullptr ? current() : 0;
    }
    if (kind >= 0 && kind < platform::kCursorKindCount && kind != cursor_) {
        cursor_ = kind;
        ApplyCursorMode();
    } else if (window_ != nullptr) {
        window_->SetCursor(cursor_);
    }
}

// Builds a 32-bit surface from the cursor's picture and hands it to the device. The results tell
// apart a missing device (InvalidCall), a missing or unusable picture (Failed) and a missing
// surface (OutOfVideoMemory), but ApplyCursorMode looks for Ok alone.
gfx::Result SetDeviceCursorFromIcon(int cursor) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    gfx::Device* native = device != nullptr ? device->GetPlatformDevice() : nullptr;
    if (native == nullptr) return gfx::Result::InvalidCall;
    auto imageOf = GetApplicationServices().cursorImage;
    application_services::CursorImage image;
    if (imageOf == nullptr || !imageOf(cursor, &image)) return gfx::Result::Failed;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    // The loops below read one colour and one mask entry per pixel without further checks, so both
    // arrays must cover the whole picture: 1024 entries each for 32 by 32.
    if (pixels == 0 || image.colour.size() < pixels || image.mask.size() < pixels) return gfx::Result::Failed;

    auto surface = gfx::Ref<gfx::Surface>::Adopt(
        native->CreateOffscreenPlainSurface(image.width, image.height, gfx::Format::A8R8G8B8, gfx::Pool::SystemMemory));
    if (!surface) return gfx::Result::OutOfVideoMemory;
    gfx::LockedRect locked;
    const gfx::Result lockResult = surface->LockRect(&locked, nullptr, 0);
    if (lockResult != gfx::Result::Ok) return lockResult;
    auto* bytes = static_cast<unsigned char*>(locked.bits);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * image.width + x;
            // A set mask entry makes the pixel fully transparent. Elsewhere the alpha of the
            // source is ignored and forced to opaque, so 0x00123456 becomes 0xFF123456.
            const std::uint32_t argb = image.mask[at] != 0 ? 0u : (0xFF000000u | (image.colour[at] & 0x00FFFFFFu));
            // Rows are found through the pitch, which may be larger than width * 4; the picture's
            // own arrays have no such gaps.
            std::memcpy(bytes + static_cast<std::ptrdiff_t>(y) * locked.pitch + x * 4, &argb, sizeof argb);
        }
    }
    (void)surface->UnlockRect();
    return native->SetCursorProperties(image.hotX, image.hotY, surface.Get());
}

// ---------------------------------------------------------------------------------------------
// The window procedure

void CApplication::CommonMessagePart(Window& window) {
    // Mutes when the window becomes minimised and restores the volumes when it comes back; muted_
    // makes each change happen once. Size, cursor and mouse messages do not come through here, so
    // the change is noticed at the next message of another kind.
    const auto& services = GetApplicationServices();
    const bool minimised = window.GetShowState() == ShowState::Minimised;
    if (minimised && !muted_) {
        SilenceSound();
        if (services.silenceSound != nullptr) services.silenceSound();
        muted_ = true;
    } else if (!minimised && muted_) {
        (void)ApplySoundVolumes();
        if (services.applySoundVolumes != nullptr) services.applySoundVolumes();
        muted_ = false;
    }
}

// True means the message is finished; false lets WindowProc go on to its own cases and the default
// handling.
bool CApplication::HandleMessage(Window& window, const Message& message) {
    switch (message.kind) {
        case MessageKind::Size:
            // The cursor is applied outright first, because UpdateCursor alone would not touch the
            // device's cursor while the kind is unchanged.
            ApplyCursorMode();
            UpdateCursor();
            return true;
        case MessageKind::SetCursor:
            UpdateCursor();
            return true;
        case MessageKind::ActivateApp:
            // A full-screen game that loses the focus gets out of the way; the test of the show
            // state keeps a window that is already minimised from being minimised again.
            if (!message.active && IsFullScreen() && window.GetShowState() != ShowState::Minimised) {
                window.Show(ShowState::Minimised);
            }
            CommonMessagePart(window);
            return false;
        case MessageKind::MouseMove:
            // The flag is set only when the leave message could be ordered. Without that message
            // nothing would clear it again, so after a failure the next move tries once more.
            if (!mouseInside_ && window.TrackMouseLeave()) mouseInside_ = true;
            return true;
        case MessageKind::MouseLeave:
            mouseInside_ = false;
            return true;
        default:
            CommonMessagePart(window);
            return false;
    }
}

int CApplication::WindowProc(Window& window, const Message& message) {
    const bool closeAllowed = IsCloseAllowedNow();
    // Worked out anew for every message, but the window is touched only when the answer has
    // changed.
    if (closeAllowed != closeAllowed_) {
        window.SetCloseEnabled(closeAllowed);
        closeAllowed_ = closeAllowed;
    }
    auto textInput = GetApplicationServices().textInputHook;
    // Text input comes first: a message it takes reaches neither the cursor handling nor the mute
    // check.
    if (textInput != nullptr && textInput(window, message)) return 0;
    if (HandleMessage(window, message)) return 0;

    switch (message.kind) {
        case MessageKind::Destroy:
            window.PostQuit(0);
            break;
        case MessageKind::Paint:
            // The back end keeps the bare client area black; the device draws over it.
            break;
        // Once quitting has been requested, a close after the start does nothing. One that comes
        // while closing is not allowed and the confirmation is already open is dropped, since the
        // question already stands.
        case MessageKind::Close:
            // A close never destroys the window: the quit confirmation decides. One that comes
            // while the game is still starting is kept and ends the game once it has started.
            if (IsStartingUp()) {
                RememberEndRequest();
            } else if (!IsQuitRequestedNow() && closeAllowed) {
                auto confirm = GetApplicationServices().quitConfirm;
                if (confirm != nullptr) confirm();
            } else if (!IsQuitRequestedNow() && !IsQuitConfirmOpen()) {
                // Held off by a film, a save or a load: asked as soon as that allows it.
                HoldCloseRequest();
            }
            break;
        default:
            window.DefaultHandling(message);
            break;
    }
    return 0;
}

// Without an application object, messages still get the default handling.
int MainWindowProc(Window& window, const Message& message) {
    if (CApplication* application = GetApplication()) return application->WindowProc(window, message);
    window.DefaultHandling(message);
    return 0;
}
