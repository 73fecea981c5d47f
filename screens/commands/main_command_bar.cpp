/*
 * Lays out and runs the command bar over the focused city: buttons pinned to points of the city
 * model, speech plates at the buttons' corners and a progress gauge on one button. Each update of
 * a visible bar projects the buttons first, places plates and gauge from them, then pushes the
 * collected absolute rectangles apart and writes them back as offsets from the bar. The enabled
 * states and the reasons for the hover hint are rebuilt right after. Separately, an arrival can
 * start the council check, which may leave a command code that TakePendingCommand hands out once.
 */
#include "screens/commands/main_command_bar.h"

#include <algorithm>
#include <cstring>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/bushou_kao.h"
#include "command/city_works.h"
#include "command/command_frame.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "march/target_func.h"
#include "render/picking.h"
#include "render/view_set.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_lookups.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/place_menus.h"
#include "screens/commands/player_dispatch.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "turn/officer_action.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kBarCityLimit = 60;
constexpr int kBarLetterLimit = 3160;
constexpr int kBarActionLimit = 999;
constexpr int kBarLastLayer = 18;
constexpr int kBarMainSpacing = 38;
// Added to a node's world height before projection, so the button floats above the node itself.
constexpr float kBarNodeRaise = 100.0f;
constexpr int kBarCouncilKindFirst = 40;
constexpr int kBarCouncilKindLast = 42;
constexpr int kBarCouncilOfficeCode = 13;
constexpr int kBarCouncilAction = 13;
constexpr int kBarCouncilEvent = 13;
constexpr int kBarMessenger = 971;
constexpr int kBarReminder = 970;
constexpr int kBarMsgToday = 10318;
constexpr int kBarMsgAttend = 10319;
constexpr int kBarMsgSoon = 10316;
constexpr int kBarMsgMissing = 13106;
// The council letter's fourth target word is set once the player has been told of it; the word
// after its day holds the notice lead and the first goal word the day of the last reminder.
constexpr int kBarToldWord = 3;
// The control id that owns slot 0 of the reason texts; id 225 therefore uses slot 3.
constexpr int kBarFirstReasonId = 222;
// A player-officer command object built for the player's own officer.
constexpr int kBarPlayerActor = 1300;

// A NaN fails both comparisons, so it counts as out of range too. The callers test this before
// casting to int, since casting a float that does not fit is undefined.
[[nodiscard]] bool BarFloatInRange(float v) { return v > -1.0e6f && v < 1.0e6f; }

// The bar's hint line: a non-empty text shown at the cursor this frame.
void BarHint(const char* text) { SetFrameHintText(text); }

[[nodiscard]] CBushou* BarPlayer() { return GetPlayerBushou(); }

[[nodiscard]] CNinmujou* BarLetterOf(const CBushou& officer) {
    const int letter = officer.ninmujouId;
    if (letter < 0 || letter >= kBarLetterLimit) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(letter)];
}

// Clears the shared message arguments before filling them, so whatever a caller set earlier is
// gone afterwards. A negative city leaves the city argument unset.
void BarTell(int speaker, int messageId, int city, int number) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    args.SetBushouArgs(speaker, GetPlayerBushouId(), -1, -1, -1);
    if (city >= 0) args.SetCityArg(city, 0);
    args.SetNumberArg(number, 0);
    SayCommandMessage(speaker, messageId);
    CloseCommandMessages();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

int GaugeButtonOfActionKind(int kind) {
    // The result indexes the city buttons in LayoutGauge, so each value here must stay below
    // kMainBarCityButtons. Kinds without a case of their own share button 4.
    switch (kind) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 4: return 3;
        case 30: return 5;
        case 3:
        case 10:
        case 21:
        case 22:
        case 29: return 6;
        default: return 4;
    }
}

int PendingCommandId(int code) {
    if (code < 0 || code >= static_cast<int>(kMainBarPendingIds.size())) return -1;
    return kMainBarPendingIds[static_cast<std::size_t>(code)];
}

