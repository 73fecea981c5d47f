// The windowed back end's window: an SDL window made for OpenGL, with its events turned into the
// window's messages (platform/window.h) and into the input feed (platform/input.h).
#include "platform/sdl/window_sdl.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sdl/video_driver.h"
#include "platform/text_input.h"

namespace platform {
namespace sdl {
namespace {

// The devices the system's keyboard and mouse stand for.
DeviceInstance MakeDevice(std::uint8_t kind, DeviceClass deviceClass, std::uint32_t deviceType) {
    // The two ids differ only in their last byte, 1 for the instance and 0 for the product, while
    // `kind` in the twelfth byte keeps the keyboard (1) and the mouse (2) apart. A further device
    // needs a `kind` of its own, or its ids would collide with one of these.
    DeviceInstance device;
    device.instance.bytes = {0x7A, 0x6F, 0x72, 0x65, 0x6C, 0x2D, 0x73, 0x64, 0x6C, 0x2D, 0x69, kind, 0, 0, 0, 1};
    device.product.bytes = {0x7A, 0x6F, 0x72, 0x65, 0x6C, 0x2D, 0x73, 0x64, 0x6C, 0x2D, 0x69, kind, 0, 0, 0, 0};
    device.deviceClass = deviceClass;
    device.deviceType = deviceType;
    return device;
}

// Open calls this once the window exists, so an Open that fails attaches no device.
void AttachSystemDevices() {
    input_feed::AttachDevice(
        MakeDevice(1, DeviceClass::Keyboard, MakeDeviceType(kDeviceTypeKeyboard, kKeyboardSubtypeStandard)));
    input_feed::AttachDevice(
        MakeDevice(2, DeviceClass::Pointer, MakeDeviceType(kDeviceTypeMouse, kMouseSubtypeStandard)));
}

// The system cursor of each cursor kind, until the game's own images are loaded.
constexpr std::array<SDL_SystemCursor, kCursorKindCount> kSystemCursors = {
    SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_NO,
};

// SDL's buttons 1-5 (left, middle, right, back, forward) as the mouse's buttons 0-4.
int MouseButtonIndex(std::uint8_t button) {
    // Not simply `button - 1`: SDL counts the middle button as 2 and the right one as 3, while the
    // result has right as 1 and middle as 2. Any button beyond these five gives -1, which Deliver
    // drops.
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// One notch of the wheel.
constexpr std::int32_t kWheelStep = 120;

// A display the environment names may not answer yet: its server is still starting (started
// together with the game), or one that was ending is being replaced. It is asked again this
// often, for this long, before the window goes without it.
constexpr std::uint32_t kDisplayRetryMs = 100;
// With a sleep of 100 ms after each failed try this allows about 50 tries.
constexpr std::int64_t kDisplayWaitMs = 5000;

// The display the environment names ("DISPLAY=:1"), empty when it names none.
std::string NamedDisplay() {
    // DISPLAY is looked at first and wins when both are set. A variable that is set but empty
    // counts as not set. StartVideo uses the result twice: as the sign that waiting is worthwhile,
    // and as text for its message.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(name);
        if (value != nullptr && value[0] != '\0') return std::string(name) + "=" + value;
    }
    return {};
}

// Multiplies before dividing so that parts of a second survive: at 1,000,000 ticks a second,
// 250,000 ticks give 250 ms, where dividing first would give 0.
std::int64_t ElapsedMs(std::int64_t since) {
    return (PerformanceCounter() - since) * 1000 / PerformanceFrequency();
}

// Starts SDL's video, waiting for a named display that does not answer yet. On failure `why`
// tells what SDL said and which display did not answer.
bool StartVideo(std::string* why) {
    // Blocks the caller for up to about five seconds, and only when a display is named. Success
    // takes one count on SDL's video subsystem, which the caller has to give back with
    // SDL_QuitSubSystem.
    const std::string display = NamedDisplay();
    const std::int64_t start = PerformanceCounter();
    for (;;) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        // Checked after a try, so SDL is asked at least once, and without a named display the
        // first failure is final.
        if (display.empty() || ElapsedMs(start) >= kDisplayWaitMs) break;
        SleepMs(kDisplayRetryMs);
    }
    *why = std::string("the video system does not start: ") + SDL_GetError();
    // The time told is the full wait, 5000 / 1000 = 5 s: with a named display the loop ends in
    // failure only once that has passed.
    if (!display.empty()) *why += " (" + display + " did not answer for " + std::to_string(kDisplayWaitMs / 1000) + " s)";
    return false;
}

// A colour cursor of the image; null when SDL cannot make one.
SDL_Cursor* MakeColourCursor(const CursorImage& image) {
    // The buffer may be larger than the image but not smaller: a 32 x 32 image needs at least 1024
    // pixels. Widening the width to size_t first keeps the product from wrapping in 32 bits.
    if (image.width == 0 || image.height == 0 || image.pixels.size() < std::size_t{image.width} * image.height) {
        return nullptr;
    }
    // The surface borrows the image's pixels instead of copying them, hence the const_cast;
    // nothing here draws into it. The row length is in bytes, four a pixel, so 32 pixels make 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.pixels.data()), static_cast<int>(image.width), static_cast<int>(image.height),
        32, static_cast<int>(image.width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    // SDL refuses a hot spot outside the image, and the null it returns then is passed on. A
    // finished cursor no longer needs the surface, so the surface is freed on both outcomes.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, static_cast<int>(image.hotX), static_cast<int>(image.hotY));
    SDL_FreeSurface(surface);
    return cursor;
}

// Owns the SDL window, the cursors and one count on SDL's video. The Apply methods carry the state
// of a Window to the system; Pump goes the other way, handing SDL's events through Deliver to
// WindowFeed, TextInputFeed and input_feed. Open comes first, and Close gives everything back.
class SdlWindowNative final : public WindowNative {
public:
    // Also covers an object whose Open failed or that was closed before, since Close skips what is
    // already gone.
    ~SdlWindowNative() override { Close(); }

    // On failure `why` says which step failed and what the system said.
    [[nodiscard]] bool Open(std::string* why, const WindowDesc& desc) {
        // By default SDL follows the close of its last window with SDL_QUIT. Deliver turns both
        // events into CloseRequested, so without this hint one click on the close button would ask
        // twice.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (!StartVideo(why)) return false;
        // Set before anything else can fail, so that Close gives the video count back even when no
        // window comes up.
        videoUp_ = true;
        // Has to follow StartVideo: which driver SDL took is known only once video runs.
        NoteOffscreenFallback();
        // SDL reads these attributes when it makes an OpenGL window, so they have to be set before
        // SDL_CreateWindow. They ask for a 3.3 core context, double buffering, 8 bits a colour
        // channel, 24 bits of depth and 8 of stencil.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // The window starts hidden and appears with the first ApplyShow that asks for it, so it is
        // not seen before it has been placed.
        const std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                                    ((desc.style & kWindowStyleCaption) == 0 ? SDL_WINDOW_BORDERLESS : 0);
        // Before the system has framed the window its frame is not known: the client takes the
        // whole rectangle until the first placement.
        window_ = SDL_CreateWindow(desc.title.c_str(), desc.rect.left, desc.rect.top, std::max(desc.rect.Width(), 1),
                                   std::max(desc.rect.Height(), 1), flags);
        if (window_ == nullptr) {
            *why = std::string("the system makes no window: ") + SDL_GetError();
            // Comes after the message is built, because the SDL calls in Close could replace the
            // error text.
            Close();
            return false;
        }
        // Kept so that Deliver can tell this window's events from those of another SDL window.
        id_ = SDL_GetWindowID(window_);
        AttachSystemDevices();
        // The system's text input (and its own composition windows) is on only while the game's
        // text dialog has it open (platform/text_input.h).
        SDL_StopTextInput();
        return true;
    }

    // SDL sizes and positions the client area, while a Window keeps its outer rectangle, so the
    // frame is added to the corner. With an outer corner at 100,100 and a frame of 8 on the left
    // and 30 on top, the client goes to 108,130. OuterFromSystem does the reverse.
    void ApplyPlacement(const Window& window) override {
        if (window_ == nullptr) return;
        // The border is settled first, so that size and position are applied to a window that
        // already has its new style.
        SDL_SetWindowBordered(window_, (window.Style() & kWindowStyleCaption) != 0 ? SDL_TRUE : SDL_FALSE);
        const WindowRect outer = window.GetWindowRect();
        const FrameExtras extras = window.Extras();
        const WindowRect client = window.ClientRect();
        // SDL refuses a width or height of zero, so an empty client area becomes one pixel.
        SDL_SetWindowSize(window_, std::max(client.right, 1), std::max(client.bottom, 1));
        SDL_SetWindowPosition(window_, outer.left + extras.left, outer.top + extras.top);
        SDL_SetWindowAlwaysOnTop(window_, window.IsTopmost() ? SDL_TRUE : SDL_FALSE);
    }

    // SDL may answer these calls with window events of its own, which come back through
    // DeliverWindowEvent at a later Pump.
    void ApplyShow(const Window& window) override {
        if (window_ == nullptr) return;
        switch (window.GetShowState()) {
            case ShowState::Hidden: SDL_HideWindow(window_); break;
            case ShowState::Normal:
                SDL_ShowWindow(window_);
                // Showing a window does not undo its minimised state, so the restore is needed as
                // well.
                SDL_RestoreWindow(window_);
                break;
            case ShowState::Minimised: SDL_MinimizeWindow(window_); break;
        }
    }

    void ApplyTitle(const Window& window) override {
        if (window_ != nullptr) SDL_SetWindowTitle(window_, window.Title().c_str());
    }

    // An image of the game's own takes precedence over the cursor kind. The colour cursor is
    // remade when the image's address changes, not its pixels, so a new picture has to come as a
    // different CursorImage.
    void ApplyCursor(const Window& window) override {
        const CursorImage* image = window.GetCursorImage();
        if (image != nullptr) {
            if (image != shownImage_ || imageCursor_ == nullptr) {
                SDL_Cursor* made = MakeColourCursor(*image);
                // On failure the cursor on screen stays, and as `shownImage_` is unchanged the
                // next call tries this image again.
                if (made == nullptr) return;
                // The new cursor is set before the old one is freed: freeing the cursor in use
                // makes SDL fall back to its default one for a moment.
                SDL_SetCursor(made);
                if (imageCursor_ != nullptr) SDL_FreeCursor(imageCursor_);
                imageCursor_ = made;
                shownImage_ = image;
            } else {
                SDL_SetCursor(imageCursor_);
            }
            return;
        }
        // The kind indexes both arrays directly, so it has to lie between 0 and kCursorKindCount -
        // 1.
        const int kind = window.CursorKind();
        // System cursors are made at first use and kept until Close. One that could not be made
        // stays null and is tried again next time.
        if (cursors_[kind] == nullptr) cursors_[kind] = SDL_CreateSystemCursor(kSystemCursors[kind]);
        if (cursors_[kind] != nullptr) SDL_SetCursor(cursors_[kind]);
    }

    void BringToFront(const Window&) override {
        if (window_ != nullptr) SDL_RaiseWindow(window_);
    }

    // Empties SDL's queue, which is shared by the whole process, so events meant for other SDL
    // windows pass through here too. SDL wants this done on the thread that started its video.
    void Pump(Window& window) override {
        if (window_ == nullptr) return;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) Deliver(window, event);
    }

    // Without a window or a caption, or when the system cannot tell the border sizes, the default
    // FrameExtras is returned. SDL reports top, left, bottom, right, whereas FrameExtras is filled
    // as left, top, right, bottom; mind the order when changing either line.
    FrameExtras Extras(std::uint32_t style) const override {
        if (window_ == nullptr || (style & kWindowStyleCaption) == 0) return FrameExtras{};
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return FrameExtras{};
        return FrameExtras{left, top, right, bottom};
    }

    // Cursors and window go before the video subsystem they belong to. Each pointer is nulled and
    // `videoUp_` cleared, so a second call finds nothing to do; that happens when Open fails and
    // the destructor runs afterwards.
    void Close() override {
        for (SDL_Cursor*& cursor : cursors_) {
            if (cursor != nullptr) SDL_FreeCursor(cursor);
            cursor = nullptr;
        }
        if (imageCursor_ != nullptr) SDL_FreeCursor(imageCursor_);
        imageCursor_ = nullptr;
        shownImage_ = nullptr;
        if (window_ != nullptr) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        // Gives back the one count StartVideo took. SDL's video really stops when no one else in
        // the process holds a count.
        if (videoUp_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            videoUp_ = false;
        }
    }

    // Null before a successful Open and after Close. The window stays owned by this object, so
    // callers must not destroy it.
    [[nodiscard]] SDL_Window* Handle() const { return window_; }

    std::string UnreachedDisplay() const override { return unreachedDisplay_; }

private:
    // SDL takes its offscreen driver when no display driver starts, unless a driver was named:
    // a display the environment names that did not answer is kept to be told.
    void NoteOffscreenFallback() {
        // SDL has no current driver while video is down, hence the null check before the
        // comparison.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || SDL_strcmp(driver, "offscreen") != 0) return;
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // SDL_GetHint also sees the environment variable of the same name, so a driver chosen
        // either way counts as asked for and is no fallback.
        if (asked != nullptr && asked[0] != '\0') return;
        // Same order as in NamedDisplay, so both tell of the same display when two are named.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = SDL_getenv(name);
            if (value != nullptr && value[0] != '\0') {
                unreachedDisplay_ = std::string(name) + "=" + value;
                return;
            }
        }
    }

