/*
 * Drives a keyboard through the headless feed: a test queues key events, calls Poll once, and then
 * reads what that poll left behind, namely the event list, the hold counters, the last key, and
 * the modifier and lock bits. Poll returns true when the device delivered events or a held key
 * repeated, so a true result can come with an empty list. The feed and the keyboard list are
 * shared by the whole process, so each test must give its keyboards back; the fixture's TearDown
 * checks that no input memory is left.
 */
#include "engine/input/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/key_tables.h"
#include "tests/engine/input_fixture.h"

namespace {

using platform::HeadlessInput;
using platform::InputCall;
using vhgl::CDX9StandardKeyboard;
using zorel::test::Ref;

// Keyboards are held in a Ref local to the test body, so they are released before TearDown counts
// the input memory and releases the system.
class KeyboardTest : public zorel::test::InputDeviceTest {
protected:
    // A failed creation gives an empty Ref, which the tests compare with nullptr; the deleter does
    // not run for it.
    Ref<CDX9StandardKeyboard> Create(std::uint8_t lockState = 0) {
        return Ref<CDX9StandardKeyboard>(vhgl::CreateStandardKeyboard(lockState, Desc()));
    }
    // A keyboard over a Japanese 106-key board only.
    Ref<CDX9StandardKeyboard> CreateJapanese(std::uint8_t lockState = 0) {
        // The feed starts with a keyboard already attached, and creation takes the first free
        // board in attachment order. Without the detach, that board would be chosen instead of the
        // Japanese one.
        HeadlessInput::DetachAll();
        HeadlessInput::AttachKeyboard(platform::kKeyboardSubtypeJapanese106);
        return Create(lockState);
    }

