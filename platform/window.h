// The window stand-in: the game's one main window with its message queue.
//
// The queue holds what the window procedure handles: close, size, app activation, mouse move and
// leave, paint, set-cursor, typed text and destroy, and the quit message. Peek takes the oldest
// message (with or without removing it), Translate has nothing to turn because typed text arrives
// as its own message, and Dispatch hands a message to the window procedure. Quit and paint are
// not queued like the rest: a paint is pending once (however often the window was invalidated)
// and comes when the queue is otherwise empty; quit comes after that.
//
// Pumping is safe when nested: a procedure may run a modal loop of its own that peeks and
// dispatches again. A message is taken from the queue before it is dispatched, so every message
// is handled exactly once, in the order it was queued, whichever loop takes it. Posting may come
// from any thread; everything else belongs to the thread that made the window.
//
// The back end feeds the window from the system's events through WindowFeed (the headless back
// end's tests call it directly); keys, mouse motion, buttons and the wheel go to the input feed
// (platform/input.h) rather than into this queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Right and bottom are exclusive; screen coordinates unless said otherwise.
struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    [[nodiscard]] std::int32_t Width() const { return right - left; }
    [[nodiscard]] std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The thickness of the frame around the client area on each side.
struct FrameExtras {
    std::int32_t left = 0;
    std::int32_t top = 0;  // the caption included
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    [[nodiscard]] std::int32_t Width() const { return left + right; }
    [[nodiscard]] std::int32_t Height() const { return top + bottom; }
    friend bool operator==(const FrameExtras&, const FrameExtras&) = default;
};

// Style bits. A window with a caption has a frame; a popup has none.
inline constexpr std::uint32_t kWindowStyleCaption = 0x01;
inline constexpr std::uint32_t kWindowStyleSystemMenu = 0x02;
inline constexpr std::uint32_t kWindowStyleMinimizeBox = 0x04;
inline constexpr std::uint32_t kWindowStylePopup = 0x08;
inline constexpr std::uint32_t kWindowStyleFramed = kWindowStyleCaption | kWindowStyleSystemMenu | kWindowStyleMinimizeBox;

enum class ShowState : std::uint8_t { Hidden, Normal, Minimised };

// The cursor kinds the window can show; a kind selects one image.
inline constexpr int kCursorKindCount = 6;

// A colour cursor: A8R8G8B8 pixels, rows from the top, and its hot spot.
struct CursorImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t hotX = 0;
    std::uint32_t hotY = 0;
    std::vector<std::uint32_t> pixels;
};

// The primary screen: its size and the part of it that windows may take (the task bar's place
// left out).
struct ScreenInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    WindowRect workArea;
};

enum class MessageKind : std::uint8_t {
    Close,        // the user asked to close the window
    Size,         // sizeKind, width, height (the client size; 0 x 0 when minimised)
    ActivateApp,  // active
    MouseMove,    // x, y in client coordinates
    MouseLeave,   // the mouse left the client area (only after TrackMouseLeave)
    Paint,
    SetCursor,    // the mouse is over the client area: the procedure may set the cursor
    TextInput,    // text, UTF-8
    Destroy,      // the window goes; the procedure usually posts quit
    Quit,         // exitCode; never dispatched
    User,         // code, x, y: a message of the game's own
};

enum class SizeKind : std::uint8_t { Restored, Minimised };

struct Message {
    MessageKind kind = MessageKind::Paint;
    SizeKind sizeKind = SizeKind::Restored;
    bool active = false;
    std::int32_t x = 0;  // MouseMove, User
    std::int32_t y = 0;
    std::int32_t width = 0;  // Size
    std::int32_t height = 0;
    std::int32_t exitCode = 0;  // Quit
    std::uint32_t code = 0;     // User
    std::string text;           // TextInput
};

class Window;
using WindowProcedure = std::function<void(Window& window, const Message& message)>;

struct WindowDesc {
    std::string className;
    std::string title;  // UTF-8
    std::uint32_t style = kWindowStyleFramed;
    WindowRect rect{0, 0, 1024, 720};  // the outer rectangle, frame included
    WindowProcedure procedure;         // empty: DefaultHandling only
};

enum class PeekMode : std::uint8_t { Keep, Remove };

// What a back end does for the window: it applies what the window changed and takes in the
// system's events (through WindowFeed). Made by the back end's Window::Create.
class WindowNative {
public:
    virtual ~WindowNative() = default;
    virtual void ApplyPlacement(const Window& window) = 0;
    virtual void ApplyShow(const Window& window) = 0;
    virtual void ApplyTitle(const Window& window) = 0;
    virtual void ApplyCursor(const Window& window) = 0;
    virtual void BringToFront(const Window& window) = 0;
    // Delivers the events that wait; never dispatches.
    virtual void Pump(Window& window) = 0;
    // The frame around the client area with that style.
    [[nodiscard]] virtual FrameExtras Extras(std::uint32_t style) const = 0;
    // The window goes (Destroy, or the window object itself).
    virtual void Close() = 0;
    // The display the environment names ("DISPLAY=:1") when it did not answer and the window
    // stands offscreen in its place, where nothing is shown; empty otherwise.
    [[nodiscard]] virtual std::string UnreachedDisplay() const { return {}; }
};