    // The outer rectangle the system's client rectangle stands for.
    WindowRect OuterFromSystem(const Window& window) const {
        // Undoes the shift made in ApplyPlacement. A client of 800 x 600 at 108,130 with a frame
        // of 8 left, 30 top, 8 right and 8 bottom gives the outer rectangle 100,100 to 916,738.
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        const FrameExtras extras = window.Extras();
        return WindowRect{x - extras.left, y - extras.top, x + w + extras.right, y + h + extras.bottom};
    }

    // Reports what the system did to the window through WindowFeed; event kinds not listed are
    // dropped.
    void DeliverWindowEvent(Window& window, const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE: WindowFeed::CloseRequested(window); break;
            case SDL_WINDOWEVENT_MOVED:
            // SDL sends this for size changes made by the program as well as by the user, so one
            // case covers both.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Position and size reported for a minimised window are left out, so they do not
                // replace the placement it returns to.
                if (window.GetShowState() != ShowState::Minimised) WindowFeed::Placed(window, OuterFromSystem(window));
                break;
            case SDL_WINDOWEVENT_MINIMIZED: WindowFeed::ShowStateChanged(window, ShowState::Minimised); break;
            case SDL_WINDOWEVENT_MAXIMIZED:
            // A maximised window is told as Normal; its larger rectangle arrives through the size
            // event.
            case SDL_WINDOWEVENT_RESTORED: WindowFeed::ShowStateChanged(window, ShowState::Normal); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: WindowFeed::Activated(window, true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: WindowFeed::Activated(window, false); break;
            case SDL_WINDOWEVENT_LEAVE: WindowFeed::MouseLeft(window); break;
            case SDL_WINDOWEVENT_EXPOSED: WindowFeed::Exposed(window); break;
            default: break;
        }
    }