    // Copies the usages in list order, so comparing the result checks both the number of events
    // and their sequence.
    static std::vector<std::uint16_t> Usages(const CDX9StandardKeyboard& keyboard) {
        std::vector<std::uint16_t> usages;
        for (int i = 0; i < keyboard.GetEventCount(); ++i) usages.push_back(keyboard.GetEventUsage(i));
        return usages;
    }
};

// The feed is given key codes while the keyboard reports usages: a test pushes kKeyA and then asks
// about usage 4.
constexpr std::uint16_t kUsageA = 4;
constexpr std::uint16_t kUsageB = 5;
constexpr std::uint16_t kUsageEnter = 40;

// ---------------------------------------------------------------------------------------------
// Translation

TEST(KeyTableTest, KeyCodesMapToTheirUsagesOnBothLayouts) {
    struct Case {
        std::uint8_t code;
        std::uint16_t standard;
        std::uint16_t japanese;
    };
    // Layouts differ in a few rows: code 0x1A gives 47 on the standard layout and 48 on the
    // Japanese one. Different codes may share a usage, as 0x0D and 0x90 both give 46. The low byte
    // of a usage also selects the hold counter, so 0x8029 and 0x29 name the same one.
    const Case cases[] = {
        {0x01, 0x8029, 0x8029}, {0x02, 30, 30},         {0x0A, 38, 38},         {0x0B, 39, 0x8027},
        {0x0C, 45, 45},         {0x0D, 46, 46},         {0x90, 46, 46},         {0x0E, 42, 42},
        {0x0F, 43, 43},         {0x10, 20, 20},         {0x15, 28, 28},         {0x19, 19, 19},
        {0x1A, 47, 48},         {0x1B, 48, 50},         {0x1C, 40, 40},         {0x1E, 4, 4},
        {0x1F, 22, 22},         {0x26, 15, 15},         {0x27, 51, 51},         {0x28, 52, 52},
        {0x92, 52, 52},         {0x29, 53, 53},         {0x2B, 49, 135},        {0x2C, 29, 29},
        {0x2D, 27, 27},         {0x32, 16, 16},         {0x33, 54, 54},         {0x34, 55, 55},
        {0x35, 56, 56},         {0x37, 85, 85},         {0x4A, 86, 86},         {0x4E, 87, 87},
        {0x39, 44, 44},         {0x3B, 0x803A, 0x803A}, {0x44, 0x8043, 0x8043}, {0x57, 0x8044, 0x8044},
        {0x58, 0x8045, 0x8045}, {0x47, 95, 95},         {0x49, 97, 97},         {0x4B, 92, 92},
        {0x4D, 94, 94},         {0x4F, 89, 89},         {0x51, 91, 91},         {0x52, 98, 98},
        {0x53, 99, 99},         {0x70, 0x8088, 0x8088}, {0x79, 0x808A, 0x808A}, {0x7B, 0x808B, 0x808B},
        {0x7D, 137, 137},       {0x91, 47, 47},         {0x94, 0x8035, 0x8035}, {0x9C, 88, 88},
        {0xB5, 84, 84},         {0xB7, 0x8046, 0x8046}, {0xC5, 0x8048, 0x8048}, {0xC7, 0x804A, 0x804A},
        {0xC8, 0x8052, 0x8052}, {0xC9, 0x804B, 0x804B}, {0xCB, 0x8050, 0x8050}, {0xCD, 0x804F, 0x804F},
        {0xCF, 0x804D, 0x804D}, {0xD0, 0x8051, 0x8051}, {0xD1, 0x804E, 0x804E}, {0xD3, 0x804C, 0x804C},
        {0xDD, 0x8065, 0x8065},
        // Not in the table: nothing, the modifier and lock keys, the 102nd key, unknown codes.
        {0x00, 0, 0},           {0x1D, 0, 0},           {0x2A, 0, 0},           {0x3A, 0, 0},
        {0x45, 0, 0},           {0xD2, 0, 0},           {0x56, 0, 0},           {0x93, 0, 0},
        {0xFF, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vhgl::KeyCodeToUsage(c.code, false), c.standard) << "code " << int{c.code};
        EXPECT_EQ(vhgl::KeyCodeToUsage(c.code, true), c.japanese) << "code " << int{c.code} << " (Japanese)";
    }
}

// One key pressed through the device, with the lock state, the layout and Shift as given.
TEST_F(KeyboardTest, KeysGiveTheirUsagesAndCharacters) {
    enum Layout : std::uint8_t { kUs, kJp };
    constexpr std::uint8_t kNone = 0;
    constexpr std::uint8_t kLShift = platform::kKeyLeftShift;
    constexpr std::uint8_t kRShift = platform::kKeyRightShift;
    constexpr std::uint8_t kCaps = CDX9StandardKeyboard::kLockCaps;
    constexpr std::uint8_t kNum = CDX9StandardKeyboard::kLockNum;
    // The lock bits go to the creator, while the Shift key is pushed as an event. A character of 0
    // means that the key is reported but types nothing.
    struct Case {
        Layout layout;
        std::uint8_t locks;
        std::uint8_t shiftKey;
        std::uint8_t code;
        std::uint16_t usage;
        char16_t character;
    };
    using namespace platform;
    // With CapsLock and Shift together the letter is lower case again, and '1' stays '1' under
    // CapsLock. For the keypad, the NumLock bit adds 0x8000 to the usage of a digit or the period
    // and drops its character: 95 (0x5F) with '7' becomes 0x805F with 0. The plus key keeps 87 and
    // '+' either way.
    const Case cases[] = {
        // Letters: upper case when exactly one of Shift and CapsLock applies.
        {kUs, 0, kNone, kKeyA, 4, u'a'},
        {kUs, 0, kLShift, kKeyA, 4, u'A'},
        {kUs, 0, kRShift, kKeyZ, 29, u'Z'},
        {kUs, kCaps, kNone, kKeyQ, 20, u'Q'},
        {kUs, kCaps, kLShift, kKeyA, 4, u'a'},
        {kJp, kCaps, kNone, kKeyM, 16, u'M'},
        // The digit row; CapsLock leaves it alone.
        {kUs, kCaps, kNone, kKey1, 30, u'1'},
        {kUs, 0, kNone, kKey0, 39, u'0'},
        {kUs, 0, kLShift, kKey1, 30, u'!'},
        {kUs, 0, kLShift, kKey2, 31, u'@'},
        {kUs, 0, kLShift, kKey6, 35, u'^'},
        {kUs, 0, kLShift, kKey7, 36, u'&'},
        {kUs, 0, kLShift, kKey0, 39, u')'},
        {kJp, 0, kNone, kKey2, 31, u'2'},
        {kJp, 0, kLShift, kKey2, 31, u'"'},
        {kJp, 0, kLShift, kKey6, 35, u'&'},
        {kJp, 0, kLShift, kKey7, 36, u'\''},
        {kJp, 0, kLShift, kKey9, 38, u')'},
        {kJp, 0, kNone, kKey0, 0x8027, 0},
        // Control characters and keys without one.
        {kUs, 0, kNone, kKeyEnter, 40, 10},
        {kUs, 0, kNone, kKeyBackspace, 42, 8},
        {kUs, 0, kNone, kKeyTab, 43, 9},
        {kUs, 0, kLShift, kKeySpace, 44, 32},
        {kUs, 0, kNone, kKeyEscape, 0x8029, 0},
        {kUs, 0, kNone, kKeyF1, 0x803A, 0},
        {kUs, 0, kNone, kKeyUp, 0x8052, 0},
        {kJp, 0, kNone, kKeyKanji, 0x8035, 0},
        // Punctuation, US layout.
        {kUs, 0, kNone, kKeyMinus, 45, u'-'},
        {kUs, 0, kLShift, kKeyMinus, 45, u'_'},
        {kUs, 0, kLShift, kKeyEquals, 46, u'+'},
        {kUs, 0, kNone, kKeyLeftBracket, 47, u'['},
        {kUs, 0, kLShift, kKeyRightBracket, 48, u'}'},
        {kUs, 0, kNone, kKeyBackslash, 49, u'\\'},
        {kUs, 0, kLShift, kKeyBackslash, 49, u'|'},
        {kUs, 0, kLShift, kKeySemicolon, 51, u':'},
        {kUs, 0, kNone, kKeyApostrophe, 52, u'\''},
        {kUs, 0, kLShift, kKeyApostrophe, 52, u'"'},
        {kUs, 0, kLShift, kKeyGrave, 53, u'~'},
        {kUs, 0, kLShift, kKeyComma, 54, u'<'},
        {kUs, 0, kNone, kKeyPeriod, 55, u'.'},
        {kUs, 0, kLShift, kKeySlash, 56, u'?'},
        {kUs, 0, kNone, kKeyYen, 137, 0},
        // Punctuation, Japanese layout.
        {kJp, 0, kLShift, kKeyMinus, 45, u'='},
        {kJp, 0, kNone, kKeyEquals, 46, u'^'},
        {kJp, 0, kLShift, kKeyCircumflex, 46, u'~'},
        {kJp, 0, kNone, kKeyAt, 47, u'@'},
        {kJp, 0, kLShift, kKeyAt, 47, u'`'},
        {kJp, 0, kLShift, kKeyLeftBracket, 48, u'{'},
        {kJp, 0, kNone, kKeyRightBracket, 50, u']'},
        {kJp, 0, kLShift, kKeySemicolon, 51, u'+'},
        {kJp, 0, kNone, kKeyColon, 52, u':'},
        {kJp, 0, kLShift, kKeyApostrophe, 52, u'*'},
        {kJp, 0, kNone, kKeyGrave, 53, 0},
        {kJp, 0, kLShift, kKeySlash, 56, u'?'},
        {kJp, 0, kNone, kKeyBackslash, 135, u'\\'},
        {kJp, 0, kLShift, kKeyBackslash, 135, u'|'},
        {kJp, 0, kLShift, kKeyYen, 137, u'_'},
        // The keypad: Shift does not matter; NumLock toggled takes the digits' characters.
        {kUs, 0, kNone, kKeyPadDivide, 84, u'/'},
        {kUs, 0, kNone, kKeyPadMultiply, 85, u'*'},
        {kUs, 0, kNone, kKeyPadMinus, 86, u'-'},
        {kUs, 0, kNone, kKeyPadPlus, 87, u'+'},
        {kUs, 0, kNone, kKeyPadEnter, 88, 10},
        {kUs, 0, kNone, kKeyPad1, 89, u'1'},
        {kUs, 0, kLShift, kKeyPad7, 95, u'7'},
        {kUs, 0, kNone, kKeyPad0, 98, u'0'},
        {kJp, 0, kNone, kKeyPadPeriod, 99, u'.'},
        {kUs, kNum, kNone, kKeyPad7, 0x805F, 0},
        {kUs, kNum, kNone, kKeyPadPeriod, 0x8063, 0},
        {kUs, kNum, kNone, kKeyPadPlus, 87, u'+'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.layout == kJp ? "Japanese" : "US") << " code " << int{c.code}
                                        << " locks " << int{c.locks} << " shift key " << int{c.shiftKey});
        auto keyboard = c.layout == kJp ? CreateJapanese(c.locks) : Create(c.locks);
        ASSERT_NE(keyboard, nullptr);
        // Shift has to be queued before the key, because events take effect in order within a
        // poll. It sets a modifier bit but adds no entry, so the list below still has exactly one
        // event.
        if (c.shiftKey != kNone) HeadlessInput::PushKey(c.shiftKey, true);
        HeadlessInput::PushKey(c.code, true);
        ASSERT_TRUE(keyboard->Poll());
        ASSERT_EQ(keyboard->GetEventCount(), 1);
        EXPECT_EQ(keyboard->GetEventUsage(0), c.usage);
        EXPECT_EQ(keyboard->GetEventCharacter(0), static_cast<std::uint16_t>(c.character));
        EXPECT_EQ(keyboard->GetHoldCount(c.usage), 1);
        // The keyboard is released before the feed is reset under it. The reset is needed because
        // CreateJapanese leaves only a Japanese board attached, and US rows follow Japanese ones
        // in the table.
        keyboard.reset();
        HeadlessInput::Reset();
    }
}

