// The text input: the editing rules of each kind, and the dialog through its real loop over the
// headless input method (compositions, results, modes, candidates and the fades).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/text_input_feed.h"
#include "platform/input.h"
#include "tests/ui/popup_harness.h"
#include "ui/system/text_edit_buffer.h"
#include "ui/system/text_input_dlg.h"

namespace {

using platform::HeadlessTextInput;
using zorel::test::PopupPass;

// "中", "文", "字" in the game's code page.
const std::string kZhong = "\xA4\xA4";
const std::string kWen = "\xA4\xE5";
const std::string kZi = "\xA6\x72";

// One step of an editing case: a result, a typed byte or a key.
struct Step {
    // The kind picks the buffer call that RunCase makes: InsertResult for text from the input
    // method, OfferChar for one typed byte, Key for editing keys with or without Shift.
    enum Kind { kResult, kChar, kKey, kShiftKey } kind;
    std::string text;
    int key = 0;
};

struct EditCase {
    const char* name;
    int kind;
    // Counted in bytes, so a limit of 4 holds two double-byte characters.
    int limit;
    std::string initial;
    std::vector<Step> steps;
    std::string want;
};

// Replays the steps on a fresh buffer and checks only the end result, so a refused step shows up
// as text that did not change.
void RunCase(const EditCase& c) {
    SCOPED_TRACE(c.name);
    CTextEditBuffer edit;
    edit.Reset(c.initial.c_str(), c.limit, c.kind);
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::kResult: edit.InsertResult(s.text.c_str()); break;
            // The cast keeps a byte of 0x80 or above from arriving as a negative number where char
            // is signed.
            case Step::kChar: edit.OfferChar(static_cast<unsigned char>(s.text[0]), false); break;
            case Step::kKey: (void)edit.Key(s.key, false, false); break;
            case Step::kShiftKey: (void)edit.Key(s.key, true, false); break;
        }
    }
    EXPECT_EQ(std::string(edit.Text()), c.want);
    // Checked for every case on top of the exact text: no mix of steps may leave more bytes than
    // the limit.
    EXPECT_LE(edit.Length(), c.limit);
}

Step Result(std::string t) { return {Step::kResult, std::move(t)}; }
Step Char(char b) { return {Step::kChar, std::string(1, b)}; }
Step Key(int k) { return {Step::kKey, "", k}; }
Step ShiftKey(int k) { return {Step::kShiftKey, "", k}; }

// Kind 0 refuses single bytes. The initial text starts out selected, so the first accepted input
// replaces it. Cutting respects whole characters: with limit 5, three characters (6 bytes) shrink
// to two (4 bytes).
TEST(TextInputEditTest, NamesTakeTwoDoubleByteCharacters) {
    for (const EditCase& c : std::vector<EditCase>{
             {"two fit", 0, 4, "", {Result(kZhong + kWen)}, kZhong + kWen},
             {"a third is refused", 0, 4, "", {Result(kZhong + kWen), Result(kZi)}, kZhong + kWen},
             {"single bytes are refused", 0, 4, "", {Char('a'), Char('1')}, ""},
             {"typing replaces the selected initial text", 0, 4, kZhong, {Result(kZi)}, kZi},
             // The mended key: a refused byte leaves the selected text alone.
             {"a refused Latin letter keeps the initial text", 0, 4, kZhong + kWen, {Char('a')}, kZhong + kWen},
             {"an initial text past the limit is cut whole", 0, 5, kZhong + kWen + kZi, {}, kZhong + kWen},
         })
        RunCase(c);
}

// Kind 1 takes digits and signs but no plain letters. A full buffer still accepts an insertion in
// the middle and pays at the end: "12" plus one double-byte character fills 4 bytes, '3' at the
// front would make 5, so the last character goes whole and "312" remains.
TEST(TextInputEditTest, CommentsTakeDigitsAndSymbols) {
    for (const EditCase& c : std::vector<EditCase>{
             {"a time", 1, 40, "", {Char('1'), Char('2'), Char(':'), Char('3'), Char('0')}, "12:30"},
             {"a letter is refused", 1, 40, "", {Char('1'), Char('a'), Char('2')}, "12"},
             {"a mid insertion drops the last character whole", 1, 4, "12" + kZhong,
              {Key(kEditHome), Char('3')}, "312"},
             {"Backspace over a double-byte character", 1, 40, "a" + kZhong, {Key(kEditEnd), Key(kEditBackspace)}, "a"},
             {"Delete after Shift-Left", 1, 40, "12:30",
              {Key(kEditEnd), ShiftKey(kEditLeft), ShiftKey(kEditLeft), Key(kEditDelete)}, "12:"},
             {"Left steps over a double-byte character", 1, 40, kZhong + "1",
              {Key(kEditEnd), Key(kEditLeft), Key(kEditLeft), Char('5')}, "5" + kZhong + "1"},
             {"Enter keeps the text", 1, 40, "12", {Key(kEditEnter)}, "12"},
         })
        RunCase(c);
}