    // Window events are checked against `id_`; keys, text and mouse input are passed on whatever
    // window they name. Keys, buttons and the wheel go to the input feed alone, while typed text
    // and motion also reach the window.
    void Deliver(Window& window, const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: WindowFeed::CloseRequested(window); break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID == id_) DeliverWindowEvent(window, event.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat != 0) break;  // the game counts presses, not the system's repeats
                const std::uint8_t code = KeyCodeFromScancode(event.key.keysym.scancode);
                // Code 0 stands for a key the game does not know, so neither its press nor its
                // release is delivered.
                if (code != 0) input_feed::DeliverKey(code, event.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                // The same typed text goes to two listeners, the window first and the text input
                // second. SDL sends it while text input is started.
                WindowFeed::TextTyped(window, event.text.text);
                TextInputFeed::Typed(event.text.text);
                break;
            case SDL_TEXTEDITING:
                // An unfinished composition goes to the text input alone; it reaches the window
                // once it arrives as typed text.
                TextInputFeed::Composition(event.edit.text, event.edit.start, event.edit.length);
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse motion out of touches; it carries this id and is left out
                // here.
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                // The window gets the position inside its client area, the mouse device the
                // distance moved since the last event.
                WindowFeed::MouseMoved(window, event.motion.x, event.motion.y);
                input_feed::DeliverMouseMotion(event.motion.xrel, event.motion.yrel);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = MouseButtonIndex(event.button.button);
                if (button >= 0) input_feed::DeliverMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Under a flipped ("natural") scroll direction SDL reports the opposite sign, so
                // it is turned back: -2 flipped becomes 2 notches, delivered as 240. Sideways
                // scrolling leaves y at 0 and delivers nothing.
                std::int32_t notches = event.wheel.y;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches != 0) input_feed::DeliverMouseWheel(notches * kWheelStep);
                break;
            }
            default: break;
        }
    }

    // Close leaves this alone, so the display can still be asked for afterwards.
    std::string unreachedDisplay_;
    SDL_Window* window_ = nullptr;
    std::uint32_t id_ = 0;
    // Whether this object holds a count on SDL's video, which Close then has to give back.
    bool videoUp_ = false;
    // Indexed by cursor kind; null until that kind is first shown.
    std::array<SDL_Cursor*, kCursorKindCount> cursors_{};
    // The colour cursor made from the window's image, and the image it was made from.
    SDL_Cursor* imageCursor_ = nullptr;
    // Serves for comparing addresses and is not read through. The image belongs to the window.
    const CursorImage* shownImage_ = nullptr;
};

}  // namespace