// Gives -1 without a focus, for a focus that is not a place and for place indexes from 60 up, so
// callers need to test only for a negative city.
int MainBarFocusedCity() {
    const CTargetFunc* focus = GetStrategyWinMgr().m_FocusTarget;
    if (focus == nullptr || !focus->IsPlace()) return -1;
    const int index = focus->GetIndex();
    return index < kBarCityLimit ? index : -1;
}

// ---------------------------------------------------------------------------------------------
// Overlaps

bool RectsOverlap(const SMainBarRect& a, const SMainBarRect& b) {
    // The comparisons include the edges, so rectangles that merely touch count as overlapping: one
    // ending at y 140 and one starting at 140 still collide. Pushing two apart must therefore
    // leave a gap.
    const bool across = a.x <= b.x + b.width && b.x <= a.x + a.width;
    const bool down = a.y <= b.y + b.height && b.y <= a.y + a.height;
    return across && down;
}

namespace {

// Brings a moved rectangle back into the command area by the rule of its kind; a plate past the
// bottom jumps up by its height, a button stops at the edge.
void BarPutBack(SMainBarRect* r) {
    const SViewRect in{r->x, r->y, r->width, r->height};
    const SViewRect out = r->plate ? PlaceRectInCommandArea(in) : ClampRectToCommandArea(in);
    r->x = out.x;
    r->y = out.y;
}

// A plate at a city button's corner: moved back by its own size where it would pass the command
// area's right or bottom edge, else kept at or right of and below the area's corner.
SViewRect BarPlacePlate(int px, int py) {
    const SViewRect a = GetCommandArea();
    SViewRect r{px, py, kMainBarPlateWidth, kMainBarPlateHeight};
    if (r.x + r.width > a.x + a.width) r.x -= r.width;
    else r.x = std::max(r.x, a.x);
    if (r.y + r.height > a.y + a.height) r.y -= r.height;
    else r.y = std::max(r.y, a.y);
    return r;
}

}  // namespace

// Separates overlapping pairs vertically, one pair at a time, and returns how many moves it took.
// The rects are changed in place. The move limit guarantees an end where the area is too crowded
// for a solution, in which case some overlaps may remain.
int ResolveRectOverlaps(SMainBarRect* rects, int count) {
    int moves = 0;
    bool again = true;
    while (again && moves < kMainBarOverlapMoveLimit) {
        again = false;
        for (int a = 0; a < count && !again; ++a) {
            for (int i = 0; i < a && !again; ++i) {
                SMainBarRect& ra = rects[a];
                SMainBarRect& ri = rects[i];
                if (!RectsOverlap(ra, ri)) continue;
                const int ya = ra.y;
                const int ha = ra.height;
                const int yi = ri.y;
                const int hi = ri.height;
                if (ya + ha >= yi) {
                    // The later entry of the list goes up and the earlier one down, each by half
                    // the span plus one. With ra at 100 and ri at 120, both 40 high, m is 40 / 2 +
                    // 1 = 21: ra ends at 119 and ri starts at 141.
                    const int m = (ha + ya - std::min(ya, yi)) / 2 + 1;
                    ra.y -= m;
                    ri.y += m;
                } else if (yi + hi >= ya) {
                    const int m = (hi + yi - std::min(yi, ya)) / 2 + 1;
                    ri.y -= m;
                    ra.y += m;
                } else {
                    continue;
                }
                // The push can carry either one out of the command area. Putting it back may make
                // the pair overlap again, which a later pass then picks up.
                BarPutBack(&ra);
                BarPutBack(&ri);
                ++moves;
                // Setting this leaves both inner loops and restarts from the first pair, because
                // the two moved rectangles may now cover others that were already checked.
                again = moves < kMainBarOverlapMoveLimit;
                if (!again) return moves;
            }
        }
    }
    return moves;
}

