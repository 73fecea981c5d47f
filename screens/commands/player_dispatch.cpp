/*
 * Decides which commands of the player's officer are shown, marked and highlighted for the focused
 * city, and runs the chosen one. The queries start from ReadDispatchView, a snapshot of officer,
 * letter and city that the small rule functions test, so a changed focus counts from the next call
 * on. Two constant tables drive the rest: kShownRules holds the visibility rule of a place entry,
 * kPlayerDispatchRows the function, the layer handling and the menu's reaction for an id.
 * RunPlayerCommand acts on such a row and tells the menu whether to stay open. The rectangle
 * helpers fit windows between the screen's fixed ones.
 */
#include "screens/commands/player_dispatch.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "command/seichou_commands.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/command_state.h"
#include "screens/commands/player_command_runs.h"
#include "screens/commands/place_menus.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kDispatchAreaLeft = 206;
constexpr int kDispatchAreaTop = 110;
// Taken off the height, not the bottom edge: as the top already sits 110 below the header, the
// area ends 142 - 110 = 32 above the log window's anchor.
constexpr int kDispatchAreaBottom = 142;
constexpr int kDispatchAnchorHeight = 64;

// What the dispatch reads of the player's officer and the focused city.
struct SDispatchView {
    const CBushou* officer = nullptr;
    int state = -1;
    int home = -1;
    int present = -1;
    int corps = -1;
    int post = -1;
    int ownForce = -1;
    const CNinmujou* letter = nullptr;
    int kind = -1;
    int progress = 0;  // signed
    int focus = -1;
    int focusForce = -1;
    int focusCorps = -1;
};

// Without an officer the city fields are filled and the others keep their defaults, so callers
// have to test officer before they use a rule.
SDispatchView ReadDispatchView() {
    SDispatchView v;
    v.officer = GetPlayerBushou();
    v.focus = GetFocusedCommandCity();
    if (v.focus >= 0) {
        v.focusForce = GetCityForceIdById(v.focus);
        const CCity& city = GetGameData().cities[static_cast<std::size_t>(v.focus)];
        v.focusCorps = city.GetGundanId();
    }
    if (v.officer == nullptr) return v;
    v.state = v.officer->GetState();
    v.home = v.officer->GetCityId();
    v.present = v.officer->GetPresentCityId();
    v.corps = v.officer->GetGundanId();
    v.post = v.officer->GetPost();
    v.ownForce = GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId()));
    // Read as a signed 16-bit value: a stored 65535 becomes -1, which Shown236 tells apart from
    // the 0 that Shown237 and Shown238 ask for.
    v.progress = static_cast<std::int16_t>(v.officer->missionProgress);
    const int letterId = v.officer->GetNinmujouId();
    if (letterId >= 0) {
        v.letter = &GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
        // Kinds from 60 up are read as -1, so no kind rule matches them, while letter itself stays
        // set and still counts as a held letter.
        v.kind = v.letter->letterKind < 60 ? v.letter->letterKind : -1;
    }
    return v;
}

bool IsDispatchCity(int id) { return id >= 0 && id < CCity::kCount; }

// The letter's city target by its kind: the first word for 11, 20 and 40-42, the second for 0-2 and 12.
int LetterCityTarget(const SDispatchView& v) {
    if (v.letter == nullptr) return -1;
    const int k = v.kind;
    if (k == 11 || k == 20 || (k >= 40 && k <= 42)) return v.letter->GetTargetWord(0);
    if ((k >= 0 && k <= 2) || k == 12) return v.letter->GetTargetWord(1);
    return -1;
}

// The force named by a diplomacy letter (kinds 30-35), -1 otherwise.
int LetterForceTarget(const SDispatchView& v) {
    if (v.letter == nullptr || v.kind < 30 || v.kind > 35) return -1;
    return v.letter->GetTargetWord(0);
}

