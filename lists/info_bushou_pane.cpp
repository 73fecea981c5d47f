/*
 * Paints the detail pane of one officer anew each frame: a common head with portrait, flag, gauges
 * and abilities, then one of four pages. Paint first hides what the last frame showed and resets
 * the text pool, then takes labels, rows and markers from their pools as it goes, so anything not
 * set up again stays hidden. Texts composed on the way that must outlast their function go through
 * Keep, which holds them in the pane until the next reset. For the mission page, FillMissionRows
 * turns the player's letter into row texts, hidden flags and a layout number, and PaintMission
 * joins these with a fixed table that gives each row its label and place.
 */
#include "lists/info_bushou_pane.h"

#include <algorithm>
#include <initializer_list>

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/player.h"
#include "data/tactics.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/diplomacy_missions.h"
#include "rules/force_names.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kBushouPaneFaceLimit = 1400;
constexpr int kBushouPaneTacticLimit = 300;
// The system text that the bond columns are compared with in PaintFamily, to tell an officer with
// no bond.
constexpr int kBushouPaneNoBond = 648;
constexpr int kBushouPaneMissionSprite = 253;
constexpr int kBushouPaneGaugeId = 893;

constexpr SViewRect kBushouPaneFlag{140, 61, 20, 24};
constexpr SViewRect kBushouPaneNameFrame{136, 87, 787, 4};
// The portrait sits 4 inside this plate at the left, top and right and ends at y 393, while the
// plate goes on to 502. The three labels at y 411 to 483 use the space between.
constexpr SViewRect kBushouPanePlate{136, 90, 219, 412};
constexpr SViewRect kBushouPanePortrait{140, 94, 211, 299};
// Here the portrait fills the plate with a margin of 4 all round (299 - 8 = 291 and 422 - 8 =
// 414), which leaves no space for labels under it.
constexpr SViewRect kBushouProfilePlate{40, 90, 299, 422};
constexpr SViewRect kBushouProfilePortrait{44, 94, 291, 414};
constexpr SViewRect kBushouPanePageFrame{359, 198, 563, 4};
constexpr SViewRect kBushouPaneLowFrame{359, 313, 563, 4};

const char* BushouPaneHeader(int column) { return GetBushouColumnHeader(column); }
const char* BushouPaneValue(int column, const CBushou* officer) {
    int key = 0;
    return GetBushouColumnValue(column, officer, &key, nullptr, -1);
}
const char* BushouPaneValueById(int column, int id) {
    int key = 0;
    // An id outside the table is passed on as CBushou::kCount, one past the last officer, so the
    // column function sees a single value for no officer.
    return GetBushouColumnValueById(column, id >= 0 && id < CBushou::kCount ? id : CBushou::kCount, &key, nullptr);
}
std::string BushouPaneNumber(int value) {
    // Sixteen bytes hold any 32-bit number: the longest, with its minus sign, takes 11 characters
    // and the terminator.
    char text[16] = {};
    (void)FormatDataText(text, sizeof text, "%d", {value});
    return text;
}
// Family and given name follow each other with nothing between them; an id outside the table gives
// an empty text.
std::string BushouPaneFullName(int id) {
    if (id < 0 || id >= CBushou::kCount) return "";
    char text[64] = {};
    (void)FormatDataText(text, sizeof text, "%s%s", {GetBushouFamilyName(id), GetBushouGivenName(id)});
    return text;
}
// A city, town, place, force, corps or army value; empty outside its range.
std::string BushouPaneCity(int id) { return id >= 0 && id < 60 ? GetCityName(id) : ""; }
// Returns -1 for a force that is not found, which the officer lookups here treat as no officer.
int BushouPaneForceRuler(int force) {
    const CForce* f = FindForce(force);
    return f == nullptr ? -1 : ReadBushouId(f->rulerId);
}
std::string BushouPaneForceColumn(int column, int force) {
    // An unknown force gives an empty text and never reaches the column function.
    if (FindForce(force) == nullptr) return "";
    int key = 0;
    return GetForceColumnValueById(column, force, &key);
}

