/*
 * Runs a modal list of story events and paints the officers of the one last pointed at.
 * RunEventEncyclopaedia counts the events once, opens the list, hands it the entries and keeps it
 * running until it is done. The lines hold copies of the entries, so a scroll or a selection takes
 * effect on screen through FillLines. Update stores the event under the pointer and Draw turns it
 * into portraits and names. The close button and the cancel input both end the loop through the
 * activated control of the window layers.
 */
#include "library/event_encyclopaedia.h"

#include <cstring>

#include "app/run_frame.h"
#include "library/library_controls.h"
#include "rules/achievement.h"
#include "rules/bushou_getters.h"
#include "rules/labels.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kEventMeikanAnchorWidth = 1000;
constexpr int kEventMeikanAnchorHeight = 542;
constexpr int kEventMeikanFirstName = 19193;
constexpr int kEventMeikanUnseenText = 1418;
constexpr int kEventMeikanCaptionText = 1795;
constexpr int kEventMeikanFirstLineId = 39;
constexpr int kEventMeikanBarId = 21;
constexpr int kEventMeikanDrawListRoom = 2047;
constexpr int kEventMeikanPortraitSlot = 14;
constexpr int kEventMeikanNameColumn = 5;
constexpr int kEventMeikanLineColours[6] = {9, 15, 15, 16, 15, 17};

// The officers of each event; rows 61 and 62 hold none.
constexpr int kEventMeikanTable[kEventMeikanEvents][kEventMeikanOfficers] = {
    {610, 94, 418, -1},  {24, 671, -1, -1},    {480, 635, 671, -1}, {333, 18, -1, -1},   {333, 18, -1, -1},
    {610, 94, 418, -1},  {610, 94, 418, -1},   {610, 94, 418, 283}, {283, -1, -1, -1},   {283, -1, -1, -1},
    {241, 158, -1, -1},  {356, 241, 158, 333}, {94, 636, -1, -1},   {283, -1, -1, -1},   {333, -1, -1, -1},
    {333, 18, -1, -1},   {635, -1, -1, -1},    {355, -1, -1, -1},   {359, -1, -1, -1},   {359, -1, -1, -1},
    {94, 118, 527, -1},  {333, 448, -1, -1},   {333, -1, -1, -1},   {380, -1, -1, -1},   {498, -1, -1, -1},
    {610, -1, -1, -1},   {584, -1, -1, -1},    {610, -1, -1, -1},   {388, -1, -1, -1},   {388, -1, -1, -1},
    {88, -1, -1, -1},    {88, -1, -1, -1},     {480, -1, -1, -1},   {18, -1, -1, -1},    {18, -1, -1, -1},
    {333, -1, -1, -1},   {610, -1, -1, -1},    {635, -1, -1, -1},   {333, -1, -1, -1},   {610, -1, -1, -1},
    {333, 458, -1, -1},  {16, -1, -1, -1},     {83, -1, -1, -1},    {635, -1, -1, -1},   {333, -1, -1, -1},
    {94, -1, -1, -1},    {94, -1, -1, -1},     {610, -1, -1, -1},   {286, -1, -1, -1},   {636, -1, -1, -1},
    {500, -1, -1, -1},   {333, -1, -1, -1},    {537, -1, -1, -1},   {498, -1, -1, -1},   {76, -1, -1, -1},
    {610, -1, -1, -1},   {610, -1, -1, -1},    {610, -1, -1, -1},   {548, -1, -1, -1},   {129, -1, -1, -1},
    {356, -1, -1, -1},
};

SPrimPoint EventMeikanPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// True without a draw context too, so callers queue in that case; with one, queueing stops once it
// holds 2047 ranges. Text labels are drawn without this test.
bool EventMeikanRoomToDraw() {
    return g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kEventMeikanDrawListRoom;
}