TEST_F(KeyboardTest, KeysOutsideTheTableAreIgnored) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    HeadlessInput::TapKey(platform::kKeyNonUsBackslash);
    HeadlessInput::TapKey(0x00);
    HeadlessInput::TapKey(0xFF);
    // Three taps reach the device but none has a usage, so this poll is true with an empty list.
    // Nothing is held afterwards either, which makes the next poll false.
    EXPECT_TRUE(keyboard->Poll()) << "events arrived";
    EXPECT_EQ(keyboard->GetEventCount(), 0);
    EXPECT_EQ(keyboard->GetLastKey(), 0);
    EXPECT_FALSE(keyboard->Poll());
}

// ---------------------------------------------------------------------------------------------
// Hold counters and the repeat

TEST_F(KeyboardTest, AHeldLastKeyRepeatsTenPollsAfterThePressThenEverySecondPoll) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    // The expectations below are worked out for a delay of 10 and a step of 2, so other values
    // should stop the test here.
    ASSERT_EQ(keyboard->GetRepeatDelay(), 10);
    ASSERT_EQ(keyboard->GetRepeatStep(), 2);

    HeadlessInput::PushKey(platform::kKeyEnter, true);
    ASSERT_TRUE(keyboard->Poll());
    EXPECT_EQ(Usages(*keyboard), std::vector<std::uint16_t>{kUsageEnter});
    EXPECT_EQ(keyboard->GetHoldCount(kUsageEnter), 1);
    EXPECT_EQ(keyboard->GetLastKey(), kUsageEnter);

    // Polls 1-14 after the press, with nothing new from the device.
    const std::vector<int> expectedCounts = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 11, 10, 11};
    const std::vector<bool> expectedRepeats = {false, false, false, false, false, false, false,
                                               false, false, true,  false, true,  false, true};
    std::vector<int> counts;
    std::vector<bool> repeats;
    for (int poll = 1; poll <= 14; ++poll) {
        // A repeat looks like a new press to the caller: Poll returns true and the list holds the
        // usage with its character, although the device sent nothing.
        const bool fired = keyboard->Poll();
        repeats.push_back(fired);
        counts.push_back(keyboard->GetHoldCount(kUsageEnter));
        if (fired) {
            ASSERT_EQ(keyboard->GetEventCount(), 1) << "poll " << poll;
            EXPECT_EQ(keyboard->GetEventUsage(0), kUsageEnter);
            EXPECT_EQ(keyboard->GetEventCharacter(0), 10);
        } else {
            EXPECT_EQ(keyboard->GetEventCount(), 0) << "poll " << poll;
        }
    }
    EXPECT_EQ(counts, expectedCounts);
    EXPECT_EQ(repeats, expectedRepeats);

    // Releasing ends it: the counter is 0 and nothing repeats any more.
    HeadlessInput::PushKey(platform::kKeyEnter, false);
    // The release alone makes this poll true. The twelve polls after it go past the delay of ten,
    // so a key still counted as held would show itself by repeating.
    EXPECT_TRUE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetHoldCount(kUsageEnter), 0);
    EXPECT_EQ(keyboard->GetLastKey(), 0);
    for (int poll = 0; poll < 12; ++poll) EXPECT_FALSE(keyboard->Poll());
}