// A null native part or one of another back end fails the dynamic_cast and gives null. The pointer
// is borrowed and ends with the window's Close.
SDL_Window* NativeWindow(const Window* window) {
    if (window == nullptr || window->IsDestroyed()) return nullptr;
    const auto* native = dynamic_cast<const SdlWindowNative*>(window->NativePart());
    return native != nullptr ? native->Handle() : nullptr;
}


// On a French layout, for example, the key that types A sits where Q is on a US board, and so
// gives kKeyQ. Since 0 means "no such key", no real key may have that code.
std::uint8_t KeyCodeFromScancode(SDL_Scancode scancode) {
    // By position on the board, whatever the layout: the game's codes name places, not letters.
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE: return kKeyEscape;
        case SDL_SCANCODE_1: return kKey1;
        case SDL_SCANCODE_2: return kKey2;
        case SDL_SCANCODE_3: return kKey3;
        case SDL_SCANCODE_4: return kKey4;
        case SDL_SCANCODE_5: return kKey5;
        case SDL_SCANCODE_6: return kKey6;
        case SDL_SCANCODE_7: return kKey7;
        case SDL_SCANCODE_8: return kKey8;
        case SDL_SCANCODE_9: return kKey9;
        case SDL_SCANCODE_0: return kKey0;
        case SDL_SCANCODE_MINUS: return kKeyMinus;
        case SDL_SCANCODE_EQUALS: return kKeyEquals;
        case SDL_SCANCODE_BACKSPACE: return kKeyBackspace;
        case SDL_SCANCODE_TAB: return kKeyTab;
        case SDL_SCANCODE_Q: return kKeyQ;
        case SDL_SCANCODE_W: return kKeyW;
        case SDL_SCANCODE_E: return kKeyE;
        case SDL_SCANCODE_R: return kKeyR;
        case SDL_SCANCODE_T: return kKeyT;
        case SDL_SCANCODE_Y: return kKeyY;
        case SDL_SCANCODE_U: return kKeyU;
        case SDL_SCANCODE_I: return kKeyI;
        case SDL_SCANCODE_O: return kKeyO;
        case SDL_SCANCODE_P: return kKeyP;
        case SDL_SCANCODE_LEFTBRACKET: return kKeyLeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return kKeyRightBracket;
        case SDL_SCANCODE_RETURN: return kKeyEnter;
        case SDL_SCANCODE_LCTRL: return kKeyLeftControl;
        case SDL_SCANCODE_A: return kKeyA;
        case SDL_SCANCODE_S: return kKeyS;
        case SDL_SCANCODE_D: return kKeyD;
        case SDL_SCANCODE_F: return kKeyF;
        case SDL_SCANCODE_G: return kKeyG;
        case SDL_SCANCODE_H: return kKeyH;
        case SDL_SCANCODE_J: return kKeyJ;
        case SDL_SCANCODE_K: return kKeyK;
        case SDL_SCANCODE_L: return kKeyL;
        case SDL_SCANCODE_SEMICOLON: return kKeySemicolon;
        case SDL_SCANCODE_APOSTROPHE: return kKeyApostrophe;
        case SDL_SCANCODE_GRAVE: return kKeyGrave;
        case SDL_SCANCODE_LSHIFT: return kKeyLeftShift;
        case SDL_SCANCODE_BACKSLASH: return kKeyBackslash;
        // The key some ISO boards have instead of the US backslash; both scan codes give one game
        // code.
        case SDL_SCANCODE_NONUSHASH: return kKeyBackslash;
        case SDL_SCANCODE_Z: return kKeyZ;
        case SDL_SCANCODE_X: return kKeyX;
        case SDL_SCANCODE_C: return kKeyC;
        case SDL_SCANCODE_V: return kKeyV;
        case SDL_SCANCODE_B: return kKeyB;
        case SDL_SCANCODE_N: return kKeyN;
        case SDL_SCANCODE_M: return kKeyM;
        case SDL_SCANCODE_COMMA: return kKeyComma;
        case SDL_SCANCODE_PERIOD: return kKeyPeriod;
        case SDL_SCANCODE_SLASH: return kKeySlash;
        case SDL_SCANCODE_RSHIFT: return kKeyRightShift;
        case SDL_SCANCODE_KP_MULTIPLY: return kKeyPadMultiply;
        case SDL_SCANCODE_LALT: return kKeyLeftAlt;
        case SDL_SCANCODE_SPACE: return kKeySpace;
        case SDL_SCANCODE_CAPSLOCK: return kKeyCapsLock;
        case SDL_SCANCODE_F1: return kKeyF1;
        case SDL_SCANCODE_F2: return kKeyF2;
        case SDL_SCANCODE_F3: return kKeyF3;
        case SDL_SCANCODE_F4: return kKeyF4;
        case SDL_SCANCODE_F5: return kKeyF5;
        case SDL_SCANCODE_F6: return kKeyF6;
        case SDL_SCANCODE_F7: return kKeyF7;
        case SDL_SCANCODE_F8: return kKeyF8;
        case SDL_SCANCODE_F9: return kKeyF9;
        case SDL_SCANCODE_F10: return kKeyF10;
        case SDL_SCANCODE_NUMLOCKCLEAR: return kKeyNumLock;
        case SDL_SCANCODE_SCROLLLOCK: return kKeyScrollLock;
        case SDL_SCANCODE_KP_7: return kKeyPad7;
        case SDL_SCANCODE_KP_8: return kKeyPad8;
        case SDL_SCANCODE_KP_9: return kKeyPad9;
        case SDL_SCANCODE_KP_MINUS: return kKeyPadMinus;
        case SDL_SCANCODE_KP_4: return kKeyPad4;
        case SDL_SCANCODE_KP_5: return kKeyPad5;
        case SDL_SCANCODE_KP_6: return kKeyPad6;
        case SDL_SCANCODE_KP_PLUS: return kKeyPadPlus;
        case SDL_SCANCODE_KP_1: return kKeyPad1;
        case SDL_SCANCODE_KP_2: return kKeyPad2;
        case SDL_SCANCODE_KP_3: return kKeyPad3;
        case SDL_SCANCODE_KP_0: return kKeyPad0;
        case SDL_SCANCODE_KP_PERIOD: return kKeyPadPeriod;
        case SDL_SCANCODE_NONUSBACKSLASH: return kKeyNonUsBackslash;
        case SDL_SCANCODE_F11: return kKeyF11;
        case SDL_SCANCODE_F12: return kKeyF12;
        case SDL_SCANCODE_INTERNATIONAL2: return kKeyKana;
        case SDL_SCANCODE_INTERNATIONAL4: return kKeyConvert;
        case SDL_SCANCODE_INTERNATIONAL5: return kKeyNoConvert;
        case SDL_SCANCODE_INTERNATIONAL3: return kKeyYen;
        case SDL_SCANCODE_INTERNATIONAL1: return kKeyUnderline;
        case SDL_SCANCODE_LANG5: return kKeyKanji;
        case SDL_SCANCODE_KP_ENTER: return kKeyPadEnter;
        case SDL_SCANCODE_RCTRL: return kKeyRightControl;
        case SDL_SCANCODE_KP_DIVIDE: return kKeyPadDivide;
        case SDL_SCANCODE_PRINTSCREEN: return kKeySysRq;
        case SDL_SCANCODE_RALT: return kKeyRightAlt;
        case SDL_SCANCODE_PAUSE: return kKeyPause;
        case SDL_SCANCODE_HOME: return kKeyHome;
        case SDL_SCANCODE_UP: return kKeyUp;
        case SDL_SCANCODE_PAGEUP: return kKeyPageUp;
        case SDL_SCANCODE_LEFT: return kKeyLeft;
        case SDL_SCANCODE_RIGHT: return kKeyRight;
        case SDL_SCANCODE_END: return kKeyEnd;
        case SDL_SCANCODE_DOWN: return kKeyDown;
        case SDL_SCANCODE_PAGEDOWN: return kKeyPageDown;
        case SDL_SCANCODE_INSERT: return kKeyInsert;
        case SDL_SCANCODE_DELETE: return kKeyDelete;
        case SDL_SCANCODE_LGUI: return kKeyLeftWindows;
        case SDL_SCANCODE_RGUI: return kKeyRightWindows;
        case SDL_SCANCODE_APPLICATION: return kKeyApps;
        default: return 0;
    }
}

}  // namespace sdl

