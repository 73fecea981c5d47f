/*
 * Drives the mouse and keyboard states with scripted passes, one UpdateInput per pass, and checks
 * what the query functions read afterwards. The table test turns every update into a short probe
 * string and compares either the strings or the indices of the updates that show a marker. Both
 * states outlive a case, so each case ends with passes that let go of what it pressed. Two further
 * tests cover a key still down while a window opens, and queries made after the states are
 * destroyed.
 */
#include "ui/toolkit/input_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/window.h"

namespace zorel::test {
namespace {

using Key = std::pair<std::uint8_t, bool>;

// What the input states read after one update, as a short line.
std::string Probe() {
    // The pointer is dereferenced unchecked, so a mouse state must exist before probing. %g prints
    // whole coordinates without decimals, which is why the expected strings say x100.
    const CMouseState& m = *FindMouseState();
    char line[160];
    std::snprintf(line, sizeof line, "x%g y%g h%d p%d r%d rep%d click%d", m.x, m.y, m.held, m.pressed, m.released,
                  m.repeat, m.IsClick(kMouseLeft) ? 1 : 0);
    return line;
}

// Three fixed places for held, pressed and repeated, with a dash where the answer is no. A mask of
// several buttons needs them all: Enter alone against Enter and Up gives "---".
std::string Pad(std::uint32_t mask) {
    return std::string(ArePadButtonsDown(mask) ? "D" : "-") + (ArePadButtonsPressed(mask) ? "P" : "-") +
           (ArePadButtonsRepeated(mask) ? "R" : "-");
}

// The indices of the updates at which the probe reads true.
std::vector<int> Hits(const std::vector<std::string>& probes, const std::string& wanted) {
    // Index 0 is the script's first pass, so a hit at 7 means seven updates after a press made in
    // that pass.
    std::vector<int> hits;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (probes[i].find(wanted) != std::string::npos) hits.push_back(static_cast<int>(i));
    }
    return hits;
}

// A non-empty hit selects the comparison by indices, and expected is then ignored; this keeps long
// repeat scripts readable.
struct InputCase {
    const char* what;
    std::vector<ScriptPass> script;
    std::function<std::string()> probe;
    // Either the probe of every update, or the updates at which `hit` shows.
    std::vector<std::string> expected;
    std::string hit = {};
    std::vector<int> hits = {};
};

std::vector<ScriptPass> Held(int updates, ScriptPass pass) { return std::vector<ScriptPass>(updates, pass); }

// The first script is taken by value, so appending leaves the caller's copy untouched.
std::vector<ScriptPass> Then(std::vector<ScriptPass> a, const std::vector<ScriptPass>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class InputStateTest : public ToolkitHarness {};

TEST_F(InputStateTest, TheInputStatesFollowTheScript) {
    const ScriptPass at100{100, 100};
    ScriptPass down100 = at100;
    down100.buttons = kMouseLeft;
    const auto pressAt = [](int x, int y) {
        ScriptPass p{x, y};
        p.buttons = kMouseLeft;
        return p;
    };
    // Keys are sent as changes, not as a level: a key sent down stays held through later passes
    // without keys until an up is sent. Buttons, in contrast, are given anew in every pass.
    ScriptPass enterDown{0, 0};
    enterDown.keys = {Key{platform::kKeyEnter, true}};
    ScriptPass twoDown{0, 0};
    twoDown.keys = {Key{platform::kKeyEnter, true}, Key{platform::kKeyUp, true}};
    ScriptPass escapeDown{0, 0};
    escapeDown.keys = {Key{platform::kKeyEscape, true}};
    ScriptPass upDown{0, 0};
    upDown.keys = {Key{platform::kKeyUp, true}};
    // The button is still down here although the window is inactive, and the next pass lets it go;
    // neither may read as a release.
    ScriptPass inactiveOutside{2000, 100};
    inactiveOutside.buttons = kMouseLeft;
    inactiveOutside.active = false;
    inactiveOutside.inside = false;
    ScriptPass inactiveReleased = inactiveOutside;
    inactiveReleased.buttons = 0;

    // The click tolerance counts per axis: (104, 96) is 4 off on both, about 5.7 in a straight
    // line, and still clicks, while 5 on y alone does not.
    const std::vector<InputCase> cases = {
        {"left of the client area x reads -1, right of it exactly the screen width",
         {ScriptPass{-3, 10}, ScriptPass{1280, 719}, ScriptPass{1279, 720}},
         Probe,
         {"x-1 y10 h0 p0 r0 rep0 click0", "x1280 y719 h0 p0 r0 rep0 click0", "x1279 y720 h0 p0 r0 rep0 click0"}},
        {"a release 4 units off the press is a click",
         {down100, ScriptPass{104, 96}},
         Probe,
         {"x100 y100 h1 p1 r0 rep1 click0", "x104 y96 h0 p0 r1 rep0 click1"}},
        {"a release 5 units off is not",
         {down100, ScriptPass{100, 105}},
         Probe,
         {"x100 y100 h1 p1 r0 rep1 click0", "x100 y105 h0 p0 r1 rep0 click0"}},
        {"a held button repeats at the press, 7 updates later, then every 2",
         Held(14, down100),
         Probe,
         {},
         "rep1",
         {0, 7, 9, 11, 13}},
        {"inactive with the cursor outside: (-1, -1) and no release; then the held bits are cleared",
         Then({pressAt(50, 50)}, {inactiveOutside, inactiveReleased, inactiveReleased}),
         Probe,
         {"x50 y50 h1 p1 r0 rep1 click0", "x-1 y-1 h1 p0 r0 rep0 click0", "x-1 y-1 h0 p0 r0 rep0 click0",
          "x-1 y-1 h0 p0 r0 rep0 click0"}},
        {"a key repeats 10 updates after the press, then every 2",
         Then({enterDown}, Held(15, ScriptPass{0, 0})),
         [] { return Pad(kPadEnter); },
         {},
         "R",
         {0, 10, 12, 14}},
        {"Escape satisfies the Backspace button",
         {escapeDown, ScriptPass{0, 0}},
         [] { return Pad(kPadBack); },
         {"DPR", "D--"}},
        {"Enter and Up need both keys pressed in the same update",
         {enterDown, upDown},
         [] { return Pad(kPadEnter | kPadUp); },
         {"---", "D--"}},
        {"two keys pressed in one poll both read held, then both repeat",
         Then({twoDown}, Held(12, ScriptPass{0, 0})),
         [] { return Pad(kPadEnter | kPadUp); },
         {},
         "R",
         {0, 10, 12}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> probes;
        for (const ScriptPass& pass : c.script) {
            UpdateInput(pass);
            probes.push_back(c.probe());
        }
        if (c.hit.empty()) {
            EXPECT_EQ(probes, c.expected);
        } else {
            EXPECT_EQ(Hits(probes, c.hit), c.hits);
        }
        // Everything up and the window active again before the next case.
        ScriptPass rest{0, 0};
        // Sends an up for each key the script put down; otherwise it would still be held in the
        // next case and spoil its press and repeat counts.
        for (const ScriptPass& pass : c.script) {
            for (const auto& [code, down] : pass.keys) {
                if (down) rest.keys.push_back(Key{code, false});
            }
        }
        UpdateInput(rest);
        // The update before this one can itself read as a release, so one more idle pass lets that
        // edge go by.
        UpdateInput(ScriptPass{0, 0});
    }
}

TEST_F(InputStateTest, AKeyHeldBeforeAWindowOpensIsNotPressedInIt) {
    ScriptPass enterDown{0, 0};
    enterDown.keys = {Key{platform::kKeyEnter, true}};
    UpdateInput(enterDown);
    ASSERT_TRUE(ArePadButtonsPressed(kPadEnter)) << "the pass that opens the window";
    CCmnWindow window;
    window.Setup(1, 0, 0, 100, 100);
    // Opening updates the input again, which turns the fresh press into a plain hold. Without it
    // the same Enter would count as pressed inside the new window too.
    window.Open();  // the key that opened it is read once more here
    EXPECT_TRUE(ArePadButtonsDown(kPadEnter));
    EXPECT_FALSE(ArePadButtonsPressed(kPadEnter)) << "the window's first pass";
    window.Close();
}

TEST_F(InputStateTest, WithoutStatesEverythingReadsNeutral) {
    DestroyPadState();
    DestroyMouseState();
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_FALSE(IsPadKeyDown(40));
    // An empty mask is false while no keyboard state exists, which also shows that the query
    // before it did not create one.
    EXPECT_FALSE(ArePadButtonsDown(0));
    EXPECT_FALSE(IsMouseButtonPressed(kMouseLeft));
    float fx = 0.0f;
    float fy = 0.0f;
    GetMousePressPosF(kMouseLeft, &fx, &fy);
    EXPECT_EQ(fx, -1.0f);
    (void)GetPadState();
    (void)GetMouseState();
    EXPECT_TRUE(ArePadButtonsDown(0)) << "an empty mask holds once the keyboard is there";
    // The argument is a button mask, not an index, so 3 names two buttons at once and yields the
    // neutral -1.
    FindMouseState()->GetPressPos(3, &fx, &fy);
    EXPECT_EQ(fx, -1.0f) << "two bits are no button";
}

}  // namespace
}  // namespace zorel::test