// ---------------------------------------------------------------------------------------------
// The bar

CBtnMainCmdBase::CBtnMainCmdBase() { layer = kMainBarLayer; }

// The pointer leads into the bar's own buffer, whose text is rewritten by each RefreshEnabled. An
// id without a slot gives an empty text, not null.
const char* CBtnMainCmdBase::Reason(int id) const {
    const int i = id - kBarFirstReasonId;
    if (i < 0 || i >= static_cast<int>(reasons.size())) return "";
    return reasons[static_cast<std::size_t>(i)].data();
}

void CBtnMainCmdBase::Open() {
    const SAnchor header = GetHeaderWinAnchor();
    const SAnchor at = GetMainCmdWinAnchor(header.y, 110);
    // The bar itself has no size; it serves as the origin that its child controls are offset from.
    SetIdAndRect(-1, SViewRect{at.x, at.y, 0, 0});
    CCmnWindow::Open();
    SetActive(false);
    if (CPadState* pad = GetPadState()) pad->Update();
    if (CMouseState* mouse = GetMouseState()) mouse->Update();
    CWindowLayerSet& layers = GetWindowLayers();
    // Removing the control first keeps it from being registered twice if the bar is opened again.
    // Parent and layer are set before it is added, so the layer set receives it complete.
    const auto attach = [&](CCmnControl& c) {
        layers.RemoveView(&c);
        c.parent = this;
        if (layer <= kBarLastLayer) c.layer = layer;
        layers.AddView(&c);
    };
    for (int i = 0; i < kMainBarPlates; ++i) {
        CMainNinmujouSerifuPlate& p = plates[static_cast<std::size_t>(i)];
        p.text.fill('\0');
        p.SetId(cmdid::kSpeechPlateFirst + i);
        p.x = p.y = 0;
        p.width = kMainBarPlateWidth;
        p.height = kMainBarPlateHeight;
        p.officer = -1;
        attach(p);
        p.SetVisible(false);
    }
    for (int i = 0; i < kMainBarButtons; ++i) {
        CMainCmdButton& b = mainButtons[static_cast<std::size_t>(i)];
        b.Setup(cmdid::kMainButtonFirst + i, kMainBarButtonKinds[static_cast<std::size_t>(i)], 0, 0, 1.0f);
        attach(b);
    }
    for (int i = 0; i < kMainBarCityButtons; ++i) {
        CCityCmdButton& b = cityButtons[static_cast<std::size_t>(i)];
        b.SetId(cmdid::kCityButtonFirst + i);
        b.family = i;
        b.width = b.height = kMainBarCitySize;
        attach(b);
    }
    gauge.SetId(-1);
    gauge.x = gauge.y = 0;
    gauge.width = kMainBarGaugeWidth;
    gauge.height = kMainBarGaugeHeight;
    attach(gauge);
    gauge.SetVisible(false);
    // Must come last: showing the bar runs Layout and RefreshEnabled, which rely on the ids, sizes
    // and parents set above.
    SetVisible(true);
}

// Takes the child controls out of the layer set and drops their parent link before the window
// itself closes. Every control attached by Open has to be detached here.
void CBtnMainCmdBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    const auto detach = [&](CCmnControl& c) {
        layers.RemoveView(&c);
        c.parent = nullptr;
    };
    detach(gauge);
    for (CMainCmdButton& b : mainButtons) detach(b);
    for (CCityCmdButton& b : cityButtons) detach(b);
    for (CMainNinmujouSerifuPlate& p : plates) detach(p);
    CCmnWindow::Close();
}

void CBtnMainCmdBase::SetVisible(bool on) {
    // Positions and enabled states are brought up to date before the bar is shown, since Update
    // does nothing while it is hidden.
    if (on) {
        Layout(false);
        RefreshEnabled();
    }
    CCmnWindow::SetVisible(on);
}