// The home city of the officer named by an office letter (kinds 40-42), -1 otherwise.
int LetterOfficerHome(const SDispatchView& v) {
    if (v.letter == nullptr || v.kind < 40 || v.kind > 42) return -1;
    const CBushou* named = FindBushou(v.letter->GetTargetWord(1));
    return named != nullptr ? named->GetCityId() : -1;
}

// The home city of the ruler of the force, -1 when none.
int RulerHome(int force) {
    const CForce* f = FindForce(force);
    if (f == nullptr) return -1;
    const CBushou* ruler = FindBushou(f->GetRulerId());
    return ruler != nullptr ? ruler->GetCityId() : -1;
}

bool FocusIsPresent(const SDispatchView& v) { return IsDispatchCity(v.focus) && v.focus == v.present; }
// Both sides can be -1 for no force, hence the test for >= 0 before the comparison.
bool InOwnForce(const SDispatchView& v) { return v.focusForce >= 0 && v.focusForce == v.ownForce; }
bool InOwnCorps(const SDispatchView& v) { return v.focusCorps >= 0 && v.focusCorps == v.corps; }

// One passing reason is enough: the officer is present in state 3 in a city of his force, rules
// that force, leads the city's corps, holds a letter about an officer whose home is the focused
// city, or has post 12 under a governor living in the same home city. The home test comes first
// because the last branch indexes the city table with it.
bool ShowsOfficeWindow(const SDispatchView& v) {
    if (!IsDispatchCity(v.home)) return false;
    if (v.state == 3 && FocusIsPresent(v) && InOwnForce(v)) return true;
    if (IsBushouRuler(v.officer) && InOwnForce(v)) return true;
    if (IsBushouGundanLeader(v.officer) && InOwnCorps(v)) return true;
    if (LetterOfficerHome(v) >= 0 && v.focus == LetterOfficerHome(v)) return true;
    if (v.post == 12) {
        const CBushou* governor = FindBushou(GetGameData().cities[static_cast<std::size_t>(v.home)].GetTaishuId());
        if (governor != nullptr && governor->GetCityId() == v.home) return true;
    }
    return false;
}

// The posts fall into three groups, with a reach of force, corps or home city. Post 5 in corps 2
// sees the entry at cities of corps 2; posts 2, 6 and 10 do not see it at all.
bool ShowsSortie(const SDispatchView& v) {
    if (!IsDispatchCity(v.home)) return false;
    switch (v.post) {
    case 0: case 1: case 3: return InOwnForce(v);
    case 4: case 5: case 7: return InOwnCorps(v);
    case 8: case 9: case 11: return v.focus == v.home;
    default: return false;
    }
}

bool LetterOpen(const SDispatchView& v) {
    return v.letter != nullptr && !IsNinmujouAchievedById(v.officer->GetNinmujouId());
}

// The letter slots 3-8 of the head's organisation that his force raised a notice on, and slot 2
// while the game's council byte is set: any of them marks the office entry.
constexpr int kFirstNoticedSlot = 3;
constexpr int kLastNoticedSlot = 8;
constexpr int kCouncilSlot = 2;
// A raised flag is not enough, the slot must also hold a letter: flag 5 counts when
// GetBushouNinmujouSlot gives 0 or more for slot 5. Officers who are not heads get false at once.
bool HeadHasNoticedSlot(const SDispatchView& v) {
    if (!IsBushouHead(v.officer)) return false;
    const int id = GetPlayerBushouId();
    for (int slot = kFirstNoticedSlot; slot <= kLastNoticedSlot; ++slot)
        if (IsPlayerNoticeFlagSet(slot) && GetBushouNinmujouSlot(id, slot) >= 0) return true;
    return IsCouncilNoticeOn() && GetBushouNinmujouSlot(id, kCouncilSlot) >= 0;
}

}  // namespace