// The name of event n is game text 19193 + n, so event 3 reads text 19196. An unseen event gives
// the shared placeholder instead, and a negative one an empty string.
const char* EventMeikanLineText(int event) {
    if (event < 0) return "";
    return IsStoryEventSeen(event) ? GetGameText(kEventMeikanFirstName + event) : GetSystemText(kEventMeikanUnseenText);
}

}  // namespace

// Checks the range itself and answers four times -1 outside it, so callers may pass an event
// number that has no row.
std::array<int, kEventMeikanOfficers> GetEventMeikanOfficers(int event) {
    std::array<int, kEventMeikanOfficers> out{-1, -1, -1, -1};
    if (event < 0 || event >= kEventMeikanEvents) return out;
    for (int j = 0; j < kEventMeikanOfficers; ++j) out[static_cast<std::size_t>(j)] = kEventMeikanTable[event][j];
    return out;
}

// Counts up to the first -1, which is why the ids in a table row must come first: {610, 94, 418,
// -1} gives 3, and an id placed after a gap would not be counted.
int CountEventMeikanOfficers(int event) {
    int count = 0;
    for (int id : GetEventMeikanOfficers(event)) {
        if (id < 0) break;
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// A line

void CEventMeikanListLine::Show(const SEventMeikanEntry* entry) {
    // Copies the entry's values; a later change to the entry reaches the line only through another
    // Show. A null entry gives event -1, an empty label and a hidden line.
    event = entry != nullptr ? entry->event : -1;
    selected = entry != nullptr ? entry->selected : 0;
    enabled = entry != nullptr ? entry->enabled : 1;
    SetLatched(selected != 0);
    SetEnabled(enabled != 0);
    label.SetText(EventMeikanLineText(event));
    SetVisible(event >= 0);
}

void CEventMeikanListLine::Update() {
    // Steps by 2 and wraps from 58 to 0, a cycle of 30 updates; a negative value stands still.
    if (blink >= 0) blink = (blink + 2) % 60;
}

void CEventMeikanListLine::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int state = GetVisualState();
    SetListLineBack(&back, EventMeikanPoint(at.x, at.y), EventMeikanPoint(width, height), state);
    if (EventMeikanRoomToDraw()) QueueControlPrims(&back);
    label.glyphSize = 20.0f;
    label.Draw(kEventMeikanLineColours[state >= 0 && state < 6 ? state : 0], kDrawKeyDefault, at.x + 8, at.y, width - 16,
               height);
}

// ---------------------------------------------------------------------------------------------
// The list window

void CEventMeikanListBase::Open() {
    const SAnchor o = GetDialogAnchor(kEventMeikanAnchorWidth, kEventMeikanAnchorHeight);
    // The rectangle starts at the anchor of a 1000 by 542 area, while Draw puts the visible back
    // 246 to the right of it. The offsets of lines, bar and pictures count from the anchor, so
    // they must be moved together with the back.
    SetIdAndRect(-1, SViewRect{o.x, o.y, kEventMeikanWidth, kEventMeikanHeight});
    CCmnWindow::Open();
    SetVisible(true);
    for (int i = 0; i < kEventMeikanLines; ++i) {
        CEventMeikanListLine& line = lines[i];
        line.SetId(kEventMeikanFirstLineId + i);
        line.x = 282;
        // Nine lines of 32 fill 43 to 331, which leaves room for the caption at 344.
        line.y = 43 + 32 * i;
        line.width = 436;
        line.height = 32;
        line.SetToggle(false);
        AddChild(&line, kWindowLayerCount);
    }
    bar.Setup(kEventMeikanBarId, this, 725, 45, 16, 284, 0, kEventMeikanLines, 0);
    bar.layer = layer;
    bar.AddToFrame();
    PlaceLibraryCloseButton(&closeButton, kEventMeikanCloseId, layer);
    ShowMenuGuide(GetFilterWinMgr(), kEventMeikanGuide);
    // No event counts as pointed at until Update finds one, and done must be 0 again or the
    // caller's loop would end at once.
    hoveredEntry = -1;
    scrollPosition = 0;
    done = 0;
}

// Undoes what Open registered. The button, the bar and the lines are members of this window, so
// they have to leave the layers and the frame before the window itself goes away.
void CEventMeikanListBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&closeButton);
    bar.RemoveFromFrame();
    for (CEventMeikanListLine& line : lines) {
        layers.RemoveView(&line);
        line.parent = nullptr;
    }
    CCmnWindow::Close();
}

