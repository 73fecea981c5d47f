/*
 * Drives a mouse object through a headless input backend: each test queues moves, wheel steps or
 * button changes, calls Poll, and compares the state it took over. A poll gathers what was queued
 * since the last one and cuts the cursor at the bounds, and the former state stays readable as the
 * previous one. Its result says whether the state is fresh, which depends on both states, so the
 * order of pushes and polls is part of every expectation. Further tests cover a lost device,
 * failing set-up steps and the shared table of mouse indices.
 */
#include "engine/input/mouse.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/engine/input_fixture.h"

namespace {

using platform::HeadlessInput;
using platform::InputCall;
using vhgl::CDX9StandardMouse;
using zorel::test::Ref;

class MouseTest : public zorel::test::InputDeviceTest {
protected:
    // The default rectangle puts the cursor at (50, 50), the base for the positions 53 and 54
    // expected below. Ref takes over the created reference and releases it at the end of the
    // scope; a failed creation gives a null Ref.
    Ref<CDX9StandardMouse> Create(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 100,
                                  std::int32_t height = 100) {
        return Ref<CDX9StandardMouse>(vhgl::CreateStandardMouse(x, y, width, height, Desc()));
    }
};

using Buttons = std::array<std::uint8_t, 8>;

TEST_F(MouseTest, BoundsComeFromTheRectangleAndTheCursorStartsAtItsCentre) {
    struct Case {
        std::int32_t x, y, width, height;
        std::int32_t right, bottom, cursorX, cursorY;
    };
    // Right and bottom are origin plus size, and the centre is origin plus half the size: 10 + 640
    // / 2 = 330. Odd sizes round down, 5 / 2 = 2. An empty rectangle is accepted and pins the
    // cursor to its corner.
    const Case cases[] = {
        {0, 0, 1280, 720, 1280, 720, 640, 360},
        {10, 20, 640, 480, 650, 500, 330, 260},
        {0, 0, 5, 3, 5, 3, 2, 1},
        {-50, -50, 0, 0, -50, -50, -50, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        auto mouse = Create(c.x, c.y, c.width, c.height);
        ASSERT_NE(mouse, nullptr);
        EXPECT_EQ(mouse->GetLeft(), c.x);
        EXPECT_EQ(mouse->GetTop(), c.y);
        EXPECT_EQ(mouse->GetRight(), c.right);
        EXPECT_EQ(mouse->GetBottom(), c.bottom);
        EXPECT_EQ(mouse->GetCursorX(), c.cursorX);
        EXPECT_EQ(mouse->GetCursorY(), c.cursorY);
    }
}

TEST_F(MouseTest, MotionAddsUpBetweenPollsAndIsCutAtTheBounds) {
    auto mouse = Create(0, 0, 100, 100);
    ASSERT_NE(mouse, nullptr);
    struct Step {
        std::vector<std::array<std::int32_t, 2>> moves;  // pushed before the poll
        std::int32_t dx, dy;                             // the motion the poll reports
        std::int32_t cursorX, cursorY;
    };
    // One mouse goes through all steps, so each starts where the last one ended, the first at (50,
    // 50). The reported motion is what the cursor really moved: from 70 a push of 100 counts as
    // 30. In the last step -1 and 3 are summed before the cut and reach 2; cutting each in turn at
    // the left edge would have reached 3.
    const Step steps[] = {
        {{{10, -5}, {10, -5}}, 20, -10, 70, 40},
        {{{100, 0}}, 30, 0, 100, 40},       // cut at the right edge
        {{{7, 0}}, 0, 0, 100, 40},          // at the edge, moving on: no motion
        {{{-250, 300}}, -100, 60, 0, 100},  // cut at the left and the bottom edges
        {{{-1, 0}, {3, -1}}, 2, -1, 2, 99},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        for (const auto& move : step.moves) HeadlessInput::PushMouseMove(move[0], move[1]);
        // Holds for the step without motion too, because the state before it had moved.
        ASSERT_TRUE(mouse->Poll());
        EXPECT_TRUE(mouse->IsFresh());
        EXPECT_EQ(mouse->GetState().x, step.dx);
        EXPECT_EQ(mouse->GetState().y, step.dy);
        EXPECT_EQ(mouse->GetCursorX(), step.cursorX);
        EXPECT_EQ(mouse->GetCursorY(), step.cursorY);
    }
    // Motion that could overflow the sums is cut all the same.
    HeadlessInput::PushMouseMove(0x7FFFFFFF, -0x7FFFFFFF);
    // Two such moves add up to 4294967294, which a signed 32-bit sum cannot hold; a wrapped sum
    // would send the cursor the wrong way.
    HeadlessInput::PushMouseMove(0x7FFFFFFF, -0x7FFFFFFF);
    ASSERT_TRUE(mouse->Poll());
    EXPECT_EQ(mouse->GetCursorX(), 100);
    EXPECT_EQ(mouse->GetCursorY(), 0);
}

TEST_F(MouseTest, APollAfterMotionStopsReportsTheStopOnceThenNothingIsFresh) {
    auto mouse = Create();
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->Poll()) << "nothing happened yet";
    EXPECT_FALSE(mouse->IsFresh());

    HeadlessInput::PushMouseMove(3, 0);
    HeadlessInput::PushMouseWheel(-120);
    ASSERT_TRUE(mouse->Poll());
    EXPECT_EQ(mouse->GetState().wheel, -120);

    // Nothing was queued, so motion and wheel read 0. They belong to a single poll and do not
    // carry over, while the values of the poll before move to the previous state.
    ASSERT_TRUE(mouse->Poll()) << "the previous state moved, so this one counts";
    EXPECT_EQ(mouse->GetState().x, 0);
    EXPECT_EQ(mouse->GetState().wheel, 0);
    EXPECT_EQ(mouse->GetPreviousState().x, 3);
    EXPECT_EQ(mouse->GetPreviousState().wheel, -120);

    // Both states are at rest now, so nothing is fresh. The cursor keeps its place at 50 + 3.
    EXPECT_FALSE(mouse->Poll());
    EXPECT_FALSE(mouse->IsFresh());
    EXPECT_EQ(mouse->GetCursorX(), 53);
}

TEST_F(MouseTest, ButtonBytesOfTheCurrentAndThePreviousPoll) {
    auto mouse = Create();
    ASSERT_NE(mouse, nullptr);
    struct Step {
        int button;  // -1: nothing pushed
        bool down;
        bool fresh;
        Buttons current;
        Buttons previous;
    };
    // The steps build on each other: each row's previous bytes are the current bytes of the row
    // before. 0x80 marks a button that is down. A release still counts as fresh because the
    // previous state held the button, and the poll after it does not.
    const Step steps[] = {
        {0, true, true, {0x80, 0, 0, 0, 0, 0, 0, 0}, {}},
        {-1, false, true, {0x80, 0, 0, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0, 0, 0, 0, 0}},  // held: still fresh
        {2, true, true, {0x80, 0, 0x80, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0, false, true, {0, 0, 0x80, 0, 0, 0, 0, 0}, {0x80, 0, 0x80, 0, 0, 0, 0, 0}},
        {2, false, true, {}, {0, 0, 0x80, 0, 0, 0, 0, 0}},
        {-1, false, false, {}, {}},
        // Buttons 3-7 count when the device reports new data, but do not keep the state fresh.
        {7, true, true, {0, 0, 0, 0, 0, 0, 0, 0x80}, {}},
        {-1, false, false, {0, 0, 0, 0, 0, 0, 0, 0x80}, {0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        if (step.button >= 0) HeadlessInput::PushMouseButton(step.button, step.down);
        // The last row shows that the previous bytes advance even when Poll returns false.
        EXPECT_EQ(mouse->Poll(), step.fresh);
        EXPECT_EQ(mouse->GetState().buttons, step.current);
        EXPECT_EQ(mouse->GetPreviousState().buttons, step.previous);
        for (int b = 0; b < 8; ++b) {
            EXPECT_EQ(mouse->GetButton(b), step.current[static_cast<std::size_t>(b)]);
            EXPECT_EQ(mouse->GetPreviousButton(b), step.previous[static_cast<std::size_t>(b)]);
        }
    }
    // Indices outside 0-7 read as not pressed.
    EXPECT_EQ(mouse->GetButton(8), 0);
    EXPECT_EQ(mouse->GetButton(-1), 0);
}

TEST_F(MouseTest, ALostMouseKeepsItsStateAndPollsFalseUntilReacquired) {
    auto mouse = Create();
    ASSERT_NE(mouse, nullptr);
    HeadlessInput::PushMouseButton(1, true);
    HeadlessInput::PushMouseMove(4, 4);
    ASSERT_TRUE(mouse->Poll());

    HeadlessInput::SetLost(true);
    // Pushed while the device is lost, so it must reach neither the state nor the cursor, now or
    // after the device returns.
    HeadlessInput::PushMouseMove(10, 10);
    for (int poll = 0; poll < 3; ++poll) EXPECT_FALSE(mouse->Poll());
    EXPECT_FALSE(mouse->IsFresh());
    // The last good state stays readable during the loss, although IsFresh is already false; a
    // caller that ignores the poll result would keep seeing this motion and the held button.
    EXPECT_EQ(mouse->GetState().x, 4);
    EXPECT_EQ(mouse->GetButton(1), 0x80);
    EXPECT_EQ(mouse->GetCursorX(), 54);

    // The release also happens during the loss but is not forgotten: a button is a level that is
    // read anew after re-acquiring, while motion is an event that is gone.
    HeadlessInput::PushMouseButton(1, false);
    HeadlessInput::SetLost(false);
    // Getting the device back takes one poll that still returns false; the next one is the first
    // to deliver data.
    EXPECT_FALSE(mouse->Poll()) << "this poll re-acquires";
    ASSERT_TRUE(mouse->Poll()) << "the previous state held a button";
    EXPECT_EQ(mouse->GetButton(1), 0);
    EXPECT_EQ(mouse->GetState().x, 0) << "motion during the loss is gone";
    EXPECT_EQ(mouse->GetCursorX(), 54);
}

TEST_F(MouseTest, CreationFailsAndGivesEverythingBackWhenASetUpStepFails) {
    const InputCall calls[] = {InputCall::CreateDevice, InputCall::GetCapabilities, InputCall::SetDataFormat,
                               InputCall::SetCooperativeLevel, InputCall::SetAxisMode};
    for (InputCall call : calls) {
        SCOPED_TRACE(static_cast<int>(call));
        // Only one call fails at a time, and it is restored before the next round, so each pass
        // stops at a different set-up step.
        HeadlessInput::FailCall(call, true);
        EXPECT_EQ(Create(), nullptr);
        HeadlessInput::FailCall(call, false);
        // Count, index mask and input memory all return to 0, so a creation that stops halfway
        // leaves no index taken and no allocation behind.
        EXPECT_EQ(vhgl::GetMouseCount(), 0);
        EXPECT_EQ(vhgl::GetMouseIndexMask(), 0);
        EXPECT_EQ(InputMemory(), 0);
    }
    HeadlessInput::DetachAll();
    HeadlessInput::AttachKeyboard();
    EXPECT_EQ(Create(), nullptr) << "no mouse attached";
}

TEST_F(MouseTest, SixteenMiceAtMost) {
    for (int i = 0; i < 16; ++i) HeadlessInput::AttachMouse();
    std::vector<Ref<CDX9StandardMouse>> mice;
    for (int i = 0; i < 16; ++i) {
        mice.push_back(Create());
        ASSERT_NE(mice.back(), nullptr) << i;
        EXPECT_EQ(mice.back()->GetIndex(), i);
    }
    EXPECT_EQ(vhgl::GetMouseCount(), 16);
    EXPECT_EQ(vhgl::GetMouseIndexMask(), 0xFFFF);
    // The newest mouse comes first, so the list grows at its head.
    EXPECT_EQ(vhgl::GetFirstMouse(), mice.back().get());
    EXPECT_EQ(Create(), nullptr) << "a 17th mouse";
    EXPECT_GT(InputMemory(), 0);

    // Erasing destroys the Ref for index 3 and so frees bit 3, giving 0xFFF7. The next mouse fills
    // this gap, and the others keep their indices.
    mice.erase(mice.begin() + 3);
    EXPECT_EQ(vhgl::GetMouseIndexMask(), 0xFFFF & ~(1 << 3));
    auto again = Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetIndex(), 3);
    mice.clear();
    // This mouse is held outside the vector, so the count reaches 0 only after both are let go.
    again.reset();
    EXPECT_EQ(vhgl::GetMouseCount(), 0);
    EXPECT_EQ(vhgl::GetFirstMouse(), nullptr);
}

}  // namespace