// Turns the focused city's address into its index, so &cities[12] gives 12. No target, a target
// without a city and a city object outside the game's table give -1; the range test has to precede
// the subtraction, which is defined within one array.
int GetFocusedCommandCity() {
    const CTargetFunc* target = GetStrategyWinMgr().m_FocusTarget;
    const CCity* city = target != nullptr ? target->GetCity() : nullptr;
    if (city == nullptr) return -1;
    const auto& cities = GetGameData().cities;
    if (city < cities.data() || city >= cities.data() + cities.size()) return -1;
    return static_cast<int>(city - cities.data());
}

namespace {

// The diplomacy letter names the focused city's force.
bool DiplomacyHere(const SDispatchView& v) {
    const int target = LetterForceTarget(v);
    return target >= 0 && target == v.focusForce;
}
bool FocusIsRulerHome(const SDispatchView& v) { return IsDispatchCity(v.focus) && v.focus == RulerHome(v.focusForce); }

// 236 and 238 exclude each other through progress yet run the same function. 237 does not ask for
// the ruler's home, so it appears in any city of the named force, and beside 238.
bool Shown236(const SDispatchView& v) { return DiplomacyHere(v) && v.progress < 0 && FocusIsRulerHome(v); }
bool Shown237(const SDispatchView& v) { return DiplomacyHere(v) && v.progress == 0; }
bool Shown238(const SDispatchView& v) { return DiplomacyHere(v) && v.progress == 0 && FocusIsRulerHome(v); }
bool Shown239(const SDispatchView& v) { return v.focusCorps < 0 && v.state == 2; }
bool Shown240(const SDispatchView& v) { return v.focusCorps >= 0 && v.post == 14; }
bool Shown241(const SDispatchView& v) { return IsDispatchCity(v.home) && v.focus != v.home && FocusIsPresent(v); }
bool Shown244(const SDispatchView& v) {
    return FocusIsPresent(v) && v.corps >= 0 && v.state == 3 && !IsBushouRuler(v.officer);
}
bool ShownAlways(const SDispatchView&) { return true; }
bool Shown246(const SDispatchView& v) { return FocusIsPresent(v) && v.kind == 12 && LetterCityTarget(v) == v.focus; }
bool Shown251(const SDispatchView& v) {
    return IsDispatchCity(v.home) && v.home == v.focus && v.state == 3 && !IsBushouRuler(v.officer);
}

struct SShownRule {
    int id;
    bool (*shown)(const SDispatchView&);
};

constexpr std::array<SShownRule, 17> kShownRules = {{
    {235, &ShowsOfficeWindow}, {236, &Shown236},    {237, &Shown237},    {238, &Shown238},
    {239, &Shown239},          {240, &Shown240},    {241, &Shown241},    {242, &FocusIsPresent},
    {243, &ShowsSortie},       {244, &Shown244},    {245, &ShownAlways}, {246, &Shown246},
    {247, &ShownAlways},       {248, &ShownAlways}, {249, &ShownAlways}, {250, &ShownAlways},
    {251, &Shown251},
}};

// Lookup goes by id minus kPlaceEntryFirst, with 244 at index 9, so a row out of order would apply
// another entry's rule and a null one would be called. This check stops both at build time.
constexpr bool ShownRulesFollow() {
    for (std::size_t i = 0; i < kShownRules.size(); ++i)
        if (kShownRules[i].id != cmdid::kPlaceEntryFirst + static_cast<int>(i) || kShownRules[i].shown == nullptr)
            return false;
    return true;
}
static_assert(ShownRulesFollow());

}  // namespace

bool IsPlayerCommandShown(int id) {
    if (!cmdid::InRange(id, cmdid::kPlaceEntryFirst, cmdid::kPlaceEntryLast)) return false;
    const SDispatchView v = ReadDispatchView();
    if (v.officer == nullptr) return false;
    return kShownRules[static_cast<std::size_t>(id - cmdid::kPlaceEntryFirst)].shown(v);
}