// A tap between two polls: one event, the key reads pressed in that poll and up from the next.
TEST_F(KeyboardTest, PressAndReleaseInOnePollGiveOneEventAndReadPressedForThatPoll) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    HeadlessInput::TapKey(platform::kKeyA);
    HeadlessInput::TapKey(platform::kKeyCapsLock);
    // The release arrives in the same poll as the press, so clearing the counter at once would
    // hide the tap from code that looks only at hold counts. The counter therefore stays at 1
    // until the next poll.
    ASSERT_TRUE(keyboard->Poll());
    ASSERT_EQ(keyboard->GetEventCount(), 2);
    EXPECT_EQ(keyboard->GetEventCharacter(0), u'a');
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 1);
    // The counter is looked up as 0x39, the low byte of the usage, while the last key keeps the
    // full value 0x8039.
    EXPECT_EQ(keyboard->GetHoldCount(0x39), 1) << "a lock key tapped reads pressed too";
    EXPECT_EQ(keyboard->GetLastKey(), 0x8039);
    // This poll reports nothing and returns false, yet it still carries out the releases held over
    // from the poll before.
    EXPECT_FALSE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 0);
    EXPECT_EQ(keyboard->GetHoldCount(0x39), 0);
    for (int poll = 0; poll < 12; ++poll) EXPECT_FALSE(keyboard->Poll()) << "a released key does not repeat";

    // A key released in the poll after its press goes up in that poll, as before.
    HeadlessInput::PushKey(platform::kKeyA, true);
    ASSERT_TRUE(keyboard->Poll());
    HeadlessInput::PushKey(platform::kKeyA, false);
    // The press was already seen in an earlier poll, so the release is not held over and the
    // counter is 0 straight away.
    ASSERT_TRUE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 0);
}

TEST_F(KeyboardTest, EveryHeldKeyAdvancesAndRepeats) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    HeadlessInput::PushKey(platform::kKeyA, true);
    ASSERT_TRUE(keyboard->Poll());
    ASSERT_FALSE(keyboard->Poll());
    HeadlessInput::PushKey(platform::kKeyB, true);
    ASSERT_TRUE(keyboard->Poll());
    // A went 1, 2 and now 3, although this poll was busy with the press of B. Three quiet polls
    // later A is at 6 and B, which started at 1 here, at 4.
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 3) << "a key held through a poll with other events advances";
    for (int poll = 0; poll < 3; ++poll) ASSERT_FALSE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 6);
    EXPECT_EQ(keyboard->GetHoldCount(kUsageB), 4);
    EXPECT_EQ(keyboard->GetLastKey(), kUsageB);

    // Two keys pressed in one poll: neither stays "pressed", both are typed again at the delay.
    HeadlessInput::PushKey(platform::kKeyA, false);
    HeadlessInput::PushKey(platform::kKeyB, false);
    ASSERT_TRUE(keyboard->Poll());
    HeadlessInput::PushKey(platform::kKeyA, true);
    HeadlessInput::PushKey(platform::kKeyB, true);
    ASSERT_TRUE(keyboard->Poll());
    ASSERT_FALSE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 2);
    EXPECT_EQ(keyboard->GetHoldCount(kUsageB), 2);
    // Both counters stand at 2, so eight quiet polls bring them to 10 and the next one to 11. That
    // one poll lists both keys, so the repeat is not limited to the last key pressed.
    for (int poll = 0; poll < 8; ++poll) ASSERT_FALSE(keyboard->Poll());
    ASSERT_TRUE(keyboard->Poll()) << "ten polls after the press";
    EXPECT_EQ(Usages(*keyboard), (std::vector<std::uint16_t>{kUsageA, kUsageB}));
}

