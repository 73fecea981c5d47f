// The commands that stage an event: screen fades and waits, the main screen's layers, still
// backgrounds, the event scene's faces, map still and marks, the map camera and the one-time
// help. They change no game record; what they leave is the state of the screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/field_operate.h"
#include "app/film_playback.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "battle/war_duels.h"
#include "battle/war_field.h"
#include "data/bushou.h"
#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "events/story/event_scene.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/city_panel_page.h"
#include "stage/camera/map_focus.h"
#include "ui/system/fade_filter.h"
#include "ui/system/help_once.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

using namespace event_cmd;

constexpr std::uint32_t kScrFadeUnits = 30;
// The cap is in the units of the wait operand, of which ScrWait uses up two per frame.
constexpr int kScrWaitCap = 150;
constexpr int kScrHelpTopics = 55;
constexpr int kScrCities = 60;

// Fades and waits are dropped once the program is asked to quit or the strategy loop has reached
// its leaving modes, so an event still running its script does not hold up the exit.
bool ScrStaging() { return !frame_services::IsQuitRequested() && StrategyLoopMode < kLoopLeave; }

void ScrFadeIn(const EventCommand&, EventCommandScope&) {
    if (ScrStaging()) FadeInScreenAndWait(kScrFadeUnits);
}
void ScrFadeOut(const EventCommand&, EventCommandScope&) {
    if (ScrStaging()) FadeOutScreenAndWait(kScrFadeUnits);
}

void ScrWait(const EventCommand& r, EventCommandScope&) {
    if (!ScrStaging()) return;
    const int limit = std::min(Int(r, 0), kScrWaitCap);
    // The counter rises by two per frame: an operand of 60 waits 30 frames, 5 waits three (0, 2,
    // 4), and the cap of 150 means at most 75. Zero or less waits none. A nonzero result from
    // RunFrame ends the wait early.
    for (int counter = 0; counter < limit; counter += 2)
        if (RunFrame() != 0) return;
}

// The main layers hidden by an event count as one more level of the hiding a battle does, while
// the map camera rests.
void ScrLayers(const EventCommand& r, EventCommandScope&) {
    // Read once, so that the hiding before the layer switch and the showing after it go by the
    // same answer even if the camera's state changes in between.
    const bool resting = !GetMapFocus().waiting;
    // Operand 0 does double duty: besides layer 7 it raises the hide depth when 1 and lowers it
    // when 0. A script that hides with 1 should show again with 0, or its level stays counted.
    if (resting && Int(r, 0) == 1) {
        SetBattleLayerHideDepth(GetBattleLayerHideDepth() + 1);
        SetBattleLayersHidden(true);
        ResetWarFieldWindows(GetWarField());
    }
    std::array<SLayerSwitch, 5> pairs{};
    int count = 0;
    auto add = [&pairs, &count](int operand, int layer) {
        // An operand of 0 switches its layer on and 1 switches it off; any other value leaves the
        // layer out of the list. Operands 1, 0, 2, 0 turn layer 7 off and 8 and 1 on, and leave 3
        // and 2 alone. The array has five places because there are five calls below.
        if (operand == 0 || operand == 1) pairs[static_cast<std::size_t>(count++)] = SLayerSwitch{layer, operand == 0, false};
    };
    add(Int(r, 0), 7);
    add(Int(r, 1), 8);
    // Operand 2 governs two layers, 3 and 2, which therefore change together.
    add(Int(r, 2), 3);
    add(Int(r, 2), 2);
    add(Int(r, 3), 1);
    if (count > 0) GetWindowLayers().SetLayersActive(pairs.data(), count, true, false);
    if (resting && Int(r, 0) == 0) {
        SetBattleLayersHidden(false);
        // The level is given back, but never below zero, so a show without an earlier hide does
        // not upset the count.
        if (GetBattleLayerHideDepth() > 0) SetBattleLayerHideDepth(GetBattleLayerHideDepth() - 1);
    }
}

void ScrHelp(const EventCommand& r, EventCommandScope&) {
    // The unsigned comparison turns away negative topics as well as those from 55 up.
    if (Word(r, 0) < static_cast<std::uint32_t>(kScrHelpTopics)) ShowHelpOnce(Int(r, 0));
}

// The main city panel's page for an event's page number: the first six as they are, the rest
// onto the panel's later pages.
constexpr std::array<int, 15> kScrCityPanelPages = {0, 1, 2, 3, 4, 5, 10, 13, 14, 15, 18, 19, 20, 21, 22};