// The work buttons and the patrol ask for an open letter of the right kind without comparing the
// city; 245 compares it too. Ids without a case are not marked.
bool IsPlayerCommandMarked(int id) {
    const SDispatchView v = ReadDispatchView();
    if (v.officer == nullptr) return false;
    switch (id) {
    case cmdid::kCityMarket: return LetterOpen(v) && v.kind == 0;
    case cmdid::kCityFarmland: return LetterOpen(v) && v.kind == 1;
    case cmdid::kCityScholar: return LetterOpen(v) && v.kind == 2;
    case cmdid::kCityBarracks: return LetterOpen(v) && v.kind == 11;
    case cmdid::kStreetPatrol: return LetterOpen(v) && v.kind == 12;
    case cmdid::kStreetCommandA: return LetterOpen(v) && v.kind == 20 && LetterCityTarget(v) == v.focus;
    case cmdid::kOfficeEnter: {
        char reason[64];
        // The text in reason is thrown away; an office that cannot be entered is not marked,
        // whatever the letters say.
        if (!CanExecuteSeichouAudience(GetPlayerBushouId(), v.focus, reason, sizeof(reason))) return false;
        bool marked = v.kind >= 40 && v.kind <= 42 && LetterCityTarget(v) == v.focus;
        const bool ownAchieved = v.letter != nullptr && !LetterOpen(v);
        const int post = v.post;
        bool inReach = false;
        // Reach is the whole force for post 0, the corps for post 4 and the home city for the
        // rest. Out of reach, a letter of kinds 40 to 42 aimed at this city is the one thing that
        // marks the office.
        if (post == 0) inReach = InOwnForce(v);
        else if (post == 4) inReach = InOwnCorps(v);
        else inReach = IsDispatchCity(v.home) && v.focus == v.home;
        if (!inReach) return marked;
        // These three posts have no day to wait for: a found letter or a noticed slot is enough.
        if (post == 0 || post == 4 || post == 8) {
            marked = marked || FindBushouNinmujou(GetPlayerBushouId()) >= 0 || HeadHasNoticedSlot(v);
        } else if ((post >= 1 && post <= 3) || (post >= 5 && post <= 7) || (post >= 9 && post <= 11)) {
            // The next mission day itself counts: with day 120 stored and a letter found, this
            // part is false at day count 118 and true from 120 on.
            marked = marked || (FindBushouNinmujou(GetPlayerBushouId()) >= 0 &&
                                GetPlayerNextMissionDay() <= GetGameData().GetDayCount());
            if (post >= 9) marked = marked || HeadHasNoticedSlot(v);
        } else {
            // Here the post is outside 0 to 11. Without position 12 an achieved letter does not
            // mark the office. With it, a held letter marks once achieved, and an officer without
            // one is marked by a found letter of kind 60 or more when the day has come.
            if (GetBushouPositionIndex(v.officer) != 12) return marked;
            if (v.letter != nullptr) return marked || ownAchieved;
            const int found = FindBushouNinmujou(GetPlayerBushouId());
            const CNinmujou* offered = found >= 0 ? &GetGameData().ninmujous[static_cast<std::size_t>(found)] : nullptr;
            return marked || (offered != nullptr && offered->letterKind >= 60 &&
                              GetPlayerNextMissionDay() <= GetGameData().GetDayCount());
        }
        return marked || ownAchieved;
    }
    default: return false;
    }
}

// Unlike the marks, the highlights of the four work buttons compare the letter's city with the
// focus and ignore whether the goal is reached. The gate skips the presence test, as 243 can be
// shown for a city the officer is not in.
bool IsCityButtonHighlighted(int id) {
    const SDispatchView v = ReadDispatchView();
    if (v.officer == nullptr) return false;
    if (id != cmdid::kCityGate && !FocusIsPresent(v)) return false;
    switch (id) {
    case cmdid::kCityMarket: return v.kind == 0 && LetterCityTarget(v) == v.focus;
    case cmdid::kCityFarmland: return v.kind == 1 && LetterCityTarget(v) == v.focus;
    case cmdid::kCityScholar: return v.kind == 2 && LetterCityTarget(v) == v.focus;
    case cmdid::kCityBarracks: return v.kind == 11 && LetterCityTarget(v) == v.focus;
    case cmdid::kCityOffice: return HasShownSeichouCommand();
    case cmdid::kCityGate: return HasShownJoumonCommand();
    case cmdid::kCityStreets: return HasShownShigaiCommand();
    default: return false;
    }
}