void CBtnMainCmdBase::Update() {
    if (!IsVisible()) return;
    Layout(true);
    RefreshEnabled();
    const std::uint8_t focus = g_CityFocusOn != 0 ? 1 : 0;
    // The global is reduced to 0 or 1 first, so a change from one non-zero value to another does
    // not count. The flag is only raised here; clearing it is left to its reader.
    if (focus != cityFocusSeen) focusChanged = 1;
    cityFocusSeen = focus;
}

void CBtnMainCmdBase::Layout(bool /*fromUpdate*/) {
    const SViewPoint origin = GetAbsolutePosition(*this);
    // The main buttons reach the bar only as pending codes: none passes the visibility rule.
    int shown = 0;
    for (CMainCmdButton& b : mainButtons) {
        b.SetPosition(kBarMainSpacing * shown, 0);
        b.SetVisible(false);
    }
    (void)origin;

    const int city = MainBarFocusedCity();
    std::array<SMainBarRect, kMainBarRectCapacity> rects{};
    int count = 0;
    // The buttons go first because the plates and the gauge read their fresh positions. The order
    // also sets who yields in an overlap: a plate is listed after the buttons, so it is pushed up
    // and the button down.
    LayoutCityButtons(city, rects.data(), &count);
    LayoutPlates(city, rects.data(), &count);
    LayoutGauge(city, rects.data(), &count);
    lastOverlapMoves = ResolveRectOverlaps(rects.data(), count);
    const SViewPoint at = GetAbsolutePosition(*this);
    for (int n = 0; n < count; ++n) {
        const SMainBarRect& r = rects[static_cast<std::size_t>(n)];
        if (r.index < 0) continue;  // the gauge keeps its place
        CCmnControl& c = r.plate ? static_cast<CCmnControl&>(plates[static_cast<std::size_t>(r.index)])
                                 : static_cast<CCmnControl&>(cityButtons[static_cast<std::size_t>(r.index)]);
        // The rectangles are in absolute screen coordinates, while a control stores its offset
        // from the bar.
        c.x = r.x - at.x;
        c.y = r.y - at.y;
        c.width = r.width;
        c.height = r.height;
    }
}

void CBtnMainCmdBase::LayoutCityButtons(int city, SMainBarRect* rects, int* count) {
    const SViewPoint at = GetAbsolutePosition(*this);
    // Without a focused city or its object every button stays hidden and adds nothing to the list.
    const CCityObject* object = city >= 0 ? CityObjectOfPlace(GetPlaceFunc(static_cast<std::uint32_t>(city))) : nullptr;
    const SScreenRect screen{-1.0e6f, 1.0e6f, -1.0e6f, 1.0e6f};
    for (int i = 0; i < kMainBarCityButtons; ++i) {
        CCityCmdButton& b = cityButtons[static_cast<std::size_t>(i)];
        b.SetVisible(false);
        if (object == nullptr) continue;
        const vhgl::S_MATRIX& m = object->GetMatrix(kMainBarCityNodes[static_cast<std::size_t>(i)]);
        // Row 3 of the matrix holds the node's world position.
        const vhgl::S_VECTOR4 world{m.m[3][0], m.m[3][1] + kBarNodeRaise, m.m[3][2], 1.0f};
        // The zero start and the range checks below give a coordinate of 0 where the projection
        // yields nothing usable; the clamp then still puts the button inside the command area.
        vhgl::S_VECTOR4 q{0.0f, 0.0f, 0.0f, 1.0f};
        (void)ProjectToScreen(GetMainView().worldToPixel, world, screen, q);
        const int px = BarFloatInRange(q.x) ? static_cast<int>(q.x) : 0;
        const int py = BarFloatInRange(q.y) ? static_cast<int>(q.y) : 0;
        const SViewRect placed = ClampRectToCommandArea(
            SViewRect{px - kMainBarCitySize / 2, py - kMainBarCitySize / 2, kMainBarCitySize, kMainBarCitySize});
        b.x = placed.x - at.x;
        b.y = placed.y - at.y;
        b.width = b.height = kMainBarCitySize;
        const int id = cmdid::kCityButtonFirst + i;
        b.SetVisible(IsMainCmdShown(id));
        b.badge = HasMainCmdMark(id) ? 0 : -1;
        // Hidden buttons stay out of the list, so they push nothing aside. The index i leads
        // Layout back to the control.
        if (b.visible != 0) rects[(*count)++] = SMainBarRect{placed.x, placed.y, kMainBarCitySize, kMainBarCitySize, i, false};
    }
}