TEST_F(KeyboardTest, CountersStopAt255) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    for (int poll = 0; poll < 5; ++poll) {
        // Each press event adds to the counter, even without a release between. Five polls of 61
        // presses make 305, more than the counter may show, so it must stop at 255 and not wrap
        // round.
        for (int i = 0; i < 61; ++i) HeadlessInput::PushKey(platform::kKeyA, true);
        ASSERT_TRUE(keyboard->Poll());
    }
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 255);
    // No repeat is reported here although the counter is far above the delay: 255 - 2 + 1 = 254,
    // which is not the 11 at which a key is typed again.
    EXPECT_FALSE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 254) << "above the delay: back by the step, then up by one";
}

TEST_F(KeyboardTest, APollUsesAtMost61OfThe62EventsItReads) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    // 61 presses of A fill the list; the 62nd event (B) is read but not kept; what follows does
    // not fit the device's buffer of 62 at all.
    for (int i = 0; i < 61; ++i) HeadlessInput::PushKey(platform::kKeyA, true);
    HeadlessInput::PushKey(platform::kKeyB, true);
    for (int i = 0; i < 5; ++i) HeadlessInput::PushKey(platform::kKeyC, true);
    // Of the 67 events queued, the device keeps 62: the 61 presses of A and the one of B.
    ASSERT_TRUE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetEventCount(), CDX9StandardKeyboard::kMaxEvents);
    EXPECT_EQ(keyboard->GetEventUsage(60), kUsageA);
    EXPECT_EQ(keyboard->GetEventUsage(61), 0) << "out of range";
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 61);
    // A press that finds the list full is not counted as held either, so B reads up although its
    // event was read.
    EXPECT_EQ(keyboard->GetHoldCount(kUsageB), 0);
    EXPECT_EQ(keyboard->GetLastKey(), kUsageA);
    // A is still held, but its counter goes from 61 to 60 and does not repeat, so a true result
    // could only come from leftover events.
    EXPECT_FALSE(keyboard->Poll()) << "the presses of C were dropped by the device";

    // With the list full, a release or a modifier as the 62nd event still counts.
    for (int i = 0; i < 61; ++i) HeadlessInput::PushKey(platform::kKeyB, true);
    HeadlessInput::PushKey(platform::kKeyA, false);
    ASSERT_TRUE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetEventCount(), 61);
    // Releases and modifiers take no place in the list, so a full list must not swallow them.
    // Otherwise A would stay down here with its release already used up.
    EXPECT_EQ(keyboard->GetHoldCount(kUsageA), 0);
    for (int i = 0; i < 61; ++i) HeadlessInput::PushKey(platform::kKeyB, true);
    HeadlessInput::PushKey(platform::kKeyLeftShift, true);
    ASSERT_TRUE(keyboard->Poll());
    EXPECT_EQ(keyboard->GetModifierState(), CDX9StandardKeyboard::kModLeftShift);
}

// ---------------------------------------------------------------------------------------------
// Modifiers and locks

TEST_F(KeyboardTest, ModifierKeysOnlySetAndClearTheirBits) {
    struct Case {
        std::uint8_t code;
        std::uint32_t bit;
    };
    const Case cases[] = {
        {platform::kKeyLeftControl, 0x01},  {platform::kKeyLeftShift, 0x02},  {platform::kKeyLeftAlt, 0x04},
        {platform::kKeyLeftWindows, 0x08},  {platform::kKeyRightControl, 0x10}, {platform::kKeyRightShift, 0x20},
        {platform::kKeyRightAlt, 0x40},     {platform::kKeyRightWindows, 0x80},
    };
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    std::uint32_t all = 0;
    // The keys are pressed one after another and stay down, so the expected state grows 0x01,
    // 0x03, 0x07 up to 0xFF. This shows that left and right keys have separate bits and that no
    // press disturbs another.
    for (const Case& c : cases) {
        HeadlessInput::PushKey(c.code, true);
        ASSERT_TRUE(keyboard->Poll());
        all |= c.bit;
        EXPECT_EQ(keyboard->GetModifierState(), all) << int{c.code};
        EXPECT_EQ(keyboard->GetEventCount(), 0);
        EXPECT_EQ(keyboard->GetLastKey(), 0);
    }
    // Releasing in the same order takes the state from 0xFF to 0xFE, 0xFC and on to 0, one bit at
    // a time.
    for (const Case& c : cases) {
        HeadlessInput::PushKey(c.code, false);
        ASSERT_TRUE(keyboard->Poll());
        all &= ~c.bit;
        EXPECT_EQ(keyboard->GetModifierState(), all) << int{c.code};
    }
    // The range covers the low byte of a usage, so it reaches the counters one by one: a modifier
    // must not show up as a held key.
    for (int usage = 0; usage < 256; ++usage) EXPECT_EQ(keyboard->GetHoldCount(static_cast<std::uint16_t>(usage)), 0);
}