void SetCommandLayersActive(bool on) {
    const std::array<SLayerSwitch, 2> layers = {{{7, on, false}, {8, on, false}}};
    GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), false, false);
}

namespace {

bool IsDialogControlFocusable(const CCmnControl* control) {
    return control != nullptr && control->IsEnabled() && control->IsVisible();
}

}  // namespace

bool IsDialogRowFocusableA(const SDialogFocusRow& row) { return IsDialogControlFocusable(row.first); }
bool IsDialogRowFocusableB(const SDialogFocusRow& row) { return IsDialogControlFocusable(row.second); }

bool IsCityCommandButtonActivated() {
    return cmdid::InRange(GetWindowLayers().GetActivatedControlId(), cmdid::kCityButtonFirst, cmdid::kCityButtonLast);
}

// With the header at y 0 and the log window at y 700, the top is 110 and the height 700 - 142 =
// 558, so the bottom edge lies at 668.
SViewRect GetCommandArea() {
    const SAnchor header = GetHeaderWinAnchor();
    SViewRect area;
    area.x = GetBottomLeftWinAnchor(kDispatchAnchorHeight).x + kDispatchAreaLeft;
    area.y = header.y + kDispatchAreaTop;
    area.width = GetMainInfoWinAnchor().x - area.x;
    area.height = GetJishouLogWinAnchor().y - header.y - kDispatchAreaBottom;
    return area;
}

namespace {

// The right edge is handled last and wins: a rectangle wider than the area ends flush right and
// sticks out on the left.
SViewRect ClampDispatchX(SViewRect rect, const SViewRect& area) {
    if (rect.x < area.x) rect.x = area.x;
    if (rect.x + rect.width > area.x + area.width) rect.x = area.x + area.width - rect.width;
    return rect;
}

}  // namespace

SViewRect ClampRectToCommandArea(const SViewRect& rect) {
    const SViewRect area = GetCommandArea();
    SViewRect out = ClampDispatchX(rect, area);
    if (out.y < area.y) out.y = area.y;
    if (out.y + out.height > area.y + area.height) out.y = area.y + area.height - out.height;
    return out;
}

// Moves an overflowing rectangle up by its full height, so it ends where it used to begin: with
// the area's bottom at 668, y 600 and height 100 become y 500, against 568 in
// ClampRectToCommandArea.
SViewRect PlaceRectInCommandArea(const SViewRect& rect) {
    const SViewRect area = GetCommandArea();
    SViewRect out = ClampDispatchX(rect, area);
    if (out.y < area.y) out.y = area.y;
    if (out.y + out.height > area.y + area.height) out.y -= out.height;
    return out;
}

