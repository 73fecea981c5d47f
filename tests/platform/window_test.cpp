/*
 * Drives a window on the headless platform and compares the messages it gives out with expected
 * sequences. Input arrives through Post, the window's own calls or WindowFeed, which plays the
 * part of the system. The fixture's Drain takes messages with Peek and passes them to Dispatch,
 * which calls the fixture's procedure. That leaves two records, what was taken from the queue and
 * what the procedure handled, and they differ when a message is handled in a nested loop or sent
 * without being queued. The headless configuration and input state are shared between tests, so
 * they are reset before and after each one.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/headless/input_feed.h"
#include "platform/headless/window_headless.h"

namespace platform {
namespace {

Message UserMessage(std::uint32_t code) {
    Message message;
    message.kind = MessageKind::User;
    message.code = code;
    return message;
}

// A short name for each message, so that a whole sequence reads as one string.
std::string Name(const Message& m) {
    switch (m.kind) {
        case MessageKind::Close: return "close";
        case MessageKind::Size:
            // A minimised window is named without its dimensions, so the tests do not depend on
            // what width and height such a message carries.
            return m.sizeKind == SizeKind::Minimised ? "size-min"
                                                     : "size-" + std::to_string(m.width) + "x" + std::to_string(m.height);
        case MessageKind::ActivateApp: return m.active ? "active" : "inactive";
        case MessageKind::MouseMove: return "move-" + std::to_string(m.x) + "," + std::to_string(m.y);
        case MessageKind::MouseLeave: return "leave";
        case MessageKind::Paint: return "paint";
        case MessageKind::SetCursor: return "cursor";
        case MessageKind::TextInput: return "text-" + m.text;
        case MessageKind::Destroy: return "destroy";
        case MessageKind::Quit: return "quit-" + std::to_string(m.exitCode);
        case MessageKind::User: return "user-" + std::to_string(m.code);
    }
    // Reached only by a kind that has no case above; it then shows up as "?" in the compared
    // sequence.
    return "?";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before Create, so that a setting such as failCreate from another test cannot
        // affect this window.
        headless::ResetWindowConfig();
        HeadlessInput::Reset();
        WindowDesc desc;
        desc.className = "main";
        desc.title = "title";
        desc.rect = {0, 0, 1024, 720};
        desc.procedure = [this](Window& w, const Message& m) {
            // Noted before the hook runs, so a message that pumps others stands ahead of them in
            // the list.
            handled_.push_back(Name(m));
            // Most tests set no hook, and calling an empty std::function would throw.
            if (onMessage_) onMessage_(w, m);
        };
        window_ = Window::Create(desc);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // The procedure uses handled_ and onMessage_, which are declared after window_ and so are
        // destroyed before it. Ending the window here keeps both alive for anything it may still
        // report while it closes.
        window_.reset();
        headless::ResetWindowConfig();
        HeadlessInput::Reset();
    }

    // Peeks with remove until nothing waits, dispatching all but quit; returns what was taken.
    std::vector<std::string> Drain() {
        std::vector<std::string> taken;
        Message m;
        while (window_->Peek(&m, PeekMode::Remove)) {
            taken.push_back(Name(m));
            window_->Translate(m);
            // Quit goes through Dispatch too; handled_ is what shows that it does not arrive at
            // the procedure.
            window_->Dispatch(m);
        }
        return taken;
    }

    std::unique_ptr<Window> window_;
    std::vector<std::string> handled_;
    std::function<void(Window&, const Message&)> onMessage_;
};

using Names = std::vector<std::string>;

TEST_F(WindowTest, QueueKeepsOrderAndPaintAndQuitComeLast) {
    // Quit and paint are asked for first on purpose, so their place at the end cannot come from
    // the order of the calls.
    window_->PostQuit(3);
    window_->Invalidate();
    WindowFeed::CloseRequested(*window_);
    WindowFeed::MouseMoved(*window_, 5, 6);
    window_->Invalidate();  // a second invalidation adds no second paint
    WindowFeed::TextTyped(*window_, "\xE4\xB8\xAD");
    window_->Post(UserMessage(7));

    // One mouse move yields two messages, the request to set the cursor and then the move itself.
    EXPECT_EQ(Drain(), (Names{"close", "cursor", "move-5,6", "text-\xE4\xB8\xAD", "user-7", "paint", "quit-3"}));
    // Quit is taken but never reaches the procedure.
    EXPECT_EQ(handled_, (Names{"close", "cursor", "move-5,6", "text-\xE4\xB8\xAD", "user-7", "paint"}));
    Message m;
    EXPECT_FALSE(window_->Peek(&m, PeekMode::Remove));
}

TEST_F(WindowTest, PeekWithoutRemoveLeavesTheMessage) {
    window_->Post(UserMessage(1));
    window_->Post(UserMessage(2));
    window_->PostQuit(0);
    Message m;
    for (int i = 0; i < 2; ++i) {
        // Looked at twice, the queue must give the same first message, without moving on to the
        // second.
        ASSERT_TRUE(window_->Peek(&m, PeekMode::Keep));
        EXPECT_EQ(Name(m), "user-1");
    }
    EXPECT_EQ(Drain(), (Names{"user-1", "user-2", "quit-0"}));
    // Peeking at the quit message leaves it pending as well.
    window_->PostQuit(9);
    ASSERT_TRUE(window_->Peek(&m, PeekMode::Keep));
    ASSERT_TRUE(window_->Peek(&m, PeekMode::Remove));
    EXPECT_EQ(Name(m), "quit-9");
    EXPECT_FALSE(window_->Peek(&m, PeekMode::Keep));
}

TEST_F(WindowTest, NestedPumpingHandlesEveryMessageOnceInOrder) {
    // The procedure of message 1 posts 4 and runs a modal loop of its own, which takes 2, 3 and 4;
    // the procedure of 3 posts 5 from inside that loop. The outer loop finds nothing left.
    int depth = 0;
    onMessage_ = [&](Window& w, const Message& m) {
        // The hook stays installed until the window is gone in TearDown, when the local it refers
        // to no longer exists. Other kinds of message return here, before depth is touched.
        if (m.kind != MessageKind::User) return;
        if (m.code == 1) {
            w.Post(UserMessage(4));
            ++depth;
            Message inner;
            while (w.Peek(&inner, PeekMode::Remove)) w.Dispatch(inner);
            --depth;
        } else if (m.code == 3) {
            // A depth of 1 proves that message 3 was handled by the inner loop and not by Drain.
            EXPECT_EQ(depth, 1);
            w.Post(UserMessage(5));
        }
    };
    for (std::uint32_t code = 1; code <= 3; ++code) window_->Post(UserMessage(code));

    // Drain takes message 1 alone; the rest were removed while it was being dispatched. Message 5
    // is posted while 3 is handled, when 4 is already queued, so it comes last below.
    EXPECT_EQ(Drain(), (Names{"user-1"}));
    EXPECT_EQ(handled_, (Names{"user-1", "user-2", "user-3", "user-4", "user-5"}));
}

TEST_F(WindowTest, ModalLoopThatStopsEarlyLeavesTheRestToTheOuterLoop) {
    onMessage_ = [&](Window& w, const Message& m) {
        if (m.kind != MessageKind::User || m.code != 1) return;
        Message inner;
        ASSERT_TRUE(w.Peek(&inner, PeekMode::Remove));
        w.Dispatch(inner);  // only message 2, then the dialog ends
    };
    for (std::uint32_t code = 1; code <= 3; ++code) window_->Post(UserMessage(code));
    // Message 2 is missing here because the hook took it, but it appears in handled_ between 1 and
    // 3.
    EXPECT_EQ(Drain(), (Names{"user-1", "user-3"}));
    EXPECT_EQ(handled_, (Names{"user-1", "user-2", "user-3"}));
}

TEST_F(WindowTest, PostingFromOtherThreadsLosesNothing) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) window_->Post(UserMessage(static_cast<std::uint32_t>(t)));
        });
    }
    std::size_t taken = 0;
    Message m;
    // Runs while the threads are still posting, so Post and Peek overlap. It ends only after 4 *
    // 500 = 2000 messages, so a lost one shows as a hang; one too many is caught by the last Peek.
    while (taken < kThreads * kEach) {
        if (window_->Peek(&m, PeekMode::Remove)) ++taken;
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(window_->Peek(&m, PeekMode::Remove));
}

TEST_F(WindowTest, CloseDestroysOnlyWhenLeftToTheDefault) {
    // The game's procedure keeps the window on a close.
    WindowFeed::CloseRequested(*window_);
    Drain();
    EXPECT_FALSE(window_->IsDestroyed());

    // Left to the default, a close destroys the window; the procedure sees Destroy and posts quit.
    onMessage_ = [](Window& w, const Message& m) {
        // The default handling of a close destroys the window, and Destroy reaches the procedure
        // directly from there. That is why it is in handled_ but not among the messages Drain
        // took.
        if (m.kind == MessageKind::Close) w.DefaultHandling(m);
        if (m.kind == MessageKind::Destroy) w.PostQuit(0);
    };
    handled_.clear();
    WindowFeed::CloseRequested(*window_);
    window_->Post(UserMessage(1));  // dropped with the window
    // User message 1 was queued behind the close and went with the window, whereas the quit posted
    // during the destruction still comes through.
    EXPECT_EQ(Drain(), (Names{"close", "quit-0"}));
    EXPECT_EQ(handled_, (Names{"close", "destroy"}));
    EXPECT_TRUE(window_->IsDestroyed());
    // Nothing reaches a destroyed window.
    window_->Post(UserMessage(2));
    WindowFeed::MouseMoved(*window_, 1, 1);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowTest, PlacementKeepsTheFrameExtrasOfTheStyle) {
    const FrameExtras frame = headless::GetWindowConfig().captionFrame;
    EXPECT_EQ(window_->Extras(), frame);
    // The window was created with an outer size of 1024 by 720; the client area is what the
    // caption frame leaves of it, measured from its own corner at 0,0.
    EXPECT_EQ(window_->ClientRect(), (WindowRect{0, 0, 1024 - frame.Width(), 720 - frame.Height()}));

    // A new client size posts Size; the same size again, only moved, does not.
    const WindowRect outer{100, 50, 100 + 1280 + frame.Width(), 50 + 720 + frame.Height()};
    window_->SetPlacement(outer, true);
    EXPECT_EQ(window_->GetWindowRect(), outer);
    EXPECT_TRUE(window_->IsTopmost());
    // The same outer size at another position leaves the client size unchanged, so the two
    // placements together post one Size.
    window_->SetPlacement({0, 0, outer.Width(), outer.Height()}, false);
    EXPECT_EQ(Drain(), (Names{"size-1280x720"}));

    // A popup has no frame: the client keeps its size and the outer rectangle shrinks to it.
    window_->SetStyle(kWindowStylePopup);
    EXPECT_EQ(window_->Extras(), FrameExtras{});
    EXPECT_EQ(window_->GetWindowRect(), (WindowRect{0, 0, 1280, 720}));
    EXPECT_TRUE(Drain().empty());

    // The user dragging the frame to a new size.
    WindowFeed::Placed(*window_, {10, 10, 1034, 778});
    // The window is still a popup without a frame, so the client gets the whole rectangle: 1034 -
    // 10 = 1024 wide and 778 - 10 = 768 high.
    EXPECT_EQ(Drain(), (Names{"size-1024x768"}));
}

TEST_F(WindowTest, ShowStatesPostSizeAndActivation) {
    struct Step {
        ShowState state;
        Names messages;
        bool active;
    };
    const int w = window_->ClientRect().right;
    const int h = window_->ClientRect().bottom;
    const std::string size = "size-" + std::to_string(w) + "x" + std::to_string(h);
    // The steps build on each other: every one starts from the state the step before it left, so
    // their order matters.
    const Step steps[] = {
        {ShowState::Normal, {"active", "paint"}, true},
        {ShowState::Normal, {}, true},  // no change, nothing posted
        {ShowState::Minimised, {"size-min", "inactive"}, false},
        {ShowState::Normal, {size, "active", "paint"}, true},  // the size comes again on restore
        {ShowState::Hidden, {"inactive"}, false},
    };
    EXPECT_EQ(window_->GetShowState(), ShowState::Hidden);
    EXPECT_FALSE(window_->IsActive());
    for (const Step& step : steps) {
        window_->Show(step.state);
        EXPECT_EQ(window_->GetShowState(), step.state);
        EXPECT_EQ(window_->IsActive(), step.active);
        // Checked before Drain: the state changes in Show itself and does not wait for the
        // messages to be handled.
        EXPECT_EQ(input_feed::IsInputLost(), !step.active);
        EXPECT_EQ(Drain(), step.messages);
    }
}

TEST_F(WindowTest, SystemReportsChangeStateWithoutEchoes) {
    window_->Show(ShowState::Normal);
    Drain();
    // The user minimises and restores from the task bar; focus is its own report.
    WindowFeed::ShowStateChanged(*window_, ShowState::Minimised);
    // A report that repeats the current state posts nothing, so the doubled reports here give one
    // "size-min" and one "inactive".
    WindowFeed::ShowStateChanged(*window_, ShowState::Minimised);
    WindowFeed::Activated(*window_, false);
    WindowFeed::Activated(*window_, false);
    EXPECT_EQ(window_->GetShowState(), ShowState::Minimised);
    EXPECT_TRUE(input_feed::IsInputLost());
    WindowFeed::ShowStateChanged(*window_, ShowState::Normal);
    WindowFeed::Activated(*window_, true);
    const WindowRect c = window_->ClientRect();
    EXPECT_EQ(Drain(), (Names{"size-min", "inactive",
                              "size-" + std::to_string(c.right) + "x" + std::to_string(c.bottom), "active", "paint"}));
    EXPECT_FALSE(input_feed::IsInputLost());
}

TEST_F(WindowTest, BringToFrontRestoresAMinimisedWindow) {
    window_->Show(ShowState::Minimised);
    window_->BringToFront();
    EXPECT_EQ(window_->GetShowState(), ShowState::Normal);
    EXPECT_TRUE(window_->IsActive());
    EXPECT_EQ(headless::FrontRequests(*window_), 1u);
}

TEST_F(WindowTest, CursorKindsOutsideTheSixKeepTheCursor) {
    struct Case {
        int kind;
        bool accepted;
        int after;
    };
    // Accepted kinds run from 0 to 5. The cases share one window, so 6 and -1 are refused and
    // leave the 5 set just before them.
    const Case cases[] = {{0, true, 0}, {5, true, 5}, {6, false, 5}, {-1, false, 5}, {2, true, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(window_->SetCursor(c.kind), c.accepted) << c.kind;
        EXPECT_EQ(window_->CursorKind(), c.after) << c.kind;
    }
}

TEST_F(WindowTest, MouseLeaveComesOnlyOnceAfterTracking) {
    EXPECT_FALSE(window_->TrackMouseLeave());  // the mouse is not over the window
    WindowFeed::MouseMoved(*window_, 1, 2);
    WindowFeed::MouseLeft(*window_);  // not tracked: no message
    EXPECT_EQ(Drain(), (Names{"cursor", "move-1,2"}));
    EXPECT_FALSE(window_->IsMouseInside());

    WindowFeed::MouseMoved(*window_, 3, 4);
    // Tracking can start now that the mouse is back over the window, and it lasts for a single
    // leave. The leave after the next move therefore posts nothing.
    EXPECT_TRUE(window_->TrackMouseLeave());
    WindowFeed::MouseLeft(*window_);
    WindowFeed::MouseMoved(*window_, 5, 6);
    WindowFeed::MouseLeft(*window_);  // tracking ended with the first leave
    EXPECT_EQ(Drain(), (Names{"cursor", "move-3,4", "leave", "cursor", "move-5,6"}));
}

TEST_F(WindowTest, ScreenTitleAndCreationFailure) {
    headless::WindowConfig config;
    config.screen = {1366, 768, {0, 0, 1366, 728}};
    headless::SetWindowConfig(config);
    EXPECT_EQ(Window::Screen().width, 1366);
    EXPECT_EQ(Window::Screen().workArea, (WindowRect{0, 0, 1366, 728}));

    window_->SetTitle("\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(window_->Title(), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(window_->ClassName(), "main");
    window_->SetCloseEnabled(false);
    EXPECT_FALSE(window_->IsCloseEnabled());

    // Affects windows created from now on; the fixture's own window already exists, and TearDown
    // clears the setting before the next test.
    config.failCreate = true;
    headless::SetWindowConfig(config);
    EXPECT_EQ(Window::Create(WindowDesc{}), nullptr);
}

}  // namespace
}  // namespace platform