TEST_F(KeyboardTest, LockKeysToggleOnPressAndReportTheirUsage) {
    struct Case {
        std::uint8_t code;
        std::uint8_t bit;
        std::uint16_t usage;
    };
    // The key table gives these keys no usage, yet the keyboard lists them with one. Insert is
    // treated as a lock key here and has a bit of its own.
    const Case cases[] = {
        {platform::kKeyCapsLock, 0x02, 0x8039},
        {platform::kKeyNumLock, 0x01, 0x8053},
        {platform::kKeyScrollLock, 0x04, 0x8047},
        {platform::kKeyInsert, 0x20, 0x8049},
    };
    constexpr std::uint8_t kStart = 0x05;  // NumLock and ScrollLock, as the creator passes them
    auto keyboard = Create(kStart);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->GetLockState(), kStart);
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.code});
        HeadlessInput::PushKey(c.code, true);
        ASSERT_TRUE(keyboard->Poll());
        // The toggle flips one bit and keeps the others: CapsLock takes 0x05 to 0x07, NumLock
        // takes it to 0x04, and Insert to 0x25.
        EXPECT_EQ(keyboard->GetLockState(), kStart ^ c.bit);
        ASSERT_EQ(keyboard->GetEventCount(), 1);
        EXPECT_EQ(keyboard->GetEventUsage(0), c.usage);
        EXPECT_EQ(keyboard->GetEventCharacter(0), 0);
        EXPECT_EQ(keyboard->GetHoldCount(c.usage), 1);

        HeadlessInput::PushKey(c.code, false);
        ASSERT_TRUE(keyboard->Poll());
        EXPECT_EQ(keyboard->GetLockState(), kStart ^ c.bit) << "a release does not toggle";
        EXPECT_EQ(keyboard->GetHoldCount(c.usage), 0);

        // The second press flips the bit back, so the next row starts from kStart again.
        HeadlessInput::TapKey(c.code);
        ASSERT_TRUE(keyboard->Poll());
        EXPECT_EQ(keyboard->GetLockState(), kStart);
    }
}

TEST_F(KeyboardTest, NumLockSwitchesTheKeypadDigitsCharacters) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    // Taps and polls once, then returns what the single event reported. The checks inside are
    // EXPECT because gtest's ASSERT macros return without a value and cannot be used in a lambda
    // that returns one.
    const auto padSeven = [&] {
        HeadlessInput::TapKey(platform::kKeyPad7);
        EXPECT_TRUE(keyboard->Poll());
        EXPECT_EQ(keyboard->GetEventCount(), 1);
        return std::make_pair(keyboard->GetEventUsage(0), keyboard->GetEventCharacter(0));
    };
    EXPECT_EQ(padSeven(), std::make_pair(std::uint16_t{95}, std::uint16_t{u'7'}));
    HeadlessInput::TapKey(platform::kKeyNumLock);
    ASSERT_TRUE(keyboard->Poll());
    // The same key now reports 0x805F, which is 95 with 0x8000 added, and no character. The lock
    // state at the time of the press decides this, so the second NumLock tap brings '7' back.
    EXPECT_EQ(padSeven(), std::make_pair(std::uint16_t{0x805F}, std::uint16_t{0}));
    HeadlessInput::TapKey(platform::kKeyNumLock);
    ASSERT_TRUE(keyboard->Poll());
    EXPECT_EQ(padSeven(), std::make_pair(std::uint16_t{95}, std::uint16_t{u'7'}));
}

TEST_F(KeyboardTest, ShiftAndCapsLockChangeWithTheEventsOfOnePoll) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    // Characters are settled event by event: plain gives 'a', Shift 'A', Shift with CapsLock 'a'
    // again, and CapsLock alone 'A'. Using the state at the end of the poll for all of them would
    // give "AAAA".
    HeadlessInput::TapKey(platform::kKeyA);
    HeadlessInput::PushKey(platform::kKeyRightShift, true);
    HeadlessInput::TapKey(platform::kKeyA);
    HeadlessInput::TapKey(platform::kKeyCapsLock);
    HeadlessInput::TapKey(platform::kKeyA);
    HeadlessInput::PushKey(platform::kKeyRightShift, false);
    HeadlessInput::TapKey(platform::kKeyA);
    ASSERT_TRUE(keyboard->Poll());
    std::u16string typed;
    for (int i = 0; i < keyboard->GetEventCount(); ++i) {
        // The CapsLock tap is in the list too, with character 0, and is left out of the typed
        // text.
        if (keyboard->GetEventCharacter(i) != 0) typed.push_back(static_cast<char16_t>(keyboard->GetEventCharacter(i)));
    }
    EXPECT_EQ(typed, u"aAaA");
    EXPECT_EQ(keyboard->GetLastKey(), kUsageA);
}

// ---------------------------------------------------------------------------------------------
// A lost device