void CEventMeikanListBase::SetEntries(const std::vector<int>& events) {
    entries.clear();
    for (int event : events) entries.push_back(SEventMeikanEntry{event, 0, 1});
    scrollPosition = 0;
    bar.SetRange(static_cast<std::uint32_t>(entries.size()), kEventMeikanLines, 0);
    // Filled directly, because Update refills only when the bar's position differs from
    // scrollPosition, and that was just set to 0.
    FillLines(0);
}

void CEventMeikanListBase::FillLines(int top) {
    // No limit on the selection: every entry stays enabled.
    for (SEventMeikanEntry& entry : entries) entry.enabled = 1;
    // Lines past the last entry get null and hide: with 12 entries and top 5, the first seven
    // lines show entries 5 to 11 and the last two vanish.
    for (int i = 0; i < kEventMeikanLines; ++i) {
        const std::size_t k = static_cast<std::size_t>(top + i);
        lines[i].Show(k < entries.size() ? &entries[k] : nullptr);
    }
}

// Compares event numbers, not line positions, so the selection stays with its event when the list
// scrolls. Choosing the selected line again leaves it selected. The refill at the end brings the
// new flags to the visible lines.
void CEventMeikanListBase::OnSelect(const CEventMeikanListLine& line) {
    selectedEvents.clear();
    for (SEventMeikanEntry& entry : entries) {
        entry.selected = entry.event == line.event ? 1 : 0;
        if (entry.selected != 0) selectedEvents.push_back(entry.event);
    }
    FillLines(scrollPosition);
}

void CEventMeikanListBase::Update() {
    // Nothing resets hoveredEntry when the pointer leaves the lines, so the officers of the last
    // event stay on show until another line is pointed at.
    for (const CEventMeikanListLine& line : lines)
        if (line.IsVisible() && line.IsHovered()) hoveredEntry = line.event;
    if (static_cast<int>(bar.position) != scrollPosition) {
        scrollPosition = static_cast<int>(bar.position);
        FillLines(scrollPosition);
    }
}

void CEventMeikanListBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint o = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, EventMeikanPoint(o.x + 246, o.y - 9), EventMeikanPoint(kEventMeikanWidth, kEventMeikanHeight),
                  true);
    SetPlateSprite(&plate, EventMeikanPoint(o.x + 567, o.y + 11), EventMeikanPoint(148, 28));
    // Frames are 88 wide at a step of 114, so the fourth spans 627 to 715. All four are painted
    // even when the event has fewer officers or none.
    for (int j = 0; j < kEventMeikanOfficers; ++j)
        SetPlateSprite(&frames[j], EventMeikanPoint(o.x + 285 + 114 * j, o.y + 376), EventMeikanPoint(88, 108));
    if (EventMeikanRoomToDraw()) {
        QueueControlPrims(&back);
        QueueControlPrims(&plate);
        for (CPrimStretch9& frame : frames) QueueControlPrims(&frame);
    }
    DrawLibraryCounter(&counterLabel, &counterValue, seenCount, listedCount, o.x + 571, o.y + 15, o.x + 711, o.y + 35);
    caption.SetText(GetSystemText(kEventMeikanCaptionText));
    caption.glyphSize = 20.0f;
    caption.anchor = 4;
    caption.Draw(13, kDrawKeyDefault, o.x + 285, o.y + 344, 430, 28);

    // Cleared before the early return, so it reads 0 when no officers are shown.
    shownOfficers = 0;
    const int e = hoveredEntry;
    // Events 61 to 99 would pass the upper bound, but they have no row in the table and so give a
    // count of 0.
    if (e < 0 || e > 99 || !IsStoryEventSeen(e)) return;
    const std::array<int, kEventMeikanOfficers> officers = GetEventMeikanOfficers(e);
    const int count = CountEventMeikanOfficers(e);
    for (int j = 0; j < count; ++j) {
        const int id = officers[static_cast<std::size_t>(j)];
        const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(id), 1);
        CPrimSprt& portrait = portraits[j];
        // The range test comes first, so a face id outside 0 to 1399 is never passed on to be
        // drawn. The 80 by 80 picture sits 4 inside its frame, and each officer uses a slot of its
        // own, 14 to 17.
        const bool drawn = face >= 0 && face < 1400 &&
                           DrawBushouFaceSmall(&portrait, face, EventMeikanPoint(o.x + 289 + 114 * j, o.y + 380),
                                               EventMeikanPoint(80, 80), kEventMeikanPortraitSlot + j, false);
        // An officer without a picture only loses the portrait; the name is still drawn and
        // counted.
        portrait.SetHidden(!drawn);
        if (drawn && EventMeikanRoomToDraw()) QueueControlPrims(&portrait);
        const char* name = GetBushouColumnValueById(kEventMeikanNameColumn, id, nullptr, nullptr);
        CTextLabel& label = names[j];
        label.SetText(name);
        label.glyphSize = 20.0f;
        label.effectColourSlot = 18;
        const int length = static_cast<int>(std::strlen(label.buffer));
        // Centres the name under its frame, allowing 10 for each byte of the label's buffer: 6
        // bytes give a width of 60, starting at 285 + 44 - 30 = 299 in the first column.
        label.Draw(7, kDrawKeyDefault, o.x + 285 + 114 * j + 44 - 5 * length, o.y + 462, 10 * length, 20);
        ++shownOfficers;
    }
}

void CEventMeikanListBase::Input() {
    if (!IsLibraryCancelPressed()) return;
    PlaySystemSe2();
    // RunLoop takes the window itself as the fired control for a cancel, the same exit as the
    // close button.
    GetWindowLayers().activated = this;
}

// Selecting a line keeps the loop going. When RunFrame ends it, done stays 0, which tells
// RunEventEncyclopaedia that the player did not close the list.
bool CEventMeikanListBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* fired = layers.activated;
        for (const CEventMeikanListLine& line : lines)
            if (fired == &line && line.event >= 0) OnSelect(line);
        if (fired == &closeButton || fired == this) {
            done = 1;
            layers.ClearFocus();
            return true;
        }
        if (RunFrame() != 0) return false;
    }
}

// Seen events are counted only among the listed ones, so the counter cannot show more seen than
// listed.
SEventMeikanCounts CountEventMeikanEvents() {
    SEventMeikanCounts counts;
    for (int n = 0; n < kEventMeikanEvents; ++n) {
        if (!HasPlayRecordUnlockText(n)) continue;
        counts.listed.push_back(n);
        if (IsStoryEventSeen(n)) ++counts.seen;
    }
    return counts;
}

bool RunEventEncyclopaedia() {
    const SEventMeikanCounts counts = CountEventMeikanEvents();
    CEventMeikanList list;
    list.Open();
    list.seenCount = counts.seen;
    list.listedCount = static_cast<int>(counts.listed.size());
    // Comes after Open, which sets up the bar and the lines that SetEntries fills.
    list.SetEntries(counts.listed);
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        (void)list.RunModal();
        // The result of RunModal is ignored and done decides. If it came back without done, a
        // right click or the frame's end still leaves the loop, and each way out passes through
        // Close.
        if (list.done != 0) break;
        const CMouseState* mouse = FindMouseState();
        if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
            PlaySystemSe2();
            break;
        }
        if (RunFrame() != 0) break;
    }
    list.Close();
    return true;
}