namespace {
// One text for each thread, so windows created on different threads do not overwrite each other's
// message. CreateFailure has to be called on the thread that called Create.
thread_local std::string t_createFailure;
}  // namespace

// The old message is cleared first, so after a success CreateFailure is empty. On failure the
// native part is destroyed here; on success Make takes it over.
std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
    auto native = std::make_unique<sdl::SdlWindowNative>();
    t_createFailure.clear();
    if (!native->Open(&t_createFailure, desc)) return nullptr;
    return Make(desc, std::move(native));
}

std::string Window::CreateFailure() { return t_createFailure; }

// Works without a window, as it takes its own count on SDL's video and gives it back before
// returning; a window's own count keeps video running. If video does not start, the default
// ScreenInfo is returned, without the waiting StartVideo does.
ScreenInfo Window::Screen() {
    ScreenInfo screen;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return screen;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screen.width = mode.w;
        screen.height = mode.h;
    }
    SDL_Rect usable;
    // A desktop set by a test comes first: it overwrites the size read from SDL, and its whole
    // area is the work area.
    if (sdl::OffscreenDesktop(&screen.width, &screen.height)) {
        screen.workArea = WindowRect{0, 0, screen.width, screen.height};
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // SDL gives a corner and a size, the work area wants edges: a usable area at 0,40 of 1920
        // x 1040 becomes 0,40 to 1920,1080.
        screen.workArea = WindowRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    } else {
        // When the usable bounds cannot be told, the whole screen stands in.
        screen.workArea = WindowRect{0, 0, screen.width, screen.height};
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return screen;
}

}  // namespace platform

// SDL gives null while video is down, which must not reach std::string's constructor.
std::string platform::sdl::CurrentVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? std::string(driver) : std::string();
}

// Goes through the drivers compiled into SDL, so video need not be running, and a match does not
// mean the driver would start here. The comparison is case-sensitive.
bool platform::sdl::HasVideoDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver != nullptr && SDL_strcmp(driver, name) == 0) return true;
    }
    return false;
}

// Same search over the audio drivers, likewise without starting audio.
bool platform::sdl::HasAudioDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* driver = SDL_GetAudioDriver(i);
        if (driver != nullptr && SDL_strcmp(driver, name) == 0) return true;
    }
    return false;
}