void CBtnMainCmdBase::LayoutPlates(int city, SMainBarRect* rects, int* count) {
    const SViewPoint at = GetAbsolutePosition(*this);
    const CBushou* player = BarPlayer();
    // Plates need the player to be in the focused city itself with location kind 0; looking at
    // another city hides them all.
    const bool here = city >= 0 && player != nullptr && player->GetPresentCityId() == city && player->GetLocationKind() == 0;
    for (int i = 0; i < kMainBarPlates; ++i) {
        CMainNinmujouSerifuPlate& p = plates[static_cast<std::size_t>(i)];
        const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(i)];
        p.SetVisible(false);
        if (!here || r.active == 0) continue;
        // Record i belongs to city button i. This is the button's place before overlaps are
        // resolved, so the plate does not follow a later push of its button.
        const SViewRect corner = cityButtons[static_cast<std::size_t>(i)].GetAbsoluteRect();
        const SViewRect placed = BarPlacePlate(corner.x, corner.y);
        p.x = placed.x - at.x;
        p.y = placed.y - at.y;
        p.width = kMainBarPlateWidth;
        p.height = kMainBarPlateHeight;
        p.SetVisible(true);
        const CBushou* speaker = FindBushou(r.officer);
        p.faceId = speaker != nullptr ? GetBushouKaoId(speaker, 1) : -1;
        p.officer = r.officer;
        p.text = r.text;
        p.runnable = r.runnable;
        // A plate that cannot be run lets the mouse through to what lies beneath it.
        p.SetIgnoresMouse(r.runnable == 0);
        rects[(*count)++] = SMainBarRect{placed.x, placed.y, kMainBarPlateWidth, kMainBarPlateHeight, i, true};
    }
}

void CBtnMainCmdBase::LayoutGauge(int city, SMainBarRect* rects, int* count) {
    gauge.SetVisible(false);
    const CBushou* player = BarPlayer();
    if (player == nullptr || city < 0) return;
    BushouBehaviorProgress progress;
    // The progress record is filled by the call, so the call has to succeed before the id range 0
    // to 999 is tested.
    if (!GetBushouBehaviorProgress(player, &progress) || progress.behaviorId < 0 || progress.behaviorId > kBarActionLimit) return;
    const int state = player->GetLocationKind();
    // Location kind 2 is accepted here in addition to 0, unlike for the plates.
    if (player->GetPresentCityId() != city || (state != 0 && state != 2)) return;
    const int button = GaugeButtonOfActionKind(GetBushouBehaviorKind(player));
    const CCityCmdButton& b = cityButtons[static_cast<std::size_t>(button)];
    gauge.x = b.x;
    gauge.y = b.y;
    gauge.width = kMainBarGaugeWidth;
    gauge.height = kMainBarGaugeHeight;
    gauge.SetVisible(true);
    const SViewRect abs = gauge.GetAbsoluteRect();
    // Index -1 lets the gauge take part in the overlap test, pushing buttons and plates away,
    // while Layout skips it when writing positions back. Any move of this entry affects just the
    // copy in the list.
    rects[(*count)++] = SMainBarRect{abs.x, abs.y, kMainBarGaugeWidth, kMainBarGaugeHeight, -1, false};
}

