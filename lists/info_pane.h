// What the detail panes of the information lists share: every pane is painted from the records on
// every frame, each control given its rectangle (relative to the list window), its texts and
// styles, the list as its parent and the list's layer, shown and drawn at once. A pool hands out
// the pane's controls of one kind in painting order and hides the ones a frame did not use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

class CBushou;

inline constexpr int kInfoPaneDrawListLimit = 2047;
inline constexpr int kInfoPaneValueStyle = 9;
inline constexpr int kInfoPaneHeadingStyle = 13;
inline constexpr int kInfoPaneWeakStyle = 11;

// Whether the 2-D draw list has room for the pane's prims this frame.
[[nodiscard]] bool InfoPaneQueueRoom();
// The view on the list at the rectangle, with the list's layer (when 0-18), shown.
void PlaceInfoPaneView(CCmnView& view, CCmnView& list, const SViewRect& rect);
// The list's corner plus (x, y) as a prim point.
[[nodiscard]] SPrimPoint InfoPanePoint(const CCmnView& list, int x, int y);
// A label at size 20 with the style and anchor.
void SetInfoPaneLabel(CTextLabel& label, int style, int anchor);
// The pane's string controls given their place, styles and own copies of their texts (a null
// text as empty); each passes a null control through, and none of them draws.
CCmnString* SetUpInfoPaneLabel(CCmnString* label, CCmnView& list, const SViewRect& rect, const char* text, int style,
                               int anchor);
CKoumokuParamString* SetUpInfoPaneRow(CKoumokuParamString* row, CCmnView& list, const SViewRect& rect, int cells,
                                      const char* caption, const char* value, int anchor, int valueStyle);
// A marker on plate colour n (text style 12 on plate 6, else 9).
CCmnMarkerString* SetUpInfoPaneMarker(CCmnMarkerString* marker, CCmnView& list, const SViewRect& rect, const char* text,
                                      int plate);
// Draws the control when there is one.
void DrawInfoPaneControl(CCmnControl* control);
// The station sprite on the prim at the point, shown (the pane hides its prims every frame); hidden
// when there is no station for it. True when shown.
bool ShowInfoPaneSprite(CPrimSprt* prim, int spriteId, const SPrimPoint& at);

// The face of a force's ruler or a corps' leader (an officer id, others none) at (x, 106), 186 x
// 90 through face cache slot 8, hidden while it loads; its plate at (x - 4, 102) in any case.
void PaintInfoLeaderFace(CCmnView& list, int officerId, int x, CPrimStretch9* plate, CPrimSprt* face);
// The three key retainers of a force or corps pane (officer ids, others none): each slot's plate
// at x 586, 696 and 806, the face of a slot that holds an officer, and the mark of his
// key-retainer skill when he has one (below 20).
void PaintInfoRetainerFaces(CCmnView& list, const std::array<int, 3>& retainers, CPrimStretch9* plates,
                            CPrimSprt* faces);
void PaintInfoRetainerMarks(CCmnView& list, const std::array<int, 3>& retainers,
                            std::array<CCmnMarkerString, 3>& marks);
inline constexpr std::array<int, 3> kInfoRetainerX{586, 696, 806};

// The first character of a name (one Big5 character, or one byte) for a flag.
void CutInfoFlagLabel(char (&out)[4], const char* name);

// The one-character label of a force's flag: its state title's name when the force has a title
// (0-42), else its ruler's full name, else empty; cut after the first whole character.
void GetInfoForceFlagLabel(char (&out)[4], int forceId);

// An officer in a bad condition: any condition but 0, healthy (a stored value above 2 counts as one).
[[nodiscard]] bool IsInfoConditionWeak(const CBushou* officer);
// Ability n as a profile shows it: 0 taken as 1, capped at 100, halved in a bad condition and
// kept at least 1; 1 without an officer.
[[nodiscard]] int GetInfoShownAbility(const CBushou* officer, int n);

template <class Control, std::size_t N>
struct SInfoPanePool {
    std::array<Control, N> items;
    std::size_t used = 0;

    void HideAll() {
        for (Control& c : items) c.SetVisible(false);
        used = 0;
    }
    // The next control, or null when the pool is spent.
    Control* Next() { return used < N ? &items[used++] : nullptr; }
};