namespace {

using DispatchResult = EPlayerDispatchResult;
using namespace player_runs;

constexpr DispatchResult kStays = DispatchResult::kStays;
constexpr DispatchResult kCloses = DispatchResult::kCloses;
constexpr DispatchResult kWhenRan = DispatchResult::kClosesWhenRan;

// The one table of the player officer's commands, in id order. The mission slots run nothing of
// their own: they go to the screen's letter window.
constexpr std::array<SPlayerDispatchRow, 35> kPlayerDispatchRows = {{
    {224, false, kWhenRan, &RunTownCommandA}, {225, false, kWhenRan, &RunTownCommandB},
    {226, false, kStays, &RunMove},           {227, false, kWhenRan, &RunMarch},
    {228, true, kWhenRan, &RunMarket},        {229, true, kWhenRan, &RunFarmland},
    {230, true, kWhenRan, &RunScholar},       {231, true, kWhenRan, &RunBarracks},
    {235, false, kCloses, &RunOffice},        {236, true, kCloses, &RunNegotiation},
    {237, true, kWhenRan, &RunStay},          {238, true, kCloses, &RunNegotiation},
    {239, false, kWhenRan, &RunRaiseBanner},  {240, true, kWhenRan, &RunAudience},
    {241, false, kStays, &RunReturnHome},     {242, false, kStays, &RunMove},
    {243, false, kWhenRan, &RunSortie},       {244, true, kWhenRan, &RunLeaveService},
    {245, true, kWhenRan, &RunSearch},        {246, true, kWhenRan, &RunPatrol},
    {247, false, kWhenRan, &RunVisit},        {248, true, kWhenRan, &RunItemPurchase},
    {249, true, kWhenRan, &RunItemSale},      {250, true, kWhenRan, &RunBanquet},
    {251, true, kWhenRan, &RunIndependence},  {279, false, kStays, nullptr},
    {280, false, kStays, nullptr},            {281, false, kStays, nullptr},
    {282, false, kStays, nullptr},            {283, false, kStays, nullptr},
    {284, false, kStays, nullptr},            {285, false, kStays, nullptr},
    {286, false, kStays, nullptr},            {287, false, kStays, nullptr},
    {288, false, kStays, nullptr},
}};

// Strictly rising ids also rule out duplicates; FindPlayerDispatchRow takes the first match, so a
// second row of the same id would not be reached.
constexpr bool DispatchRowsSorted() {
    for (std::size_t i = 1; i < kPlayerDispatchRows.size(); ++i)
        if (kPlayerDispatchRows[i - 1].id >= kPlayerDispatchRows[i].id) return false;
    return true;
}
static_assert(DispatchRowsSorted());

// Layers 7 and 8 off for the command and on again on every way out.
class CDispatchLayers {
public:
    explicit CDispatchLayers(bool off) : off_(off) {
        if (off_) SetCommandLayersActive(false);
    }
    CDispatchLayers(const CDispatchLayers&) = delete;
    CDispatchLayers& operator=(const CDispatchLayers&) = delete;
    // Switches the layers on without looking at how they were before, so a command started while
    // they were already off leaves them on.
    ~CDispatchLayers() {
        if (off_) SetCommandLayersActive(true);
    }

private:
    bool off_;
};

}  // namespace

const SPlayerDispatchRow* GetPlayerDispatchRows(int* count) {
    if (count != nullptr) *count = static_cast<int>(kPlayerDispatchRows.size());
    return kPlayerDispatchRows.data();
}

const SPlayerDispatchRow* FindPlayerDispatchRow(int id) {
    for (const SPlayerDispatchRow& row : kPlayerDispatchRows)
        if (row.id == id) return &row;
    return nullptr;
}

PlayerSortieRunner SetPlayerSortieRunner(PlayerSortieRunner runner) { return player_runs::SetSortieRunner(runner); }

// Returns true when the menu is to stay. For 228 a run that answers false gives true and a
// completed one gives false, while 236 gives false either way. An id without a row, such as 232,
// changes nothing and gives true. With no officer the row's result still applies, so 235 closes
// the menu.
bool RunPlayerCommand(int id) {
    const SPlayerDispatchRow* row = FindPlayerDispatchRow(id);
    if (row == nullptr) return true;
    bool ran = false;
    // Without the player's officer nothing runs.
    if (HasPlayerBushou()) {
        {
            // The inner scope ends before the flag below is set, so the layers are on again by
            // then.
            const CDispatchLayers layers(row->layersOff);
            ran = row->run != nullptr ? row->run() : player_runs::RunMissionSlot(id);
        }
        // Set even when the run answered false; choosing a mission slot does not count as a
        // command.
        if (!cmdid::InRange(id, cmdid::kMissionSlotFirst, cmdid::kMissionSlotLast)) g_CommandExecuted = 1;
    }
    switch (row->result) {
    case DispatchResult::kStays: return true;
    case DispatchResult::kCloses: return false;
    case DispatchResult::kClosesWhenRan: return !ran;
    }
    return true;
}