TEST_F(KeyboardTest, ALostDevicePollsFalseUntilReacquiredAndForgetsItsHeldKeys) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    HeadlessInput::PushKey(platform::kKeyLeftShift, true);
    HeadlessInput::PushKey(platform::kKeyEnter, true);
    ASSERT_TRUE(keyboard->Poll());
    ASSERT_EQ(keyboard->GetHoldCount(kUsageEnter), 1);

    HeadlessInput::SetLost(true);
    HeadlessInput::PushKey(platform::kKeyEnter, false);  // the release is never seen
    HeadlessInput::PushKey(platform::kKeyLeftShift, false);
    // The first failing poll already has to clear the list and the held state, because the
    // releases queued during the loss do not arrive later.
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_FALSE(keyboard->Poll());
        EXPECT_EQ(keyboard->GetEventCount(), 0);
    }
    // The keys it held are let go, so nothing stays down or repeats after the loss.
    EXPECT_EQ(keyboard->GetHoldCount(kUsageEnter), 0);
    EXPECT_EQ(keyboard->GetModifierState(), 0u);
    EXPECT_EQ(keyboard->GetLastKey(), 0);

    HeadlessInput::SetLost(false);
    EXPECT_FALSE(keyboard->Poll()) << "this poll re-acquires";
    // Twelve quiet polls go past the repeat delay of ten, so an Enter still taken as held would be
    // typed again here.
    for (int poll = 0; poll < 12; ++poll) EXPECT_FALSE(keyboard->Poll());
    HeadlessInput::PushKey(platform::kKeyA, true);
    ASSERT_TRUE(keyboard->Poll());
    // The lower-case letter also shows that the Shift held before the loss is forgotten; its
    // release was not delivered.
    EXPECT_EQ(keyboard->GetEventCharacter(0), u'a');
}

TEST_F(KeyboardTest, AKeyboardCreatedWhileInputIsLostWorksOnceItComesBack) {
    HeadlessInput::SetLost(true);
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr) << "a failing acquire does not fail the creation";
    EXPECT_FALSE(keyboard->Poll());
    HeadlessInput::SetLost(false);
    // The first poll after the input returns only acquires the device and reports nothing. The key
    // is therefore pushed after it, when the device can take events.
    EXPECT_FALSE(keyboard->Poll());
    HeadlessInput::PushKey(platform::kKeyA, true);
    EXPECT_TRUE(keyboard->Poll());
}

TEST_F(KeyboardTest, AFailingReadAlsoReacquires) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    HeadlessInput::PushKey(platform::kKeyA, true);
    HeadlessInput::FailCall(InputCall::Read, true);
    EXPECT_FALSE(keyboard->Poll());
    HeadlessInput::FailCall(InputCall::Read, false);
    // Unlike after a loss, the very next poll delivers: the event queued before the failed read is
    // kept and not thrown away.
    EXPECT_TRUE(keyboard->Poll()) << "the event waited in the device";
}

// ---------------------------------------------------------------------------------------------
// Creation, the list and the index mask

TEST_F(KeyboardTest, CreationFailsAndGivesEverythingBackWhenASetUpStepFails) {
    // Each step is made to fail on its own, so creation has to undo whatever was done before that
    // step. Acquiring the device is not among them, because a keyboard may be created while the
    // input is lost.
    const InputCall calls[] = {InputCall::CreateDevice, InputCall::GetCapabilities, InputCall::SetDataFormat,
                               InputCall::SetCooperativeLevel, InputCall::SetBufferSize};
    for (InputCall call : calls) {
        SCOPED_TRACE(static_cast<int>(call));
        HeadlessInput::FailCall(call, true);
        EXPECT_EQ(Create(), nullptr);
        HeadlessInput::FailCall(call, false);
        // The count, the index bit and the memory are checked after every failure; an index bit
        // left set would take one of the sixteen places for good.
        EXPECT_EQ(vhgl::GetKeyboardCount(), 0);
        EXPECT_EQ(vhgl::GetKeyboardIndexMask(), 0);
        EXPECT_EQ(InputMemory(), 0);
    }
    vhgl::S_INPUT_DEVICE_DESC desc = Desc();
    desc.cooperativeFlags = platform::kCooperativeForeground;  // neither exclusive nor shared
    EXPECT_EQ(vhgl::CreateStandardKeyboard(0, desc), nullptr);
    desc = Desc();
    desc.input = nullptr;
    EXPECT_EQ(vhgl::CreateStandardKeyboard(0, desc), nullptr);
    // The temporary Ref releases this keyboard at the end of the statement.
    EXPECT_NE(Create(), nullptr) << "nothing was left in use";
}