// Single bytes are 10 wide, double-byte characters 20, and lines are 30 apart. Position 49 is
// still reported at the end of the first line, while 51, after the wrapped character, is at x 20
// on the second.
TEST(TextInputEditTest, BiographiesBreakWhereACharacterWouldReach500) {
    CTextEditBuffer edit;
    std::string text(49, '1');
    text += kZhong;  // 490 + 20 would reach 510: it starts the second line
    edit.Reset(text.c_str(), 500, 2);
    EXPECT_EQ(edit.PointOf(49).x, 490);
    EXPECT_EQ(edit.PointOf(49).y, 0);
    EXPECT_EQ(edit.PointOf(51).x, 20);
    EXPECT_EQ(edit.PointOf(51).y, 30);
    // The reverse mapping: a point at the start of the second line gives 49, the wrapped
    // character's beginning, though PointOf(49) lies on the line above.
    EXPECT_EQ(edit.PositionAt(5, 35), 49);
    EXPECT_EQ(edit.PositionAt(495, 5), 51);
    // Up from the second line goes back one line, whole characters.
    edit.caret = edit.anchor = 51;
    (void)edit.Key(kEditUp, false, false);
    // 51 - 50 = 1: the caret goes back by fifty bytes, not to position 2, which has the same x of
    // 20. On the first line a further Up changes nothing.
    EXPECT_EQ(edit.caret, 1);
    (void)edit.Key(kEditUp, false, false);
    EXPECT_EQ(edit.caret, 1);
    // While composing no key edits.
    EXPECT_FALSE(edit.Key(kEditLeft, false, true));
    EXPECT_EQ(edit.caret, 1);
}

// A page has at most ten rows, even if the input method asks for 12. The cases fit a page that
// starts at 0 while the selection is on the first one, otherwise at the selection, but pulled back
// so that the page stays full: selection 25 of 30 gives 30 - 10 = 20, and selection 12 gives 12.
TEST(TextInputEditTest, CandidatePagesHoldAtMostTen) {
    struct Case {
        std::uint32_t count, pageSize, selection, first, shown;
    };
    for (const Case& c : std::vector<Case>{{3, 9, 0, 0, 3}, {30, 9, 4, 0, 9}, {30, 12, 25, 20, 10}, {30, 9, 12, 12, 9},
                                           {0, 9, 0, 0, 0}}) {
        platform::TextCandidateList list;
        list.items.assign(c.count, kZhong);
        list.pageSize = c.pageSize;
        list.selection = c.selection;
        const SCandidatePage page = GetCandidatePage(list);
        EXPECT_EQ(page.first, c.first) << c.selection;
        EXPECT_EQ(page.count, c.shown) << c.selection;
    }
    EXPECT_TRUE(IsCandidateShowable(kZhong + "a"));
    // One unacceptable character refuses the whole candidate; the tab below does so even between
    // two plain letters.
    EXPECT_FALSE(IsCandidateShowable("\x85\x40"));
    EXPECT_FALSE(IsCandidateShowable("\xFB\xA1"));
    EXPECT_FALSE(IsCandidateShowable("a\tb"));
}

class TextInputTest : public zorel::test::PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        // The headless input method is static state shared by all tests, so it is reset before and
        // after each one; a refused open or a left-over candidate list would otherwise carry on.
        HeadlessTextInput::Reset();
    }
    void TearDown() override {
        HeadlessTextInput::Reset();
        PopupHarness::TearDown();
    }
    static PopupPass Commit(std::string utf8) {
        // The text is captured by value because the step runs later, inside the dialog's loop,
        // when this function's parameter no longer exists.
        return {{5, 5, 0}, false, [utf8] { HeadlessTextInput::Commit(utf8); }};
    }
    static PopupPass Compose(std::string utf8) {
        return {{5, 5, 0}, false, [utf8] { HeadlessTextInput::Compose(utf8, 0, 1); }};
    }
};