// The checks on player, idleness and focused city come before the rule for the id, so a busy
// officer sees no city buttons whatever that rule says.
bool CBtnMainCmdBase::IsMainCmdShown(int id) const {
    const int player = GetPlayerBushouId();
    if (player < 0 || !IsBushouIdle(player) || MainBarFocusedCity() < 0) return false;
    return IsCityButtonHighlighted(id);
}

bool CBtnMainCmdBase::HasMainCmdMark(int id) const {
    switch (id) {
        case cmdid::kCityOffice: return HasMarkedSeichouCommand();
        case cmdid::kCityGate: return HasMarkedJoumonCommand();
        case cmdid::kCityStreets: return HasMarkedShigaiCommand();
        default: break;
    }
    const CBushou* player = BarPlayer();
    if (player == nullptr || id < cmdid::kCityMarket || id > cmdid::kCityBarracks) return false;
    const int letter = player->ninmujouId;
    // The remaining buttons share one answer: each is marked while the player holds a letter whose
    // goal is not yet achieved.
    return letter >= 0 && letter < kBarLetterLimit && !IsNinmujouAchievedById(letter);
}

void CBtnMainCmdBase::RefreshEnabled() {
    for (CMainCmdButton& b : mainButtons) b.SetEnabled(false);
    // The texts are emptied first so that a reason from an earlier refresh does not linger on a
    // button that has become usable.
    for (auto& reason : reasons) reason.fill('\0');
    // One call fills both results: CanExecute decides the enabled state and gets the button's
    // reason slot to write into. The id must not be below 222, or the slot index would wrap round.
    const auto test = [this](int id, const CCmdCityWorkExec& work) {
        char* reason = reasons[static_cast<std::size_t>(id - kBarFirstReasonId)].data();
        CityButton(id).SetEnabled(work.CanExecute(reason));
    };
    CCmdShijouExec market;
    market.Init(kBarPlayerActor, -1, -1, -1);
    test(cmdid::kCityMarket, market);
    CCmdNouchiExec farmland;
    farmland.Init(kBarPlayerActor, -1, -1, -1);
    test(cmdid::kCityFarmland, farmland);
    CCmdGakushaExec scholar;
    scholar.Init(kBarPlayerActor, -1, -1, -1);
    test(cmdid::kCityScholar, scholar);
    CCmdHeishaExec barracks;
    barracks.InitDefault();
    test(cmdid::kCityBarracks, barracks);
    // These three open menus and carry no test of their own, so their reason slots stay empty.
    for (int id = cmdid::kCityOffice; id <= cmdid::kCityStreets; ++id) CityButton(id).SetEnabled(true);
}

// Runs on the control under the cursor and ignores ids outside the bar's range. A usable button
// normally has an empty reason, which shows no hint.
void CBtnMainCmdBase::ShowHoverText() {
    const int id = GetWindowLayers().GetHoveredControlId();
    if (id < cmdid::kTownCommandA || id > cmdid::kCityStreets) return;
    BarHint(Reason(id));
}

int CBtnMainCmdBase::TakePendingCommand() {
    if (pendingCommand < 0 || pendingCommand >= static_cast<int>(kMainBarPendingIds.size())) return -1;
    const int id = PendingCommandId(pendingCommand);
    // Cleared as it is read, so one request runs one command; the next call gives -1 until a new
    // code is set.
    pendingCommand = -1;
    return id;
}

int CBtnMainCmdBase::CountVisibleCityButtons() const {
    int n = 0;
    for (const CCityCmdButton& b : cityButtons)
        if (b.visible != 0) ++n;
    return n;
}