// Only while the player's officer stands in a city.
void ScrCityPanelPage(const EventCommand& r, EventCommandScope&) {
    const CBushou* player = GetPlayerBushou();
    if (Word(r, 0) >= kScrCityPanelPages.size() || player == nullptr || player->GetLocationKind() != 0) return;
    // The page number is an index into the table, already checked above: page 4 stays 4, page 6
    // opens panel page 10 and page 14 opens 22.
    SelectCityPanelPage(kScrCityPanelPages[Word(r, 0)]);
}

// --- still backgrounds ---

void ScrStill(const EventCommand& r, EventCommandScope&) {
    // Without a background manager the still commands do nothing. This one and ScrStillPlain
    // differ only in the flag they pass with the picture.
    if (CStillBgWinMgr* m = GetStillBgWinMgr()) (void)m->PushEventBackground(Int(r, 0), true);
}
void ScrStillPlain(const EventCommand& r, EventCommandScope&) {
    if (CStillBgWinMgr* m = GetStillBgWinMgr()) (void)m->PushEventBackground(Int(r, 0), false);
}
void ScrStillReplace(const EventCommand& r, EventCommandScope&) {
    if (CStillBgWinMgr* m = GetStillBgWinMgr()) (void)m->ReplaceTopBackground(Int(r, 0));
}
void ScrStillPop(const EventCommand&, EventCommandScope&) {
    if (CStillBgWinMgr* m = GetStillBgWinMgr()) m->PopEventBackground();
}
void ScrStillClear(const EventCommand&, EventCommandScope&) {
    if (CStillBgWinMgr* m = GetStillBgWinMgr()) m->ClearBackgrounds();
}
void ScrStillFront(const EventCommand& r, EventCommandScope&) {
    if (CStillBgWinMgr* m = GetStillBgWinMgr()) m->SetFrontShown(Int(r, 0) != 0);
}

// --- films ---

// A skipped event only marks the film seen; otherwise it plays with the still backgrounds put
// away, and they come back as they were.
void ScrFilm(const EventCommand& r, EventCommandScope& s) {
    const int film = Int(r, 0);
    // Checked before the skip test, so a number out of range is neither played nor marked as seen.
    if (film < 0 || film > kLastFilm) return;
    if ((s.context.flags2 & EventContext::kSkipBit) != 0) {
        MarkMovieSeen(film);
        return;
    }
    CStillBgWinMgr* m = GetStillBgWinMgr();
    std::vector<SStillBgEntry> kept;
    if (m != nullptr) {
        // A real copy of the stack is taken before the film runs, so the list put back afterwards
        // is the one from before, whatever happens to the stack meanwhile.
        kept = m->stack;
        m->SetVisible(false);
    }
    (void)PlayMovie(film, true, true);
    if (m != nullptr) m->SetBackgroundList(kept);
}
void ScrFilmSeen(const EventCommand& r, EventCommandScope&) { MarkMovieSeen(Int(r, 0)); }

// --- the event scene ---

void ScrSceneOpen(const EventCommand&, EventCommandScope&) { OpenEventScene(); }
void ScrSceneClose(const EventCommand&, EventCommandScope&) { CloseEventScene(); }
void ScrFaceSet(const EventCommand& r, EventCommandScope& s) {
    const int officer = Officer(r, s, 1);
    // An invalid officer does not cancel the command: the face is still set, with the no-officer
    // value in place of an id.
    SetEventFace(Int(r, 0), ValidOfficer(officer) ? officer : kEventFaceNoOfficer, Int(r, 2), Int(r, 3), Int(r, 4),
                 Int(r, 5));
}
void ScrFaceOut(const EventCommand& r, EventCommandScope&) {
    // A number with no face behind it is ignored, here and in the move, resize and flash commands,
    // so a script may address a face that was not set.
    if (COpEventFace* f = GetEventFace(Int(r, 0))) f->FadeOut();
}
void ScrFaceMove(const EventCommand& r, EventCommandScope&) {
    if (COpEventFace* f = GetEventFace(Int(r, 0))) f->MoveTo(Int(r, 1), Int(r, 2), Int(r, 3));
}
void ScrFaceResize(const EventCommand& r, EventCommandScope&) {
    if (COpEventFace* f = GetEventFace(Int(r, 0))) f->ResizeTo(Int(r, 1), Int(r, 2), Int(r, 3));
}
void ScrFaceFlash(const EventCommand& r, EventCommandScope&) {
    COpEventFace* f = GetEventFace(Int(r, 0));
    // Only the value 1 flashes the face; any other leaves it unchanged.
    if (f != nullptr && Int(r, 1) == 1) f->Flash();
}
void ScrFacesWait(const EventCommand&, EventCommandScope&) { WaitEventFaces(); }
void ScrStillIn(const EventCommand& r, EventCommandScope&) { FadeInMapStill(Int(r, 0)); }
void ScrStillOut(const EventCommand& r, EventCommandScope&) { FadeOutMapStill(Int(r, 0)); }
void ScrMarkIn(const EventCommand& r, EventCommandScope&) {
    const int city = ResolveEventCity(Word(r, 0));
    // Both the city and the colour must be valid. The colour is compared unsigned, so a negative
    // one is refused too. Fading the mark out needs the city alone.
    if (city >= 0 && Word(r, 1) < static_cast<std::uint32_t>(kEventMarkColours)) FadeInEventMark(city, Int(r, 1), Int(r, 2));
}
void ScrMarkOut(const EventCommand& r, EventCommandScope&) {
    const int city = ResolveEventCity(Word(r, 0));
    if (city >= 0) FadeOutEventMark(city, Int(r, 1));
}