// The page 3 rows: (label width, entry, code) per layout; code 0 names no label (hidden).
struct SBushouMissionRowLayout {
    int labelWidth;
    int entry;
    int code;
};
// The first index is the layout, the second the row whose text FillMissionRows stores. Rows 0, 8
// and 9 carry code -1 because PaintMission draws them in branches of their own. Reordering the
// rows here means changing the row numbers there as well.
constexpr SBushouMissionRowLayout kBushouMissionLayouts[3][kInfoMissionRowCount] = {
    {{6, 59, -1}, {4, 74, 1}, {4, 74, 2}, {4, 74, 4}, {4, 74, 5}, {4, 74, 6}, {8, 74, 7}, {8, 74, 8}, {4, 79, -1}, {4, 82, -1}},
    {{6, 59, -1}, {4, 74, 1}, {4, 74, 2}, {4, 74, 4}, {8, 74, 5}, {4, 74, 6}, {6, 74, 7}, {4, 74, 0}, {4, 79, -1}, {4, 82, -1}},
    {{6, 59, -1}, {4, 74, 1}, {8, 74, 2}, {4, 74, 4}, {4, 74, 5}, {4, 74, 6}, {8, 74, 0}, {8, 74, 0}, {4, 79, -1}, {4, 82, -1}},
};
int BushouMissionCodeStep(int code) {
    switch (code) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 5: return 3;
        case 6: return 4;
        case 7: return 5;
        case 8: return 6;
        default: return -1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The mission page's rules

int GetMissionRowLabel(int layout, int code, int letterKind) {
    // Returns a system text number, or -1 for a row that has no label in this layout.
    if (layout < 0 || layout > 2) return -1;
    switch (code) {
        case 1: return 555;
        case 2:
            if (layout == 1) return 566;
            if (layout == 2) return 1116;
            // The letter's kind matters only for this code in layout 0. Kind 11 gives 515, kind 25
            // gives 1079, and kind 21 falls through to 566.
            if ((letterKind >= 0 && letterKind <= 2) || letterKind == 11 || letterKind == 12 || letterKind == 20) return 515;
            return letterKind == 25 ? 1079 : 566;
        case 4: return layout == 2 ? 1117 : 719;
        case 5: return layout == 0 ? 501 : (layout == 1 ? 1113 : 1115);
        case 6: return layout == 0 ? 1112 : 501;
        case 7: return layout == 0 ? 558 : (layout == 1 ? 1114 : -1);
        case 8: return layout == 0 ? 653 : -1;
        default: return -1;
    }
}

SInfoMissionRows FillMissionRows(const CBushou* player) {
    SInfoMissionRows r;
    // Without a player, or without a valid letter, the rows go back as constructed, with nothing
    // filled in.
    if (player == nullptr) return r;
    const CGame& game = GetGameData();
    const int letterId = player->ninmujouId;
    if (letterId < 0 || letterId >= CNinmujou::kCount) return r;
    const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
    // Kinds of 60 and more become -1, which skips the name lookup and ends in the last branch.
    const int kind = letter.letterKind < 60 ? letter.letterKind : -1;
    r.letterKind = kind;
    const int today = game.state.dayCount;
    const int deadline = std::min(letter.letterValue, 65535);
    // The letter's first officer is the one whose progress, mission value and work gain the rows
    // report. If he cannot be found, progress counts as 0.
    const int assignee = ReadBushouId(static_cast<std::int16_t>(letter.GetBushouId(0)));
    const CBushou* holder = FindBushou(assignee);
    const int progress = holder != nullptr ? std::max(holder->GetMissionValue(1), 0) : 0;
    const int goal = letter.goalWord[0];
    // What the target words mean depends on the kind. For kinds 0 to 2 and 12 the second word is a
    // city; for 11 the first is the city and the second the troop class; for 30 to 35 the first is
    // a force. They must therefore be read inside the branch of their kind.
    const int w0 = letter.GetTargetWord(0);
    const int w1 = letter.GetTargetWord(1);
    const int w2 = letter.GetTargetWord(2);
    const int w3 = letter.GetTargetWord(3);
    // The row numbers are those of the layout table, not its codes. From row 3 on the code is one
    // higher, so row 4 is the row with code 5.
    const auto set = [&r](int row, std::string text) { r.values[static_cast<std::size_t>(row)] = std::move(text); };
    const auto hide = [&r](std::initializer_list<int> rows) {
        for (const int row : rows) r.hidden[static_cast<std::size_t>(row)] = true;
    };
    const auto deadlineText = [&](int row) {
        // The last day itself still counts as open. On day 100 a deadline of 100 shows 0 through
        // text 974, while 99 shows text 1521 in value style 2.
        if (deadline < today) {
            set(row, GetSystemText(1521));
            r.valueStyle[static_cast<std::size_t>(row)] = 2;
            return;
        }
        char text[40] = {};
        (void)FormatDataText(text, sizeof text, GetSystemText(974), {deadline - today});
        set(row, text);
    };
    // Nothing left to do is shown as a text, not as a number: with a goal of 50 and progress of 60
    // the difference is -10, and text 1580 appears.
    const auto remaining = [&](int row, int x) { set(row, x > 0 ? BushouPaneNumber(x) : std::string(GetSystemText(1580))); };
    const auto gain = [&](int row, int workKind, int city, int troop) {
        // A negative result means no gain can be given and shows text 955. Otherwise progress is
        // taken off: a gain of 30 with 10 done shows 20.
        const int g = GetNaiseiWorkGain(goal, workKind, city, assignee, troop);
        if (g < 0) set(row, GetSystemText(955));
        else remaining(row, g - progress);
    };
    const auto mission = [&](int row) {
        char text[40] = {};
        (void)FormatDataText(text, sizeof text, GetSystemText(549), {GetBushouGaikouMissionValue(assignee)});
        set(row, text);
    };
    // Worked out before the kind is known, but used only for kinds 30 to 35, where the first word
    // really is a force.
    const int ruler = BushouPaneForceRuler(w0);
    // Set for any kind in range; the last branch empties it again for kinds that none of the
    // branches handles, such as 15.
    if (kind >= 0) set(1, GetNinmuName(kind));
    if ((kind >= 0 && kind <= 2) || kind == 12) {
        set(2, BushouPaneCity(w1));
        deadlineText(4);
        set(5, BushouPaneNumber(progress));
        remaining(6, goal - progress);
        // Kinds 0 to 2 are passed on as the work kind unchanged, while kind 12 becomes work kind
        // 3. The -1 says that no troop class is involved.
        gain(7, kind == 12 ? 3 : kind, w1, -1);
    } else if (kind == 11) {
        set(2, BushouPaneCity(w0));
        set(3, w1 >= 0 && w1 < 6 ? GetHeikaClassName(w1) : "");
        deadlineText(4);
        set(5, BushouPaneNumber(progress));
        remaining(6, goal - progress);
        // Work kind 4 is the one that takes a troop class, and here the city comes from the first
        // word instead of the second.
        gain(7, 4, w0, w1);
    } else if (kind >= 20 && kind <= 25) {
        // The same word is a city for kinds 20 and 24, a town for 25 and an officer for 21 to 23.
        if (kind == 20 || kind == 24) set(2, BushouPaneCity(w0));
        else if (kind == 25) set(2, w0 >= 0 && w0 < 300 ? GetTownName(w0) : "");
        else set(2, BushouPaneFullName(w0));
        deadlineText(4);
        if (kind == 24) hide({5});
        else set(5, BushouPaneValueById(129, assignee));
        hide({6, 7});
    } else if (kind >= 30 && kind <= 35) {
        // In this layout the deadline moves from row 4 to row 5, because label 501 belongs to code
        // 6 here and to code 5 in layout 0. Row 4 takes a value of the force's ruler instead.
        r.layout = 1;
        set(2, BushouPaneForceColumn(8, w0));
        set(4, BushouPaneValueById(127, ruler));
        deadlineText(5);
        hide({7});
        if (kind == 30) {
            hide({6});
        } else {
            mission(6);
        }
        // The third word tells how to read the fourth: as an amount in hundreds for 0 and 1 (5
        // shows 500), as an officer for 2. Any other value leaves the zeroed buffer, and so the
        // row, empty.
        if (kind == 31) {
            char text[64] = {};
            if (w2 == 0 || w2 == 1) {
                (void)FormatDataText(text, sizeof text, GetSystemText(w2 == 0 ? 988 : 989), {w3 * 100});
            } else if (w2 == 2) {
                (void)FormatDataText(text, sizeof text, GetSystemText(990), {BushouPaneValueById(5, w3)});
            }
            set(3, text);
        } else if (kind == 33) {
            char text[64] = {};
            // The third word is tried as a city first; only if there is no such city does the
            // fourth word supply the name, with a different text behind it.
            if (FindCity(w2) != nullptr) {
                (void)FormatDataText(text, sizeof text, "%s%s", {GetCityName(w2), GetSystemText(919)});
            } else {
                (void)FormatDataText(text, sizeof text, "%s%s", {BushouPaneCity(w3).c_str(), GetSystemText(1118)});
            }
            set(3, text);
        }
    } else if (kind >= 40 && kind <= 42) {
        r.layout = 2;
        const CBushou* named = FindBushou(ReadBushouId(letter.letterWordB));
        // The city of the officer named in the letter, used by kinds 41 and 42; empty when there
        // is no such officer.
        const std::string home = named != nullptr ? BushouPaneCity(named->GetCityId()) : std::string();
        if (kind == 40) {
            set(2, BushouPaneValueById(124, BushouPaneForceRuler(w1)));
            set(3, BushouPaneForceColumn(8, w1));
        } else {
            set(2, home);
            // For kind 41 the word is a corps, valid below 120; for kind 42 it is a city.
            if (kind == 41) {
                int key = 0;
                set(3, w1 >= 0 && w1 < 120 ? GetGundanColumnValueById(7, w1, &key) : "");
            } else {
                set(3, BushouPaneCity(w1));
            }
        }
        char text[40] = {};
        (void)FormatDataText(text, sizeof text, "%d%s", {CountNinmujouBushou(&letter), GetSystemText(536)});
        set(4, text);
        // As in layout 1, the deadline stands in row 5, since row 4 holds the number of officers
        // on the letter.
        deadlineText(5);
        hide({6, 7});
    } else if (kind >= 50 && kind <= 56) {
        // The first word names an army for kinds 53, 54 and 56, and a place for the remaining
        // kinds of this branch.
        if (kind == 53 || kind == 54 || kind == 56) {
            int key = 0;
            set(2, GetGunzeiColumnValue(0, FindGunzei(w0), &key));
        } else {
            set(2, w0 >= 0 && w0 < 2500 ? GetPlaceName(w0) : "");
        }
        hide({4, 5, 6, 7});
    } else {
        set(1, "");
    }
    return r;
}

// Gives a dash when there is no quest, when its state is neither 0 nor 1, or when its text is
// missing or empty, so the caller always has something to draw.
const char* GetQuestGoalText() {
    const int quest = GetPlayerQuestId();
    const int state = GetPlayerQuestState();
    if (quest < 0 || (state != 0 && state != 1)) return "-";
    const char* text = GetPlayerQuestGoalText();
    return text != nullptr && text[0] != '\0' ? text : "-";
}

int GetInfoAbilityBonus(const CBushou* officer, int n) {
    if (officer == nullptr) return 0;
    // Item and rank bonuses are added before the limit is applied: 15 and 8 make 23, shown as 20.
    return std::clamp(GetBushouBestItemValue(officer, n) + GetBushouRankLevel(officer, n), 0, 20);
}

// ---------------------------------------------------------------------------------------------
// The pane

const char* SInfoBushouPane::Keep(std::string text) {
    // The pointer stays good until HideAll resets the counter and the slot is filled again. When
    // the slots run out the text is empty, because taking an earlier slot would change a text
    // already handed out in this frame.
    if (usedTexts >= texts.size()) return "";
    texts[usedTexts] = std::move(text);
    return texts[usedTexts++].c_str();
}

// Takes the next free label of the pool. Callers that go on to change the label test the result
// for null first.
CCmnString* SInfoBushouPane::Label(CCmnView& list, const SViewRect& rect, const char* text, int style, int anchor) {
    return SetUpInfoPaneLabel(labels.Next(), list, rect, text, style, anchor);
}

CKoumokuParamString* SInfoBushouPane::Row(CCmnView& list, const SViewRect& rect, int labelWidth, const char* caption,
                                          const char* value, int anchor, int valueStyle) {
    return SetUpInfoPaneRow(rows.Next(), list, rect, labelWidth, caption, value, anchor, valueStyle);
}

CCmnMarkerString* SInfoBushouPane::Marker(CCmnView& list, const SViewRect& rect, const char* text, int plate) {
    return SetUpInfoPaneMarker(markers.Next(), list, rect, text, plate);
}

// Starts at the first frame on each call, so a page must pass its frames in a single call; a
// second one would move those already placed. Only x, y and the width of a rectangle are used, and
// rectangles beyond the number of frames are dropped.
void SInfoBushouPane::Frames(CCmnView& list, std::initializer_list<SViewRect> rects) {
    std::size_t n = 0;
    for (const SViewRect& r : rects) {
        if (n >= frames.size()) break;
        SetPanelFrame(&frames[n], InfoPanePoint(list, r.x, r.y), static_cast<float>(r.width));
        // Prims go into the queue only while it has room; without room the frame is placed but not
        // drawn.
        if (InfoPaneQueueRoom()) QueueControlPrims(&frames[n]);
        ++n;
    }
}

void SInfoBushouPane::HideAll(std::array<CCmnSkillMarkerString, 20>& skillMarkers) {
    HidePrims(&head.plate, &head.flag.flag, &head.flag.label, &head.portrait);
    for (CPrimStretch3& f : frames) HidePrims(&f);
    for (CPrimSprt& f : relativeFaces) HidePrims(&f);
    for (CPrimStretch9& p : groupPlates) HidePrims(&p);
    HidePrims(&bondRing, &missionSprite);
    for (CCmnBarWin& g : gauges) g.SetVisible(false);
    labels.HideAll();
    rows.HideAll();
    markers.HideAll();
    bondLine.SetVisible(false);
    for (CCmnSkillMarkerString& m : skillMarkers) m.SetVisible(false);
    // Reset only here, after the controls that may point at these texts have been hidden.
    usedTexts = 0;
}

void SInfoBushouPane::Paint(CCmnView& list, const CBushou* officer, int page,
                            std::array<CCmnSkillMarkerString, 20>& skillMarkers) {
    // Comes before the checks below, so that a missing officer clears the pane and a change of
    // page leaves nothing behind from the old one.
    HideAll(skillMarkers);
    if (officer == nullptr || officer->id >= CBushou::kCount) return;
    PaintCommon(list, officer);
    switch (page) {
        case 0: PaintAbilities(list, officer, skillMarkers); break;
        case 1: PaintFamily(list, officer); break;
        case 2: PaintBiography(list, officer); break;
        case 3:
            // The profile layout has no mission page; page 3 there shows the common head alone.
            if (layout == EInfoBushouPaneLayout::List) PaintMission(list, officer);
            break;
        default: break;
    }
}

void SInfoBushouPane::PaintCommon(CCmnView& list, const CBushou* o) {
    // The captive's window has no list on its left: the head row starts 120 further left.
    const bool profile = layout == EInfoBushouPaneLayout::Profile;
    // Only the top line, the flag, name and markers at y 61 and 63, is moved: the flag goes from x
    // 140 to 20. The rows further down keep their places in both layouts.
    const int dx = profile ? -120 : 0;
    const SViewRect portraitRect = profile ? kBushouProfilePortrait : kBushouPanePortrait;
    const SViewRect plateRect = profile ? kBushouProfilePlate : kBushouPanePlate;
    // 1-4. The portrait, its plate and the force flag, queued as one range.
    const int face = GetBushouKaoId(o, 1);
    bool portrait = false;
    // No face is fetched for a list that is not visible; the flag stays false and the portrait
    // remains hidden.
    if (face >= 0 && face < kBushouPaneFaceLimit && list.IsVisible()) {
        const SPrimPoint at = InfoPanePoint(list, portraitRect.x, portraitRect.y);
        const SPrimPoint size{static_cast<float>(portraitRect.width), static_cast<float>(portraitRect.height)};
        portrait = DrawBushouFaceLarge(&head.portrait, face, &at, &size);
    }
    // A face drawn is shown again: the pane hides its prims every frame.
    head.portrait.SetHidden(!portrait);
    SetPlateSprite(&head.plate, InfoPanePoint(list, plateRect.x, plateRect.y),
                   {static_cast<float>(plateRect.width), static_cast<float>(plateRect.height)});
    const int force = GetBushouForceId(o);
    if (const CForce* f = FindForce(force)) {
        char name[4] = {};
        GetForceNameById(name, sizeof name, force);
        // A colour number of 70 or more is replaced by -1 before it reaches the flag painter.
        const int colour = f->colorId < 70 ? f->colorId : -1;
        DrawForceFlag(&head.flag, InfoPanePoint(list, kBushouPaneFlag.x + dx, kBushouPaneFlag.y), colour, name, 255);
    }
    // Queued only once the plate, flag and portrait are set, because the head goes into the queue
    // as one block.
    if (InfoPaneQueueRoom()) QueueControlPrims(&head);
    // 5. The ability gauges.
    for (std::size_t n = 0; n < 4; ++n) {
        CCmnBarWin& g = gauges[n];
        g.SetId(kBushouPaneGaugeId);
        PlaceInfoPaneView(g, list, SViewRect{738, 100 + 26 * static_cast<int>(n), 140, 12});
        // Experience fills the bar up to 100: 45 gives 0.45, and 130 is capped to give 1.0.
        g.fractions[0] = static_cast<float>(std::min<int>(o->abilityExp[n], 100)) / 100.0f;
        g.fractions[1] = 0.0f;
        g.fractions[2] = 0.0f;
        g.Update();
        g.Draw();
    }
    // 6. The labels.
    const auto value = [o](int column) { return BushouPaneValue(column, o); };
    const auto draw = &DrawInfoPaneControl;
    draw(Label(list, {164 + dx, 63, 80, 20}, value(5), 9));
    draw(Label(list, {254 + dx, 63, 40, 20}, value(7), 9));
    draw(Label(list, {304 + dx, 63, 220, 20}, value(161), 9));
    // These three labels lie on the lower part of the list layout's plate. In the profile layout
    // the portrait covers that area, so they are left out.
    if (!profile) {
        draw(Label(list, {165, 411, 80, 20}, BushouPaneHeader(116), 13));
        draw(Label(list, {275, 411, 50, 20}, value(116), 9));
        draw(Label(list, {165, 437, 80, 20}, GetSystemText(1728), 13));
        draw(Label(list, {275, 437, 50, 20}, value(118), 9));
        draw(Label(list, {165, 463, 80, 20}, GetSystemText(1729), 13));
        draw(Label(list, {275, 463, 50, 20}, value(117), 9));
    }
    for (int n = 0; n < 4; ++n) {
        // The same 26 step is used for the gauges and the ability rows, which keeps bonus, value,
        // gauge and label of one ability on a line.
        const int y = 93 + 26 * n;
        char bonus[16] = {};
        (void)FormatDataText(bonus, sizeof bonus, "+%d", {GetInfoAbilityBonus(o, n)});
        draw(Label(list, {653, y, 30, 20}, bonus, 9));
        draw(Label(list, {693, y, 40, 20}, GetSystemText(1158), 13));
        draw(Label(list, {883, y, 30, 20}, value(34 + n), 9));
    }
    // 7. The rows.
    draw(Row(list, {534 + dx, 63, 80, 20}, 4, BushouPaneHeader(114), value(114), 7));
    draw(Row(list, {634 + dx, 63, 80, 20}, 4, BushouPaneHeader(144), value(144), 7));
    draw(Row(list, {734 + dx, 63, 80, 20}, 4, BushouPaneHeader(122), value(122), 7));
    draw(Row(list, {363, 93, 130, 20}, 4, BushouPaneHeader(140), value(140), 1));
    draw(Row(list, {363, 119, 130, 20}, 4, BushouPaneHeader(123), value(123), 1));
    draw(Row(list, {363, 145, 90, 20}, 4, BushouPaneHeader(124), value(124), 1));
    draw(Row(list, {363, 171, 170, 20}, 4, BushouPaneHeader(112), value(112), 1));
    // A weak condition changes the style of all four ability values and, further down, also calls
    // for the condition marker.
    const bool weak = IsInfoConditionWeak(o);
    for (int n = 0; n < 4; ++n) {
        const auto at = static_cast<std::size_t>(n);
        shownAbilities[at] = GetInfoShownAbility(o, n);
        abilityStyles[at] = weak ? kInfoPaneWeakStyle : kInfoPaneValueStyle;
        // The number's text is a temporary that lives to the end of this statement, so setting up
        // and drawing the row belong together in it.
        draw(Row(list, {573, 93 + 26 * n, 80, 20}, 4, BushouPaneHeader(30 + n), BushouPaneNumber(shownAbilities[at]).c_str(),
                 7, abilityStyles[at]));
    }
    // 8. The markers: the post always, the condition for an officer in one who is still about.
    draw(Marker(list, {824 + dx, 61, 48, 24}, value(11), profile ? 6 : 0));
    // States up to 4 count, and state 5 as well unless the post is 17. The marker then still needs
    // a weak condition.
    const bool about = o->state <= 4 || (o->state == 5 && o->GetPost() != 17);
    if (weak && about) draw(Marker(list, {874 + dx, 61, 48, 24}, value(133), 5));
}

void SInfoBushouPane::PaintAbilities(CCmnView& list, const CBushou* o,
                                     std::array<CCmnSkillMarkerString, 20>& skillMarkers) {
    const auto value = [o](int column) { return BushouPaneValue(column, o); };
    const auto draw = &DrawInfoPaneControl;
    Frames(list, {kBushouPaneNameFrame, kBushouPanePageFrame, kBushouPaneLowFrame, {359, 428, 563, 4}});
    // Anything outside 0 to 299 becomes -1, and the description, the cost and the name marker
    // below all go by that one value.
    const int tactic = o->auxId >= 0 && o->auxId < kBushouPaneTacticLimit ? o->auxId : -1;
    if (CCmnString* text = Label(list, {383, 465, 500, 20}, nullptr, 9)) {
        // Descriptions follow the names at a distance of 600: tactic 12 has its name in text 17365
        // and its description in 17965.
        text->label.text = tactic >= 0 ? Keep(GetGameText(17953 + tactic)) : "";
        text->label.lineSpacing = 6.0f;
        // Wrapping is set by hand on this label, which is why it is drawn directly after the
        // settings and not through the short form used for the others.
        text->label.wrap = 1;
        text->label.wrapWidth = 500.0f;
        text->Draw();
    }
    struct SRowSpec {
        int width;
        SViewRect rect;
        int column;
        int anchor;
    };
    constexpr SRowSpec kRows[11] = {
        {4, {363, 207, 130, 20}, 109, 1}, {4, {363, 233, 130, 20}, 119, 1}, {4, {363, 259, 110, 20}, 115, 7},
        {4, {363, 285, 110, 20}, 120, 7}, {8, {543, 207, 170, 20}, 64, 1},  {8, {543, 233, 130, 20}, 65, 1},
        {8, {543, 259, 130, 20}, 63, 1},  {8, {543, 285, 130, 20}, 145, 7}, {4, {763, 207, 150, 20}, 128, 1},
        {4, {763, 233, 150, 20}, 127, 1}, {8, {363, 321, 150, 20}, 146, 7},
    };
    for (const SRowSpec& r : kRows) draw(Row(list, r.rect, r.width, BushouPaneHeader(r.column), value(r.column), r.anchor));
    // The tactic's cost: the list's pane drops its label with the tactic and reads it from the left,
    // the captive's window keeps the label and reads the value from the right.
    const bool profile = layout == EInfoBushouPaneLayout::Profile;
    const int costAnchor = profile ? 7 : 1;
    if (tactic >= 0) {
        const CTactics& t = GetGameData().tactics[static_cast<std::size_t>(tactic)];
        // The cost is shown in tens with the rest cut off, so 125 appears as 12.
        draw(Row(list, {483, 439, 120, 20}, 8, GetSystemText(1506), BushouPaneNumber(t.GetCost() / 10).c_str(),
                 costAnchor));
    } else {
        draw(Row(list, {483, 439, 120, 20}, 8, profile ? GetSystemText(1506) : "", "", costAnchor));
    }
    // Header and value are joined into one marker text for each of the columns 38 to 40.
    for (int n = 0; n < 3; ++n) {
        char text[80] = {};
        (void)FormatDataText(text, sizeof text, "%s%s", {BushouPaneHeader(38 + n), value(38 + n)});
        draw(Marker(list, {363, 345 + 26 * n, 150, 24}, text, 1));
    }
    if (tactic >= 0) draw(Marker(list, {363, 437, 110, 24}, GetGameText(17353 + tactic), 1));
    for (int j = 0; j < 20; ++j) {
        CCmnSkillMarkerString& m = skillMarkers[static_cast<std::size_t>(j)];
        // Must come before the placement, which passes on the level the marker holds for this
        // skill.
        m.SetBushouSkill(o, j);
        // Five markers to a line and four lines: skill 7 is third in the second line, at x 521 +
        // 160 = 681 and y 319 + 26 = 345.
        m.SetRectAndLevel(521 + (j % 5) * 80, 319 + (j / 5) * 26, 78, 24, m.level);
        m.parent = &list;
        m.SetEnabled(false);
        // The list's markers are on its layer: the layer draws them after the list.
        m.SetVisible(true);
    }
}

void SInfoBushouPane::PaintFamily(CCmnView& list, const CBushou* o) {
    const auto value = [o](int column) { return BushouPaneValue(column, o); };
    const auto draw = &DrawInfoPaneControl;
    Frames(list, {kBushouPaneNameFrame, kBushouPanePageFrame, kBushouPaneLowFrame});
    // Kept as strings so that the tests against the no-bond text compare characters and not
    // pointers.
    const std::string bond = value(84);
    const std::string none = GetSystemText(kBushouPaneNoBond);
    if (!bond.empty() && bond != none) {
        SetSelectRingSprite(&bondRing, InfoPanePoint(list, 513, 201), 1.0f, 1.0f);
        if (InfoPaneQueueRoom()) QueueControlPrims(&bondRing);
    }
    // The relatives' faces, and whether each group (parents, spouses) showed one.
    struct SFace {
        int x;
        int y;
        int officer;
        int group;
    };
    const SFace kFaces[5] = {{565, 343, o->fatherId, 0},
                             {665, 343, o->motherId, 0},
                             {565, 443, o->spouseId[0], 1},
                             {665, 443, o->spouseId[1], 1},
                             {765, 443, o->spouseId[2], 1}};
    bool groups[2] = {false, false};
    for (std::size_t n = 0; n < 5; ++n) {
        // A relative who is not found gets face -1 and is passed over like one without a picture.
        const CBushou* relative = FindBushou(ReadBushouId(static_cast<std::int16_t>(kFaces[n].officer)));
        const int face = relative != nullptr ? GetBushouKaoId(relative, 2) : -1;
        bool shown = false;
        if (face >= 0 && face < kBushouPaneFaceLimit)
            shown = DrawBushouFace(&relativeFaces[n], face, InfoPanePoint(list, kFaces[n].x, kFaces[n].y), {48.0f, 48.0f});
        // HideAll hid this face at the start of the frame, so one that was drawn has to be shown
        // again explicitly.
        relativeFaces[n].SetHidden(!shown);
        if (shown) {
            groups[kFaces[n].group] = true;
            if (InfoPaneQueueRoom()) QueueControlPrims(&relativeFaces[n]);
        }
    }
    const SViewRect kGroupPlates[2] = {{541, 318, 196, 98}, {541, 418, 296, 98}};
    for (std::size_t g = 0; g < 2; ++g) {
        // A group without a single face gets no plate, and its labels are left out below for the
        // same reason.
        if (!groups[g]) continue;
        SetPlateSprite(&groupPlates[g], InfoPanePoint(list, kGroupPlates[g].x, kGroupPlates[g].y),
                       {static_cast<float>(kGroupPlates[g].width), static_cast<float>(kGroupPlates[g].height)});
        if (InfoPaneQueueRoom()) QueueControlPrims(&groupPlates[g]);
    }
    struct SLabelSpec {
        SViewRect rect;
        int column;
        bool heading;
        int group;
    };
    constexpr SLabelSpec kLabels[8] = {
        {{549, 321, 80, 20}, 76, true, 0},  {{549, 393, 80, 20}, 76, false, 0}, {{649, 321, 80, 20}, 77, true, 0},
        {{649, 393, 80, 20}, 77, false, 0}, {{649, 421, 80, 20}, 78, true, 1},  {{549, 493, 80, 20}, 79, false, 1},
        {{649, 493, 80, 20}, 80, false, 1}, {{749, 493, 80, 20}, 81, false, 1},
    };
    for (const SLabelSpec& l : kLabels) {
        // Goes by the group, not by the person: if only the father's face could be drawn, the
        // mother's heading and name appear as well.
        if (!groups[l.group]) continue;
        draw(Label(list, l.rect, l.heading ? BushouPaneHeader(l.column) : value(l.column), l.heading ? 13 : 9, 4));
    }
    struct SRowSpec {
        int width;
        SViewRect rect;
        int column;
        int anchor;
    };
    constexpr SRowSpec kRows[20] = {
        {6, {363, 207, 130, 20}, 106, 1}, {4, {363, 233, 70, 20}, 86, 1},   {4, {363, 259, 70, 20}, 87, 1},
        {4, {453, 233, 70, 20}, 88, 1},   {4, {453, 259, 70, 20}, 89, 1},   {4, {363, 285, 160, 20}, 90, 1},
        {8, {553, 233, 90, 20}, 104, 1},  {8, {553, 259, 90, 20}, 156, 1},  {8, {673, 233, 110, 20}, 93, 1},
        {8, {673, 259, 110, 20}, 94, 1},  {8, {673, 285, 110, 20}, 95, 1},  {6, {803, 233, 110, 20}, 96, 1},
        {4, {803, 259, 110, 20}, 97, 1},  {8, {363, 321, 160, 20}, 91, 4},  {8, {363, 361, 160, 20}, 98, 7},
        {8, {363, 387, 160, 20}, 101, 7}, {8, {363, 413, 160, 20}, 99, 7},  {8, {363, 439, 160, 20}, 102, 7},
        {8, {363, 465, 160, 20}, 100, 7}, {8, {363, 491, 160, 20}, 103, 7},
    };
    // The captive's window gives column 96 the narrow label of its neighbours.
    const bool profile = layout == EInfoBushouPaneLayout::Profile;
    for (const SRowSpec& r : kRows) {
        const int width = profile && r.column == 96 ? 4 : r.width;
        draw(Row(list, r.rect, width, BushouPaneHeader(r.column), value(r.column), r.anchor));
    }
    const std::string partner = value(85);
    // The bond line needs a bond text and a partner other than the no-bond text; one alone is not
    // enough.
    if (!bond.empty() && partner != none) {
        PlaceInfoPaneView(bondLine, list, {545, 207, 240, 20});
        SetInfoPaneLabel(bondLine.value, 9, 1);
        // The label refers to its text, so the joined string is kept in the pane and not left as a
        // temporary.
        bondLine.value.text = Keep(bond + GetSystemText(698) + partner);
        bondLine.Draw();
    }
}

void SInfoBushouPane::PaintBiography(CCmnView& list, const CBushou* o) {
    Frames(list, {kBushouPaneNameFrame, kBushouPanePageFrame});
    if (CCmnString* text = Label(list, {363, 207, 500, 290}, nullptr, 9)) {
        // The biography is shown whole, by reference, wrapped at the page's width.
        text->label.text = Keep(BushouPaneValue(9, o));
        text->label.lineSpacing = 10.0f;
        text->label.wrap = 1;
        text->label.wrapWidth = 500.0f;
        text->Draw();
    }
}

void SInfoBushouPane::PaintMission(CCmnView& list, const CBushou* o) {
    // Cleared before the officer is checked, so that rows of an earlier frame do not stay behind
    // when he is not the player's own.
    missionRows = SInfoMissionRows{};
    if (o->id != GetPlayerBushouId()) return;
    const auto draw = &DrawInfoPaneControl;
    // The heading sprite is left out while there is no station table to take it from; the rest of
    // the page does not depend on it.
    if (!NoStationTable()) {
        if (ShowInfoPaneSprite(&missionSprite, kBushouPaneMissionSprite, InfoPanePoint(list, 363, 207)) &&
            InfoPaneQueueRoom())
            QueueControlPrims(&missionSprite);
    }
    Frames(list, {kBushouPaneNameFrame, kBushouPanePageFrame, kBushouPaneLowFrame});
    const CPlayer& p = GetGameData().player;
    // Both name functions give a dash for an id outside the table. Their texts are kept in the
    // pane because they are built in buffers that end with the function.
    const auto name = [this](int id) { return id >= 0 && id < CBushou::kCount ? Keep(BushouPaneFullName(id)) : "-"; };
    const auto formatted = [this](int id) {
        if (id < 0 || id >= CBushou::kCount) return "-";
        char text[64] = {};
        (void)FormatDataText(text, sizeof text, GetSystemText(1155), {GetBushouFamilyName(id), GetBushouGivenName(id)});
        return Keep(text);
    };
    draw(Label(list, {383, 233, 60, 20}, BushouPaneHeader(156), 13));
    // Three pairs at y 233, 259 and 285, the plain name on the left and the formatted one from the
    // second reference list on the right.
    for (int n = 0; n < 3; ++n) {
        const auto at = static_cast<std::size_t>(n);
        draw(Label(list, {453, 233 + 26 * n, 80, 20}, name(ReadBushouId(p.bushouRefA[at])), 9));
        draw(Label(list, {533, 233 + 26 * n, 200, 20}, formatted(ReadBushouId(p.bushouRefB[at])), 9));
    }
    const int quest = GetPlayerQuestId();
    draw(Label(list, {602, 321, 40, 20}, GetSystemText(556), 13));
    // Without a quest the id is negative, and neither its name nor its goal is looked up.
    draw(Label(list, {622, 347, 300, 20}, quest >= 0 ? Keep(GetQuestName(quest)) : "-", 9));
    draw(Label(list, {602, 373, 80, 20}, GetSystemText(1159), 13));
    draw(Label(list, {622, 399, 300, 20}, quest >= 0 ? Keep(GetQuestGoalText()) : "-", 9));
    // The ten mission rows.
    missionRows = FillMissionRows(o);
    const SBushouMissionRowLayout(&layout)[kInfoMissionRowCount] =
        kBushouMissionLayouts[std::clamp(missionRows.layout, 0, 2)];
    for (int i = 0; i < kInfoMissionRowCount; ++i) {
        const SBushouMissionRowLayout& row = layout[i];
        // Row 0 is the player's money and does not come from the letter, so it is drawn even when
        // there is none.
        if (i == 0) {
            draw(Row(list, {383, 207, 130, 20}, row.labelWidth, GetSystemText(544),
                     BushouPaneNumber(std::clamp(p.GetMoney(), 0, CPlayer::kMoneyMax)).c_str(), 1));
            continue;
        }
        // The last two rows have only a caption and stand in the right column, at y 425 and 451.
        if (i >= 8) {
            draw(Row(list, {602, i == 8 ? 425 : 451, 130, 20}, row.labelWidth, BushouPaneHeader(i == 8 ? 150 : 153), "", 1));
            continue;
        }
        const auto at = static_cast<std::size_t>(i);
        const int label = GetMissionRowLabel(missionRows.layout, row.code, missionRows.letterKind);
        const int step = BushouMissionCodeStep(row.code);
        // A row is dropped if its layout gives it no label, if its code has no line, or if the
        // letter's kind has hidden it. The others keep their places, so a hidden row leaves a gap.
        if (label < 0 || step < 0 || missionRows.hidden[at]) continue;
        draw(Row(list, {363, 321 + 26 * step, 226, 20}, row.labelWidth, GetSystemText(label),
                 Keep(missionRows.values[at]), 1, missionRows.valueStyle[at]));
    }
}
