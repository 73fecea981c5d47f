/*
 * Keeps the state of one window and turns changes to it into messages for the window procedure.
 * Changes come from two sides: the program's calls record the new state and pass it on to the
 * native part, while the back end's reports record it and queue messages without applying it
 * again. Messages wait in a mutex-guarded queue, with paint and quit held as flags beside it. Peek
 * pumps the system and takes a message, which Dispatch then hands to the procedure. Destroying
 * ends all of this except a pending quit.
 */
#include "platform/window.h"

#include <utility>

#include "platform/input.h"

namespace platform {

std::unique_ptr<Window> Window::Make(const WindowDesc& desc, std::unique_ptr<WindowNative> native) {
    std::unique_ptr<Window> window(new Window());
    window->className_ = desc.className;
    window->title_ = desc.title;
    window->style_ = desc.style;
    window->outer_ = desc.rect;
    window->procedure_ = desc.procedure;
    window->native_ = std::move(native);
    // The frame extras come from the native part for the current style, so both must be set before
    // this call. Remembering the first client size keeps a later placement of the same size from
    // queuing Size.
    const WindowRect client = window->ClientRect();
    window->lastClientWidth_ = client.right;
    window->lastClientHeight_ = client.bottom;
    return window;
}

Window::~Window() {
    // Destroy has closed the native part already if it ran. Otherwise it is closed here, without a
    // Destroy message to the procedure.
    if (!destroyed_) native_->Close();
}

// ---------------------------------------------------------------------------------------------
// The queue

void Window::Enqueue(Message message) {
    std::lock_guard lock(queueMutex_);
    // Checked under the lock that Destroy holds while it sets the flag and clears the queue, so no
    // message can slip in after the clearing.
    if (destroyed_) return;
    queue_.push_back(std::move(message));
}

void Window::PumpSystem() {
    // A back end delivering events never pumps again itself; the guard keeps it that way.
    if (pumpDepth_ > 0 || destroyed_) return;
    ++pumpDepth_;
    native_->Pump(*this);
    --pumpDepth_;
}

bool Window::Peek(Message* message, PeekMode mode) {
    if (message == nullptr) return false;
    // Pumping must come before the lock: the feed calls Enqueue, which takes the same
    // non-recursive mutex and would deadlock.
    PumpSystem();
    std::lock_guard lock(queueMutex_);
    if (!queue_.empty()) {
        if (mode == PeekMode::Remove) {
            *message = std::move(queue_.front());
            queue_.pop_front();
        } else {
            *message = queue_.front();
        }
        return true;
    }
    // Reached only with an empty queue, so many invalidations during a burst of messages end in
    // one paint after them. With Keep the flag stays set and the next Peek reports the paint
    // again.
    if (paintPending_ && !destroyed_) {
        *message = Message{};
        message->kind = MessageKind::Paint;
        if (mode == PeekMode::Remove) paintPending_ = false;
        return true;
    }
    // There is no check for a destroyed window here: a quit posted from the Destroy message must
    // still reach the loop.
    if (quitPending_) {
        *message = Message{};
        message->kind = MessageKind::Quit;
        message->exitCode = quitCode_;
        if (mode == PeekMode::Remove) quitPending_ = false;
        return true;
    }
    return false;
}

bool Window::Translate(const Message& message) {
    (void)message;
    return false;
}

void Window::Dispatch(const Message& message) {
    if (message.kind == MessageKind::Quit || destroyed_) return;
    if (procedure_) {
        // A copy: the procedure may replace itself while it runs.
        WindowProcedure procedure = procedure_;
        procedure(*this, message);
    } else {
        DefaultHandling(message);
    }
}

void Window::DefaultHandling(const Message& message) {
    if (message.kind == MessageKind::Close) Destroy();
}

void Window::Post(const Message& message) {
    // Quit and paint become flags instead of queue entries, so a posted one keeps the same order
    // and merging as one raised by PostQuit or Invalidate.
    if (message.kind == MessageKind::Quit) {
        PostQuit(message.exitCode);
        return;
    }
    if (message.kind == MessageKind::Paint) {
        Invalidate();
        return;
    }
    Enqueue(message);
}

void Window::PostQuit(std::int32_t exitCode) {
    std::lock_guard lock(queueMutex_);
    // A second call before the quit is taken replaces the exit code; only one quit message
    // results.
    quitPending_ = true;
    quitCode_ = exitCode;
}

void Window::Invalidate() {
    std::lock_guard lock(queueMutex_);
    if (!destroyed_) paintPending_ = true;
}

void Window::Destroy() {
    if (destroyed_) return;
    Message message;
    message.kind = MessageKind::Destroy;
    // Must run before the flag is set, because Dispatch drops everything once the window is
    // destroyed. The procedure therefore still sees a living window.
    Dispatch(message);
    {
        std::lock_guard lock(queueMutex_);
        destroyed_ = true;
        queue_.clear();
        paintPending_ = false;
    }
    // The flag is cleared directly rather than through SetActive, since an ActivateApp message
    // could no longer be queued. The input feed still has to learn that input is lost.
    if (active_) {
        active_ = false;
        input_feed::SetInputLost(true);
    }
    native_->Close();
}

bool Window::IsDestroyed() const { return destroyed_; }

void Window::SetProcedure(WindowProcedure procedure) { procedure_ = std::move(procedure); }

// ---------------------------------------------------------------------------------------------
// Placement and show state

WindowRect Window::GetWindowRect() const { return outer_; }

WindowRect Window::ClientRect() const {
    const FrameExtras extras = Extras();
    WindowRect client;
    client.right = outer_.Width() - extras.Width();
    client.bottom = outer_.Height() - extras.Height();
    // An outer rectangle smaller than its frame gives a client size of zero, never a negative one.
    if (client.right < 0) client.right = 0;
    if (client.bottom < 0) client.bottom = 0;
    return client;
}

FrameExtras Window::Extras() const { return native_->Extras(style_); }

void Window::SizeChanged() {
    if (show_ == ShowState::Minimised) return;
    const WindowRect client = ClientRect();
    // Only a changed client size is reported, so moving the window queues nothing.
    if (client.right == lastClientWidth_ && client.bottom == lastClientHeight_) return;
    lastClientWidth_ = client.right;
    lastClientHeight_ = client.bottom;
    Message message;
    message.kind = MessageKind::Size;
    message.sizeKind = SizeKind::Restored;
    message.width = client.right;
    message.height = client.bottom;
    Enqueue(std::move(message));
}

void Window::SetPlacement(const WindowRect& outer, bool topmost) {
    if (destroyed_) return;
    outer_ = outer;
    topmost_ = topmost;
    native_->ApplyPlacement(*this);
    SizeChanged();
}

bool Window::IsTopmost() const { return topmost_; }

void Window::SetStyle(std::uint32_t style) {
    if (destroyed_ || style == style_) return;
    // Taken before the style changes, because ClientRect uses the frame of the current style. With
    // a client of 800 x 600 and a frame adding 16 and 38, the outer size is 816 x 638; a new style
    // without a frame makes it 800 x 600 at the same corner. No Size is needed.
    const WindowRect client = ClientRect();
    style_ = style;
    const FrameExtras extras = Extras();
    outer_.right = outer_.left + client.right + extras.Width();
    outer_.bottom = outer_.top + client.bottom + extras.Height();
    native_->ApplyPlacement(*this);
}

std::uint32_t Window::Style() const { return style_; }

void Window::SetActive(bool active) {
    // Show and the system's own report may both announce the same activation; the second one ends
    // here and queues nothing.
    if (active == active_) return;
    active_ = active;
    input_feed::SetInputLost(!active);
    Message message;
    message.kind = MessageKind::ActivateApp;
    message.active = active;
    Enqueue(std::move(message));
}

void Window::ShowStateSet(ShowState state) {
    const ShowState before = show_;
    // Stored before SizeChanged runs, which returns at once while the state is Minimised.
    show_ = state;
    if (state == ShowState::Minimised) {
        Message message;
        message.kind = MessageKind::Size;
        message.sizeKind = SizeKind::Minimised;
        Enqueue(std::move(message));
    } else if (state == ShowState::Normal) {
        // The size is reported again on the way back from the task bar, changed or not.
        if (before == ShowState::Minimised) lastClientWidth_ = -1;
        SizeChanged();
        Invalidate();
    }
}

void Window::Show(ShowState state) {
    if (destroyed_ || state == show_) return;
    // The state is recorded before the native call, so a report of the same state coming back
    // through WindowFeed is ignored.
    ShowStateSet(state);
    native_->ApplyShow(*this);
    SetActive(state == ShowState::Normal);
}

ShowState Window::GetShowState() const { return show_; }

bool Window::IsActive() const { return active_; }

void Window::BringToFront() {
    if (destroyed_) return;
    // Does nothing if the window is already shown normally; the native request below is made
    // either way.
    Show(ShowState::Normal);
    native_->BringToFront(*this);
}

// ---------------------------------------------------------------------------------------------
// Title, close item, cursor, mouse

void Window::SetTitle(std::string_view utf8) {
    // The title is kept even after Destroy; only the native update is skipped.
    title_.assign(utf8);
    if (!destroyed_) native_->ApplyTitle(*this);
}

const std::string& Window::Title() const { return title_; }

const std::string& Window::ClassName() const { return className_; }

void Window::SetCloseEnabled(bool enabled) { closeEnabled_ = enabled; }

bool Window::IsCloseEnabled() const { return closeEnabled_; }

bool Window::SetCursor(int kind) {
    if (kind < 0 || kind >= kCursorKindCount) return false;
    cursor_ = kind;
    if (!destroyed_) native_->ApplyCursor(*this);
    return true;
}

int Window::CursorKind() const { return cursor_; }

void Window::SetCursorImage(std::shared_ptr<const CursorImage> image) {
    cursorImage_ = std::move(image);
    if (!destroyed_) native_->ApplyCursor(*this);
}

bool Window::TrackMouseLeave() {
    if (!mouseInside_ || destroyed_) return false;
    // Arms a single MouseLeave. The feed clears the flag when it sends the message, so the
    // procedure must ask again each time.
    trackingLeave_ = true;
    return true;
}

bool Window::IsMouseInside() const { return mouseInside_; }

// ---------------------------------------------------------------------------------------------
// The feed

void WindowFeed::CloseRequested(Window& window) {
    Message message;
    message.kind = MessageKind::Close;
    window.Enqueue(std::move(message));
}

void WindowFeed::Placed(Window& window, const WindowRect& outer) {
    if (window.destroyed_) return;
    // The system has already moved the window, so the rectangle is only recorded and not applied
    // back to it.
    window.outer_ = outer;
    window.SizeChanged();
}

void WindowFeed::ShowStateChanged(Window& window, ShowState state) {
    if (window.destroyed_ || state == window.show_) return;
    // Activation is left alone here, unlike in Show; the back end reports it separately through
    // Activated.
    window.ShowStateSet(state);
}

void WindowFeed::Activated(Window& window, bool active) {
    if (window.destroyed_) return;
    window.SetActive(active);
}

void WindowFeed::MouseMoved(Window& window, std::int32_t x, std::int32_t y) {
    if (window.destroyed_) return;
    window.cursorX_ = x;
    window.cursorY_ = y;
    window.mouseInside_ = true;
    // Queued ahead of the move, so the procedure can choose the cursor before it handles the new
    // position.
    Message cursor;
    cursor.kind = MessageKind::SetCursor;
    window.Enqueue(std::move(cursor));
    Message move;
    move.kind = MessageKind::MouseMove;
    move.x = x;
    move.y = y;
    window.Enqueue(std::move(move));
}

void WindowFeed::MouseLeft(Window& window) {
    if (window.destroyed_ || !window.mouseInside_) return;
    // Cleared even when nobody asked for the message, so that IsMouseInside stays right and
    // TrackMouseLeave refuses until the next move.
    window.mouseInside_ = false;
    if (!window.trackingLeave_) return;
    window.trackingLeave_ = false;
    Message message;
    message.kind = MessageKind::MouseLeave;
    window.Enqueue(std::move(message));
}

void WindowFeed::Exposed(Window& window) { window.Invalidate(); }

void WindowFeed::TextTyped(Window& window, std::string_view utf8) {
    if (utf8.empty()) return;
    Message message;
    message.kind = MessageKind::TextInput;
    message.text.assign(utf8);
    window.Enqueue(std::move(message));
}

}  // namespace platform