TEST_F(KeyboardTest, OnlyAttachedKeyboardsThatNoKeyboardUsesAreTaken) {
    // A keyboard-class device of another type is passed over.
    HeadlessInput::DetachAll();
    platform::DeviceInstance odd;
    odd.instance.bytes[0] = 0xEE;
    odd.deviceClass = platform::DeviceClass::Keyboard;
    // The device class says keyboard, but the device type does not match what creation accepts, so
    // with this board alone attached there is nothing to take.
    odd.deviceType = platform::MakeDeviceType(0x14, 0);
    HeadlessInput::AttachDevice(odd);
    EXPECT_EQ(Create(), nullptr);

    const platform::DeviceGuid japanese = HeadlessInput::AttachKeyboard(platform::kKeyboardSubtypeJapanese106);
    auto first = Create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetInstanceId(), japanese.bytes);
    EXPECT_EQ(first->GetSubtype(), platform::kKeyboardSubtypeJapanese106);
    EXPECT_TRUE(first->IsJapaneseLayout());
    // The odd device is still attached, so this also shows that it is not taken as a fallback once
    // the real board is in use.
    EXPECT_EQ(Create(), nullptr) << "the one keyboard is in use";
    EXPECT_GT(InputMemory(), 0);
}

TEST_F(KeyboardTest, SixteenKeyboardsAtMostWithTheLowestFreeIndex) {
    // One board more than the limit, so that the failing 17th creation is due to the limit and not
    // to a lack of free boards.
    for (int i = 0; i < 16; ++i) HeadlessInput::AttachKeyboard();  // 17 attached in all
    std::vector<Ref<CDX9StandardKeyboard>> keyboards;
    for (int i = 0; i < 16; ++i) {
        keyboards.push_back(Create());
        ASSERT_NE(keyboards.back(), nullptr) << i;
        EXPECT_EQ(keyboards.back()->GetIndex(), i);
        EXPECT_EQ(keyboards.back()->GetRefCount(), 1);
    }
    EXPECT_EQ(vhgl::GetKeyboardCount(), 16);
    EXPECT_EQ(vhgl::GetKeyboardIndexMask(), 0xFFFF);
    EXPECT_EQ(Create(), nullptr) << "a 17th keyboard";

    // The list runs newest first.
    std::vector<CDX9StandardKeyboard*> listed;
    for (CDX9StandardKeyboard* k = vhgl::GetFirstKeyboard(); k != nullptr; k = k->GetNext()) listed.push_back(k);
    ASSERT_EQ(listed.size(), 16u);
    // The last keyboard created is at the head, so listed[0] is keyboards[15] and listed[15] is
    // keyboards[0].
    for (int i = 0; i < 16; ++i) EXPECT_EQ(listed[static_cast<std::size_t>(15 - i)], keyboards[static_cast<std::size_t>(i)].get());

    // Releasing frees the index and the device; a new keyboard takes both.
    const auto freedInstance = keyboards[5]->GetInstanceId();
    keyboards[5].reset();
    keyboards[9].reset();
    EXPECT_EQ(vhgl::GetKeyboardCount(), 14);
    // Bits 5 and 9 are cleared, which leaves 0xFDDF.
    EXPECT_EQ(vhgl::GetKeyboardIndexMask(), 0xFFFF & ~(1 << 5) & ~(1 << 9));
    auto again = Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetIndex(), 5);
    // The list goes by creation and not by index: the new keyboard takes index 5, the lower of the
    // two free ones, but stands at the head.
    EXPECT_EQ(vhgl::GetFirstKeyboard(), again.get());
    EXPECT_EQ(again->GetInstanceId(), freedInstance) << "the first free board in attachment order";

    // The released ones are off the list.
    int count = 0;
    for (CDX9StandardKeyboard* k = vhgl::GetFirstKeyboard(); k != nullptr; k = k->GetNext()) ++count;
    // Sixteen less the two released plus the new one. Walking the list also shows that its links
    // were closed over the removed entries.
    EXPECT_EQ(count, 15);
    keyboards.clear();
    again.reset();
    EXPECT_EQ(vhgl::GetKeyboardCount(), 0);
    EXPECT_EQ(vhgl::GetFirstKeyboard(), nullptr);
}

TEST_F(KeyboardTest, AReferenceKeepsTheKeyboardAlive) {
    auto keyboard = Create();
    ASSERT_NE(keyboard, nullptr);
    // AddRef and Release return the new count. The plain Release pairs with this AddRef, so the
    // Ref still owns exactly one reference and its reset drops the last.
    EXPECT_EQ(keyboard->AddRef(), 2);
    EXPECT_EQ(keyboard->Release(), 1);
    EXPECT_EQ(vhgl::GetKeyboardCount(), 1);
    keyboard.reset();
    EXPECT_EQ(vhgl::GetKeyboardCount(), 0);
}

TEST(KeyboardWithoutSystemTest, NoSystemNoKeyboard) {
    // This test does without the fixture, so no system is created for it. It also depends on the
    // tests run before it having released theirs.
    ASSERT_EQ(vhgl::GetSystem(), nullptr);
    platform::HeadlessInput::Reset();
    platform::InputSystem input;
    // The description matches the one the fixture builds, which leaves the absent system as the
    // reason for the null result.
    vhgl::S_INPUT_DEVICE_DESC desc;
    desc.input = &input;
    desc.cooperativeFlags = platform::kCooperativeNonExclusive | platform::kCooperativeForeground;
    EXPECT_EQ(vhgl::CreateStandardKeyboard(0, desc), nullptr);
    platform::HeadlessInput::Reset();
}

}  // namespace