// The six characters arrive as separate results. The letter is refused, Enter accepts the other
// five, and its sound differs from the cancel sound in the tests below.
TEST_F(TextInputTest, ACommentTypedAndDecided) {
    std::vector<PopupPass> script;
    for (char c : std::string("12:30a")) script.push_back(Commit(std::string(1, c)));
    script = Then(script, Keys({platform::kKeyEnter}));
    Script(script);
    char buffer[82] = {};
    EXPECT_TRUE(RunTextInput(buffer, sizeof buffer, "comment", 40, 1, nullptr));
    EXPECT_STREQ(buffer, "12:30");
    EXPECT_FALSE(platform::IsTextInputOpen());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 0"});
}

// Keys typed with nothing composing: in the native full-shape mode the dialog sets, the letters
// go in as full-shape characters (a system with no input method of its own types them plain).
TEST_F(TextInputTest, TypedLettersGoInAsFullShapeCharacters) {
    // The expected letters are converted to the game's code page, two bytes each. In the name case
    // they fill the limit of 4, so the third letter has no room; in the comment, digits, the colon
    // and the space stay single bytes.
    const std::string lu = platform::Utf8ToCp950Dropping("\uFF2C\uFF55");
    struct Case {
        const char* name;
        int limit;
        int kind;
        const char* typed;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {"a comment keeps its digits and signs", 40, 1, "12:30 Lu", "12:30 " + lu},
             {"a name takes two letters", 4, 0, "Lub", lu},
         }) {
        SCOPED_TRACE(c.name);
        HeadlessTextInput::Reset();
        std::vector<PopupPass> script;
        for (const char* p = c.typed; *p != '\0'; ++p) {
            const std::string one(1, *p);
            script.push_back({{5, 5, 0}, false, [one] { HeadlessTextInput::Type(one); }});
        }
        script = Then(script, Keys({platform::kKeyEnter}));
        Script(script);
        char buffer[82] = {};
        EXPECT_TRUE(RunTextInput(buffer, sizeof buffer, "typed", c.limit, c.kind, nullptr));
        EXPECT_EQ(std::string(buffer), c.expected);
    }
}

// The first Enter and Escape fall within the composition and must neither end the dialog nor make
// a sound. The commit ends the composition, so only the last Escape reaches the dialog, which
// explains the single cancel sound.
TEST_F(TextInputTest, EscapeAndEnterWhileComposingBelongToTheInputMethod) {
    // Composing: Enter and Escape do nothing; the result goes in; then Escape cancels.
    std::vector<PopupPass> script = {Compose("中")};
    script = Then(script, Keys({platform::kKeyEnter}));
    script = Then(script, Keys({platform::kKeyEscape}));
    script.push_back(Commit("中"));
    script = Then(script, Keys({platform::kKeyEscape}));
    Script(script);
    char buffer[32] = {};
    EXPECT_FALSE(RunTextInput(buffer, sizeof buffer, "name", 4, 0, ""));
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
    // Cancelling leaves the caller's buffer alone, even though a character had already been
    // entered.
    EXPECT_STREQ(buffer, "");
}

TEST_F(TextInputTest, SetsTheNativeModeWithASentenceModeTheSystemTakes) {
    struct Case {
        std::uint32_t conversion, sentence;
        std::vector<std::uint32_t> refused;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    };
    // The conversion value keeps its bits and gains 9: 16 | 9 = 25 and 1 | 9 = 9. A sentence mode
    // of 2 is kept and 0 becomes 4. When modes are refused the dialog goes on to the next one,
    // here 2, 4, 8 and finally 1, with one call per attempt.
    for (const Case& c : std::vector<Case>{{16, 0, {}, {{25, 4}}},
                                           {1, 2, {}, {{9, 2}}},
                                           {16, 2, {2, 4, 8}, {{25, 2}, {25, 4}, {25, 8}, {25, 1}}}}) {
        HeadlessTextInput::Reset();
        HeadlessTextInput::SetCurrentMode(c.conversion, c.sentence);
        HeadlessTextInput::RefuseSentenceModes(c.refused);
        Script(Keys({platform::kKeyEscape}));
        char buffer[32] = {};
        EXPECT_FALSE(RunTextInput(buffer, sizeof buffer, "name", 4, 0, nullptr));
        EXPECT_EQ(HeadlessTextInput::ModeCalls(), c.calls);
    }
}

