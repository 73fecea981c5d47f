// The message window's text runner: a text shown three lines a page, each page waiting until the
// player reads on, answers, or the auto-advance time has passed; and the window's input.
#include <array>
#include <cstring>

#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "data/environment.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kLinesPerPage = 3;
constexpr char kLineFeed = 10;
constexpr int kKeyEnter = 40;
constexpr int kKeySpace = 44;
constexpr int kKeyPadEnter = 88;
constexpr std::uint32_t kAutoAdvanceOption = 1;
// SetPageLayers switches these off from first to last and on again from last to first, so 14 goes
// off last and comes back first.
constexpr std::array<int, 6> kPageLayers = {1, 2, 3, 8, 7, 14};

int AutoAdvanceOption() { return GetEnvironment().playConfig[kAutoAdvanceOption]; }

void SetPageLayers(bool on) {
    std::array<SLayerSwitch, kPageLayers.size()> entries{};
    for (std::size_t i = 0; i < kPageLayers.size(); ++i) {
        const std::size_t k = on ? kPageLayers.size() - 1 - i : i;
        entries[i] = SLayerSwitch{kPageLayers[k], on, false};
    }
    GetWindowLayers().SetLayersActive(entries.data(), static_cast<int>(entries.size()), true, true);
    // A running war stays paused while the page holds the layers off, so each call with false
    // needs its later call with true.
    CWarField* root = GetWarField();
    if (IsWarRunning() && root != nullptr) root->messagePause = on ? 0 : 1;
}

// One page's wait: the decision, false when the frame ended.
bool WaitPage(const CMessageWin& win) {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        bool decided = false;
        bool decision = false;
        // Input puts the window itself in activated to say that the player reads on; a control is
        // told by its id instead, and ids other than 0 to 3 leave the wait and the focus as they
        // are.
        if (layers.activated == &win) {
            layers.ClearFocus();
            decided = decision = true;
        } else {
            const int id = layers.GetActivatedControlId();
            if (id == 1 || id == 3 || id == 0 || id == 2) {
                layers.ClearFocus();
                decided = true;
                decision = id == 1 || id == 3;
            }
        }
        // A decision is returned only after one more frame has run, and a nonzero result of that
        // frame overrides even a yes.
        if (RunFrame() != 0) return false;
        if (decided) return decision;
    }
}

}  // namespace

bool CMessageWin::RunText(const char* source, bool withRadar, bool withSkill) {
    // Both buffers keep their terminating byte: a text is cut within 2047 bytes.
    std::array<char, kMessageBodyBytes> whole{};
    if (source != nullptr) std::strncpy(whole.data(), source, whole.size() - 1);
    const std::size_t length = std::strlen(whole.data());
    std::size_t start = 0;
    bool decision = false;
    for (;;) {
        std::size_t end = start;
        std::size_t next = length;
        int found = 0;
        // For the lines a, b, c and dd the third line feed is byte 5, so end is 5 and next is 6:
        // the page holds three lines without that feed, and the 2 bytes left make a second page.
        // An empty or null text still gives one empty page that waits.
        for (std::size_t at = start; at < length && found < kLinesPerPage; ++at) {
            if (whole[at] != kLineFeed) continue;
            if (++found == kLinesPerPage) {
                end = at;
                next = at + 1;
            }
        }
        if (found < kLinesPerPage) end = length;
        std::array<char, kMessageBodyBytes> page{};
        std::memcpy(page.data(), whole.data() + start, end - start);
        text.SetText(page.data(), 0);
        OpenMessage(false, withRadar, withSkill);
        followsLayer7 = false;
        SetActive(true);
        SetPageLayers(false);
        if (CMouseState* mouse = FindMouseState()) mouse->Update();
        const int option = AutoAdvanceOption();
        // Input takes 2 off at a time: 360 lasts 180 counted calls, 180 lasts 90, and 2 runs out
        // on the first.
        autoTimer = option == 0 ? 0u : option == 1 ? 360u : option == 2 ? 180u : 2u;
        // Each page overwrites the decision, so a no on an earlier page merely turns it.
        decision = WaitPage(*this);
        SetPageLayers(true);
        // A last page of one byte (a stray byte at the end of a text) is not shown.
        if (next >= length || length - next < 2) break;
        start = next;
    }
    return decision;
}

// Waits over what the window already shows: the text, its visibility and autoTimer are left as
// they were.
bool CMessageWin::WaitForDecide() {
    SetPageLayers(false);
    if (CMouseState* mouse = FindMouseState()) mouse->Update();
    const bool decision = WaitPage(*this);
    SetPageLayers(true);
    return decision;
}

void CMessageWin::Input() {
    if (followsLayer7 || !IsVisible()) return;
    bool readOn = false;
    // The countdown stands still while the text group is translucent, so a page does not use up
    // its time fading in.
    if (AutoAdvanceOption() != 0 && !textFade.IsTranslucent()) {
        autoTimer = autoTimer >= 2 ? autoTimer - 2 : 0;
        readOn = autoTimer == 0;
    }
    if (!readOn) {
        const CMouseState* mouse = FindMouseState();
        readOn = (mouse != nullptr && (mouse->IsClick(kMouseLeft) || mouse->IsClick(kMouseRight))) ||
                 IsPadKeyPressed(kKeyEnter) || IsPadKeyRepeated(kKeyEnter) || IsPadKeyPressed(kKeyPadEnter) ||
                 IsPadKeyRepeated(kKeyPadEnter) || IsPadKeyPressed(kKeyUsageEscape) || IsPadKeyPressed(kKeySpace);
    }
    if (readOn) GetWindowLayers().activated = this;
}
