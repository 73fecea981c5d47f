/*
 * Opens the relationship screen in one of its modes, runs it and closes it, all on the one window
 * from GetSocialWnd and the state it carries. The openings clear `running` and `decided` and show
 * the window, but they do not run it; RunSocialWnd does that afterwards. A handler has to be given
 * before each run, because the end of the run drops it. A decision goes to that handler or, with
 * none set, closes the screen between two fades.
 */
#include "library/social/social_run.h"

#include <cstdint>
#include <string>

#include "app/app_main.h"
#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "sound/sound_entry.h"
#include "ui/system/fade_filter.h"
#include "ui/system/help_once.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::uint32_t kSocialRunFade = 12;
constexpr int kSocialRunHelpTopic = 28;
constexpr int kSocialRunAnnounceSe = 8;

SocialWndDouble g_socialRunDouble = nullptr;

void SocialRunClearFlags(SocialScreenState& s) {
    s.running = 0;
    s.decided = 0;
}

void SocialRunRecord(const char* name, int a) { RecordCall(std::string(name) + " " + std::to_string(a)); }

// An announcement's chime, unless the game is on its way out.
void SocialRunChime() {
    if (!IsQuitRequested()) (void)PlaySe(kSocialRunAnnounceSe);
}

void SocialRunSetOfficers(CSocialWnd& wnd, const std::vector<int>& officers) {
    wnd.officerSet.clear();
    // An id out of range is stored as -1 instead of being left out, so the list keeps the caller's
    // length and order: 5, 1300, 7 becomes 5, -1, 7.
    for (int id : officers)
        wnd.officerSet.push_back(static_cast<std::int16_t>(id >= 0 && id < kSocialOfficerCount ? id : -1));
}

}  // namespace

void OpenSocialWnd(int officerId) {
    SocialRunRecord("OpenSocialWnd", officerId);
    CSocialWnd& wnd = GetSocialWnd();
    FadeOutScreenAndWait(kSocialRunFade);
    SocialRunClearFlags(wnd.state);
    wnd.OpenOn(officerId < 0 ? kSocialOfficerCount : officerId);
    FadeInScreenAndWait(kSocialRunFade);
    ShowHelpOnce(kSocialRunHelpTopic);
}

void OpenSocialWndOnList(int officerId, const std::vector<int>& officers) {
    SocialRunSetOfficers(GetSocialWnd(), officers);
    OpenSocialWnd(officerId);
}

void PickBushouOnSocialWnd(const std::vector<const CBushou*>& records) {
    std::vector<int> ids;
    ids.reserve(records.size());
    for (const CBushou* record : records) {
        const int id = record != nullptr ? record->GetId() : -1;
        ids.push_back(id >= 0 && id < kSocialOfficerCount ? id : -1);
    }
    OpenSocialWndListMode(ids);
}

void OpenSocialWndListMode(const std::vector<int>& officers) {
    SocialRunRecord("PickBushouOnSocialWnd", static_cast<int>(officers.size()));
    CSocialWnd& wnd = GetSocialWnd();
    FadeOutScreenAndWait(kSocialRunFade);
    SocialRunClearFlags(wnd.state);
    // SocialRunClearFlags leaves this field alone, so it stays set until CloseSocialWndFaded or a
    // run that ends without a handler resets it.
    wnd.state.listMode = 1;
    SocialRunSetOfficers(wnd, officers);
    wnd.OpenOn(kSocialOfficerCount);
    FadeInScreenAndWait(kSocialRunFade);
}

void OpenSocialWndOnBushou(int officerId, int markType) {
    RecordCall("OpenSocialWndOnBushou " + std::to_string(officerId) + " " + std::to_string(markType));
    SocialRunChime();
    CSocialWnd& wnd = GetSocialWnd();
    SocialRunClearFlags(wnd.state);
    wnd.OpenOnBushou(officerId, markType);
}

void OpenSocialWndOnPair(int first, int second, int kind, int learnedFirst, int learnedSecond, int bondOne,
                         int bondTwo) {
    RecordCall("OpenSocialWndOnPair " + std::to_string(first) + " " + std::to_string(second) + " " +
               std::to_string(kind) + " " + std::to_string(bondOne) + " " + std::to_string(bondTwo));
    SocialRunChime();
    CSocialWnd& wnd = GetSocialWnd();
    SocialScreenState& s = wnd.state;
    s.pairKind = kind;
    // Compared with 0 before narrowing: 256 cast straight to eight bits would turn into 0.
    s.pairLearnA = static_cast<std::uint8_t>(learnedFirst != 0 ? 1 : 0);
    s.pairLearnB = static_cast<std::uint8_t>(learnedSecond != 0 ? 1 : 0);
    s.pairBondA = bondOne;
    s.pairBondB = bondTwo;
    SocialRunClearFlags(s);
    wnd.OpenOnPair(first, second);
}

void SetSocialWndHandler(const CControlHandler& handler) {
    CSocialWnd& wnd = GetSocialWnd();
    wnd.state.hasHandler = handler.IsSet() ? 1 : 0;
    wnd.thirdHandler = handler;
}

void RunSocialWnd() {
    RecordCall("RunSocialWnd");
    CSocialWnd& wnd = GetSocialWnd();
    SocialScreenState& s = wnd.state;
    s.running = 1;
    s.decided = 0;
    if (g_socialRunDouble != nullptr) {
        g_socialRunDouble(s);
    } else {
        for (;;) {
            GetWindowLayers().UpdateMouse();
            // A nonzero result from RunFrame ends the run even while `running` is still 1.
            if (RunFrame() != 0 || s.running == 0) break;
        }
    }
    if (s.decided != 0) {
        if (s.hasHandler != 0) wnd.ThirdAction();
        else CloseSocialWndFaded();
    }
    // Read again after the decision, since a handler that calls CloseSocialWndFaded has cleared it
    // by now; the IsVisible test then avoids closing a hidden window again. If the handler is
    // still set, the block is skipped and the window and list mode stay as they are.
    if (s.hasHandler == 0) {
        SocialRunClearFlags(s);
        if (wnd.IsVisible()) wnd.CloseScreen();
        s.listMode = 0;
    }
    s.hasHandler = 0;
}

void CloseSocialWndFaded() {
    CSocialWnd& wnd = GetSocialWnd();
    SocialScreenState& s = wnd.state;
    // The window closes between the two fades, so the change of picture happens while the screen
    // is faded out.
    FadeOutScreenAndWait(kSocialRunFade);
    SocialRunClearFlags(s);
    s.hasHandler = 0;
    if (wnd.IsVisible()) wnd.CloseScreen();
    s.listMode = 0;
    FadeInScreenAndWait(kSocialRunFade);
}

void InstallSocialWndDouble(SocialWndDouble answer) { g_socialRunDouble = answer; }

SocialWndDouble GetSocialWndDouble() { return g_socialRunDouble; }

// `decided` is set although no officer is chosen, so the run still fires the handler or closes
// faded. A caller therefore has to look at `pickedBushou`, not at `decided`, to learn whether
// there was a pick.
void LeaveSocialWndAtOnce(SocialScreenState& state) {
    state.pickedBushou = -1;
    state.running = 0;
    state.decided = 1;
}