// No script is given, because the dialog has to return without waiting for input, and the old text
// must survive.
TEST_F(TextInputTest, WithoutAnInputMethodTheDialogCancelsAtOnce) {
    HeadlessTextInput::RefuseOpen(true);
    char buffer[8] = "old";
    EXPECT_FALSE(RunTextInput(buffer, sizeof buffer, "name", 4, 0, nullptr));
    EXPECT_STREQ(buffer, "old");
}

TEST_F(TextInputTest, CopiesEndTheBufferOnACharacterBoundary) {
    Script(Keys({platform::kKeyEnter}));
    // Six bytes leave room for five and the terminator. The text limit of 40 does not interfere,
    // so the cut comes from the buffer's size alone: 1 + 2 + 2 = 5 bytes, and the third character
    // is left out whole.
    char buffer[6];
    // Filled with 'x' so that a missing terminator would show up in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    const std::string initial = "1" + kZhong + kWen + kZi;  // 7 bytes
    EXPECT_TRUE(RunTextInput(buffer, sizeof buffer, "comment", 40, 1, initial.c_str()));
    EXPECT_EQ(std::string(buffer), "1" + kZhong + kWen);
}

TEST_F(TextInputTest, TheShadeFadesInAndOutOver12Frames) {
    CInputStringDlg& dialog = GetInputStringDlg();
    dialog.Setup("name", 4, 0, "");
    dialog.Open();
    EXPECT_EQ(dialog.x, (1280 - 360) / 2);
    int frames = 0;
    // The cap turns a fade that never ends into a failed count instead of a test that hangs.
    while (dialog.fadeState != 0 && frames < 100) {
        (void)RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    // Close runs its own frames until the shade is gone, so they are counted on the harness rather
    // than in a loop here.
    const int before = popup_.frames;
    dialog.Close();
    EXPECT_EQ(popup_.frames - before, 12);
    EXPECT_EQ(dialog.fadeAlpha, 0.0f);
}

TEST_F(TextInputTest, TheCandidateListShowsAPageAtTheTarget) {
    CInputStringDlg& dialog = GetInputStringDlg();
    dialog.Setup("name", 4, 0, "");
    dialog.Open();
    platform::TextCandidateList list;
    for (int i = 0; i < 14; ++i) list.items.push_back(i == 3 ? "\x85\x40" : kZhong);
    list.pageSize = 9;
    // With 14 entries and the selection at 10, only four remain from there on. The page is still
    // full, as the box height of nine rows below shows.
    list.selection = 10;
    HeadlessTextInput::SetCandidates(list);
    HeadlessTextInput::Compose("中文", 1, 1);
    // Called directly instead of through the modal loop, so the composition can be examined while
    // it is still open.
    dialog.TakeTypedInput();
    EXPECT_EQ(dialog.composition, kZhong + kWen);
    // The input method gives the target in characters, 1 and 1. The dialog keeps it in bytes of
    // the converted text, so both become 2.
    EXPECT_EQ(dialog.targetStart, 2);
    EXPECT_EQ(dialog.targetLength, 2);
    const SViewPoint at = GetAbsolutePosition(dialog);
    // One double-byte character, 20 wide, stands before the target, so the list is anchored 20 to
    // the right of the text box's edge.
    EXPECT_EQ(dialog.candidateAnchor.x, static_cast<float>(at.x + dialog.TextBox().x + 20));
    EXPECT_EQ(dialog.candidateAnchor.y, static_cast<float>(at.y + dialog.TextBox().y + 20));
    dialog.candidates.Draw();
    EXPECT_TRUE(dialog.candidates.hasList);
    EXPECT_FALSE(dialog.candidates.box.IsHidden());
    EXPECT_EQ(dialog.candidates.box.height, 22.0f * 9);
    // Index 9 is the tenth row, which a page of nine must leave hidden.
    EXPECT_TRUE(dialog.candidates.rowsText[9].IsHidden());
    // Only the candidates are cleared, not the composition: an empty list alone is enough to hide
    // the box on the next Draw.
    HeadlessTextInput::ClearCandidates();
    dialog.candidates.Draw();
    EXPECT_TRUE(dialog.candidates.box.IsHidden());
    dialog.Close();
}

}  // namespace