void CBtnMainCmdBase::FocusNextCityButton(bool withGuide) {
    // The last step comes back to the current button, so a lone visible button keeps the focus. If
    // none is visible, the current index stays as it was.
    for (int step = 1; step <= kMainBarCityButtons; ++step) {
        const int i = (currentCityButton + step) % kMainBarCityButtons;
        if (cityButtons[static_cast<std::size_t>(i)].visible == 0) continue;
        currentCityButton = i;
        break;
    }
    // The guide runs from the control now under the cursor to the chosen button.
    if (withGuide) {
        const CCmnView* from = GetWindowLayers().hovered;
        GetStrategyWinMgr().m_CursorGuide.SetTargets(from, &cityButtons[static_cast<std::size_t>(currentCityButton)]);
    }
}

void CBtnMainCmdBase::CheckCouncilSummons() {
    CBushou* player = BarPlayer();
    const int city = MainBarFocusedCity();
    std::uint8_t& due = GetStrategyWinMgr().m_ArrivalFlags[1];
    if (player == nullptr || city < 0 || due == 0) return;
    // The arrival is used up once there is a player and a focused city, even if the checks below
    // then find nothing to do. Without either, the flag stays set for a later call.
    due = 0;
    if (player->GetLocationKind() != 0 || player->GetPresentCityId() != city) return;
    // The event check runs only if the action request was refused. When either one takes place the
    // council is skipped for this arrival, and the buttons are refreshed because the officer's
    // situation may have changed.
    if (RequestOfficerAction(kBarCouncilAction, -1, -1, 0, 0) || CheckEvents(kBarCouncilEvent, false)) {
        RefreshEnabled();
        return;
    }
    CNinmujou* letter = BarLetterOf(*player);
    if (letter == nullptr || letter->letterKind < kBarCouncilKindFirst || letter->letterKind > kBarCouncilKindLast) return;
    if (letter->GetTargetWord(0) != city) return;
    const int today = GetGameData().GetDayCount();
    const int day = letter->GetLetterValue();
    // The day itself is tested before the told word, so a player who was already told in advance
    // is still asked to attend.
    if (today == day) {
        letter->SetTargetWord(kBarToldWord, 1);
        BarTell(kBarMessenger, kBarMsgToday, -1, 0);
        // Has to follow BarTell, which clears the arguments; set earlier, the number would be
        // missing from the question.
        GetMessageManager().SetNumberArg(player->behaviorId, 0);
        if (RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kBarMsgAttend)), true)) {
            // The current behavior is ended before the office command is queued.
            // TakePendingCommand later turns the queued code into a control id; answering no
            // leaves both untouched.
            if (player->behaviorId >= 0) LeaveBushouBehavior(player, true, 0);
            pendingCommand = kBarCouncilOfficeCode;
        }
        return;
    }
    if (today > day || letter->GetTargetWord(kBarToldWord) != 0) return;
    const int lead = letter->letterWordA;
    const int reminder = letter->goalWord[0];
    // Looks for the first summoned officer who is not in the city. The list ends at the first slot
    // without an officer, so the slots must be filled from the front.
    for (int i = 0; i < CNinmujou::kSlotCount; ++i) {
        const CBushou* m = FindBushou(letter->GetBushouId(i));
        if (m == nullptr) break;
        if (m == player || m->GetPresentCityId() == city) continue;
        // The reminder counts days from the start of the notice, day - lead. With day 50, lead 10
        // and reminder 0, day 41 passes as 40 < 41 and stores 41 + 10 - 50 = 1. A second arrival
        // that day fails as 41 < 41, and day 42 passes again.
        if (day - lead + reminder < today) {
            BarTell(kBarReminder, kBarMsgMissing, -1, 0);
            // The clamp keeps the stored count within the upper limit of a signed 16-bit word.
            letter->SetGoalWord(0, std::clamp(today + lead - day, -1, 32767));
        }
        // Leaves without setting the told word, so the next arrival checks the attendance again.
        return;
    }
    // Reached when nobody is missing: the player hears how many days are left, and the told word
    // then silences this notice until the council's day.
    BarTell(kBarMessenger, kBarMsgSoon, player->GetPresentCityId(), day - today);
    letter->SetTargetWord(kBarToldWord, 1);
}