class Window {
public:
    // Made hidden and inactive; null when the system refuses.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowDesc& desc);
    // Why the last Create of this thread gave null, as the system said it; empty after a success.
    [[nodiscard]] static std::string CreateFailure();
    // The primary screen of the system.
    [[nodiscard]] static ScreenInfo Screen();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- the queue
    // Takes in the system's pending events first. False when nothing waits.
    [[nodiscard]] bool Peek(Message* message, PeekMode mode);
    // Typed text arrives as TextInput of its own, so there is nothing to turn: always false.
    bool Translate(const Message& message);
    // Hands the message to the procedure (quit is not dispatched; nothing after Destroy).
    void Dispatch(const Message& message);
    // What the system does with a message the procedure leaves: a close destroys the window.
    void DefaultHandling(const Message& message);
    void Post(const Message& message);
    void PostQuit(std::int32_t exitCode);
    // A paint becomes pending (once).
    void Invalidate();
    // Sends Destroy to the procedure at once; the window is gone afterwards (nothing is queued
    // or dispatched any more, the quit message excepted).
    void Destroy();
    [[nodiscard]] bool IsDestroyed() const;
    void SetProcedure(WindowProcedure procedure);

    // ---- placement. The outer rectangle holds the client area and the frame extras of the style.
    [[nodiscard]] WindowRect GetWindowRect() const;
    // (0, 0, client width, client height).
    [[nodiscard]] WindowRect ClientRect() const;
    [[nodiscard]] FrameExtras Extras() const;
    // Moves and sizes the outer rectangle; a new client size posts Size.
    void SetPlacement(const WindowRect& outer, bool topmost);
    [[nodiscard]] bool IsTopmost() const;
    // Keeps the client size where it is and the outer rectangle's corner: the frame follows.
    void SetStyle(std::uint32_t style);
    [[nodiscard]] std::uint32_t Style() const;

    // ---- show state and activation
    // A change posts Size (minimised, or restored with the client size); showing a window
    // normally activates it, minimising or hiding it deactivates it (ActivateApp on a change).
    void Show(ShowState state);
    [[nodiscard]] ShowState GetShowState() const;
    [[nodiscard]] bool IsActive() const;
    // Restores a minimised window, shows it and asks the system to put it in front.
    void BringToFront();

    // ---- title, close item, cursor, mouse
    void SetTitle(std::string_view utf8);
    [[nodiscard]] const std::string& Title() const;
    [[nodiscard]] const std::string& ClassName() const;
    // The close item of the window's menu; a close request arrives either way.
    void SetCloseEnabled(bool enabled);
    [[nodiscard]] bool IsCloseEnabled() const;
    // Kinds 0 .. kCursorKindCount - 1; false otherwise (the cursor stays).
    bool SetCursor(int kind);
    [[nodiscard]] int CursorKind() const;
    // A colour image shown instead of the kind's while set (the graphics device's cursor); null
    // goes back to the kind's.
    void SetCursorImage(std::shared_ptr<const CursorImage> image);
    [[nodiscard]] const CursorImage* GetCursorImage() const { return cursorImage_.get(); }
    // One MouseLeave comes the next time the mouse leaves the client area; false when the mouse
    // is not over it now.
    bool TrackMouseLeave();
    [[nodiscard]] bool IsMouseInside() const;
    // Where the system last reported the cursor, in client coordinates (outside the client area
    // while the window holds the mouse with a button down; (0, 0) before the first report).
    [[nodiscard]] std::int32_t CursorX() const { return cursorX_; }
    [[nodiscard]] std::int32_t CursorY() const { return cursorY_; }

    // The display the environment names when it did not answer and the window stands offscreen
    // instead ("DISPLAY=:1"); empty when the window is on a display (or never meant to be).
    [[nodiscard]] std::string UnreachedDisplay() const { return native_ != nullptr ? native_->UnreachedDisplay() : std::string(); }

    // The back end's part.
    [[nodiscard]] WindowNative* NativePart() const { return native_.get(); }

private:
    friend class WindowFeed;
    Window() = default;
    // The shared half of Create: the back end has opened its part already.
    [[nodiscard]] static std::unique_ptr<Window> Make(const WindowDesc& desc, std::unique_ptr<WindowNative> native);

    void Enqueue(Message message);
    void SizeChanged();
    void SetActive(bool active);
    void ShowStateSet(ShowState state);
    void PumpSystem();

    mutable std::mutex queueMutex_;
    std::deque<Message> queue_;
    bool paintPending_ = false;
    bool quitPending_ = false;
    std::int32_t quitCode_ = 0;
    int pumpDepth_ = 0;

    WindowProcedure procedure_;
    std::string className_;
    std::string title_;
    std::uint32_t style_ = kWindowStyleFramed;
    WindowRect outer_;
    bool topmost_ = false;
    ShowState show_ = ShowState::Hidden;
    bool active_ = false;
    bool destroyed_ = false;
    bool closeEnabled_ = true;
    int cursor_ = 0;
    std::shared_ptr<const CursorImage> cursorImage_;
    bool mouseInside_ = false;
    std::int32_t cursorX_ = 0;
    std::int32_t cursorY_ = 0;
    bool trackingLeave_ = false;
    std::int32_t lastClientWidth_ = 0;
    std::int32_t lastClientHeight_ = 0;
    std::unique_ptr<WindowNative> native_;
};

// What a back end calls when the system reports something about the window. Each call records
// the change and queues the messages the window procedure gets for it; a report of what the
// window already knows queues nothing.
class WindowFeed {
public:
    static void CloseRequested(Window& window);
    // The user dragged the outer rectangle to a new place or size.
    static void Placed(Window& window, const WindowRect& outer);
    static void ShowStateChanged(Window& window, ShowState state);
    // Activation also decides whether input is lost to the process (platform/input.h).
    static void Activated(Window& window, bool active);
    // A set-cursor message and then the move; the window keeps the position (CursorX, CursorY).
    static void MouseMoved(Window& window, std::int32_t x, std::int32_t y);
    static void MouseLeft(Window& window);
    static void Exposed(Window& window);
    static void TextTyped(Window& window, std::string_view utf8);
};

}  // namespace platform