// --- the map camera ---

void ScrTakeCamera(EventCommandScope& s) {
    // The view is saved only at the first camera move of the event. Saving again on a later move
    // would replace the player's own view with one the event had chosen.
    if (s.runner.cameraTaken != 0) return;
    GetMapFocus().SaveForEvent();
    s.runner.cameraTaken = 1;
}
void ScrCameraToPlace(EventCommandScope& s, int place, int speed) {
    // This comes before the camera is taken, so a place that could not be resolved neither saves
    // the view nor marks it as taken.
    if (place < 0) return;
    ScrTakeCamera(s);
    FocusNodeAndWait(place, speed);
}
void ScrCameraOfficerCity(const EventCommand& r, EventCommandScope& s, bool home) {
    const CBushou* o = FindBushou(Officer(r, s, 0));
    if (o == nullptr) return;
    const int city = ReadCityId(home ? o->cityId : o->presentCityId);
    // A city number is passed on as a place number, so the range check matters: a value from 60 up
    // would move the camera to some other kind of place.
    if (city >= 0 && city < kScrCities) ScrCameraToPlace(s, city, Int(r, 1));
}
void ScrCameraHome(const EventCommand& r, EventCommandScope& s) { ScrCameraOfficerCity(r, s, true); }
void ScrCameraPresent(const EventCommand& r, EventCommandScope& s) { ScrCameraOfficerCity(r, s, false); }
void ScrCameraPlace(const EventCommand& r, EventCommandScope& s) { ScrCameraToPlace(s, ResolveEventPlace(Word(r, 0)), Int(r, 1)); }
void ScrCameraBack(const EventCommand&, EventCommandScope& s) {
    // Nothing is restored unless a move took the camera. After two moves, going back returns to
    // the view before the first. Clearing the flag lets a later move in the same event save a
    // fresh view.
    if (s.runner.cameraTaken == 0) return;
    GetMapFocus().RestoreAfterEvent();
    s.runner.cameraTaken = 0;
}

// Codes are matched to handlers only through this table; the functions above are local to the file
// and have no other way in.
constexpr EventCommandHandlerEntry kScreenHandlers[] = {
    {190, ScrFadeIn},        {200, ScrFadeOut},       {210, ScrWait},          {220, ScrLayers},
    {230, ScrStill},         {240, ScrStillPop},      {460, ScrCityPanelPage}, {710, ScrFilm},          {1070, ScrCameraHome},
    {1080, ScrCameraPresent},
    {1090, ScrCameraPlace},  {1200, ScrSceneOpen},    {1210, ScrSceneClose},   {1220, ScrFaceSet},
    {1230, ScrFaceOut},      {1240, ScrFaceMove},     {1250, ScrFacesWait},    {1260, ScrFaceResize},
    {1270, ScrFaceFlash},    {1350, ScrStillIn},      {1360, ScrStillOut},     {1420, ScrCameraBack},
    {1430, ScrStillReplace}, {1440, ScrStillClear},   {1450, ScrMarkIn},       {1460, ScrMarkOut},
    {1790, ScrStillFront},   {1950, ScrHelp},         {2020, ScrFilmSeen},     {2420, ScrStillPlain},
};

}  // namespace

std::span<const EventCommandHandlerEntry> ScreenCommandHandlers() { return kScreenHandlers; }
