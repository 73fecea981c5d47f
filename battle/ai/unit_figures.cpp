// A battle unit's figures every frame: each sub-unit stepped, the animation of the figures by the
// unit's order, and the soldiers' figures taken away as the troops no longer support them, from
// the side the blows came from (see war_unit.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_cues.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/order_queue.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "battle/war_figure_expiry.h"
#include "battle/war_figures.h"
#include "battle/war_helpers.h"
#include "battle/war_objects.h"
#include "battle/war_sub_units.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"
#include "sound/sound_entry.h"

namespace {

constexpr int kFiguresBudgetCap = 3000;
constexpr int kFiguresConcealed = 1;
// The five values index the weight table of RemoveLostFigures and name the sides FiguresInSide
// tests, so they must run from 0 without a gap, with this as their count.
constexpr int kFiguresSides = 5;
constexpr int kFiguresAny = 0;
constexpr int kFiguresFront = 1;
constexpr int kFiguresRear = 2;
constexpr int kFiguresFirstColumn = 3;
constexpr int kFiguresLastColumn = 4;
// A quarter and three quarters of pi: blows from within 45 degrees of the facing fall on the
// front, from 135 degrees on they fall on the rear, and between the two on a flank.
constexpr float kFiguresQuarter = 0.7853982f;
constexpr float kFiguresThreeQuarters = 2.3561945f;

// The motion class of an order kind: 0 standing, 1 moving, 2 fighting.
int FiguresMotionClass(int kind) {
    if (kind == kAiNone || kind == kAiIdle || kind == 23 || kind == 25 || kind >= 30 || kind < 0) return 0;
    if (kind == kAiAttack || kind == kAiTakePlace || kind == kAiSkirmish || kind == kAiEngage || kind == kAiAssaultPlace ||
        kind == kAiClash || (kind >= 16 && kind <= 22))
        return 2;
    return 1;
}

// The last figure slot of the sub-unit emptied: its figure goes to the expiry to die there.
// True when the sub-unit held a figure.
bool FiguresDropLast(SWarSubUnit& s) {
    // The search runs from the highest slot down, so one call takes one figure and those left stay
    // in the lower slots.
    for (int t = kWarSubUnitSlots - 1; t >= 0; --t) {
        SSubUnitFigure& f = s.figures[static_cast<std::size_t>(t)];
        if (f.mainFigure == -1) continue;
        const int dying = f.mainFigure;
        // The slot gives up the id before the hand-over, so the slot's release below finds -1
        // there and not the figure that now belongs to the expiry.
        f.mainFigure = -1;
        if (CWarFigureExpiry* expiry = GetWarFigureExpiry()) {
            expiry->Add(dying);
        } else {
            // With no expiry to let it die in, the figure is released at once.
            ReleaseWarFigure(dying);
        }
        ReleaseSubUnitFigure(f);
        return true;
    }
    return false;
}

// Slots are numbered row by row from the front. With 4 columns and 3 rows the front is 0-3, the
// rear 8-11, the first column 0, 4, 8 and the last 3, 7, 11. The columns must not be 0, because of
// the remainder.
bool FiguresInSide(int side, int i, int cols, int rows) {
    switch (side) {
        case kFiguresFront: return i < cols;
        case kFiguresRear: return i >= cols * (rows - 1) && i < cols * rows;
        case kFiguresFirstColumn: return i % cols == 0;
        case kFiguresLastColumn: return i % cols == cols - 1;
        default: return true;
    }
}

}  // namespace

int CWarUnit::CountSubUnitFiguresOfUnit() const {
    int n = 0;
    for (int g = 0; g < subUnitCount; ++g) n += CountWarSubUnits(subUnits[static_cast<std::size_t>(g)]);
    return n;
}

int CWarUnit::GetFigureBudgetStage27() const {
    if (!IsBattleStageKind27() || record == nullptr) return 0;
    const int k = record->GetKindId3();
    // The most sub-units the kind may show. The result runs from 6 to this number: at 48, no
    // troops give 6, 2500 give 0.5 * 42 + 6 = 27, and 5000 or more give 48. The 0.1 keeps a
    // product just under a whole number from being cut down by one.
    const int c = k == 22 ? 20 : (k >= 23 && k <= 25) ? 15 : 48;
    const float t = static_cast<float>(std::clamp(record->GetTroops(), 0, 5000));
    return static_cast<int>(t / 5000.0f * static_cast<float>(c - 6) + 0.1f) + 6;
}

int CWarUnit::GetFigureBudget() const {
    if (IsBattleStageKind27()) return GetFigureBudgetStage27();
    if (record == nullptr) return 0;
    const int k = GetFigureTroopKind();
    const int troops = std::clamp(record->GetTroops(), 0, 30000);
    const int c = IsHeikaType1(k) ? 2 : IsHeikaType4(k) ? 1 : kWarSubUnitSlots;
    // Multiplying first keeps the share of a part-filled sub-unit. If a sub-unit stood for 500
    // troops and held 2 figures, 1250 troops would give 1250 * 2 / 500 = 5 figures. No troops give
    // 0.
    return std::min(kFiguresBudgetCap, troops * c / GetTroopsPerSubUnit(k));
}

SWarSubUnit* CWarUnit::PickSubUnitForLoss(int lossSide, int cols, int rows, int key) {
    std::array<SWarSubUnit*, kSubUnits> candidates{};
    int count = 0;
    // The first round takes live sub-units of the struck side, the second any live one. The second
    // runs only when the first found none, so no sub-unit is entered twice.
    for (const bool anySide : {false, true}) {
        for (int g = 0; g < subUnitCount; ++g) {
            SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
            if (!IsSubUnitLive(s) || (!anySide && !FiguresInSide(lossSide, s.layoutIndex, cols, rows))) continue;
            candidates[static_cast<std::size_t>(count++)] = &s;
        }
        if (count > 0) break;
    }
    if (count == 0) return nullptr;
    // The clock is the same for all losses of one call, so the key, a different number for each
    // loss, sets their draws apart.
    return candidates[static_cast<std::size_t>(SeededRandom(count, 1, GetWarClock(), 2, key, 0, 0))];
}

int CWarUnit::RemoveLostFigures() {
    int cols = 1;
    int rows = 1;
    (void)CountFormationRows(&cols, &rows, false);
    const int figures = CountSubUnitFiguresOfUnit();
    const int budget = GetFigureBudget();
    // Figures are only ever taken away here: a budget above the count leaves the unit as it is.
    if (budget >= figures) return figures;
    std::array<int, kFiguresSides> weight{};
    float me[3];
    GetWarUnitRecordPosition(this, me);
    const float hs = std::sin(facing);
    const float hc = std::cos(facing);
    for (const SWarAttacker& a : attackers) {
        if (a.unit == nullptr) continue;
        if (a.unit->record != nullptr && IsHeikaType2(a.unit->record->GetHeikaId())) {
            // Blows of this troop kind count for no side, whatever direction they came from.
            weight[kFiguresAny] += a.value;
            continue;
        }
        float at[3];
        GetWarUnitRecordPosition(a.unit, at);
        float dx = at[0] - me[0];
        float dz = at[2] - me[2];
        const float len = std::sqrt(dx * dx + dz * dz);
        // An attacker on the very same point keeps a zero direction. Its angle then comes out as
        // 90 degrees and its blows go to the last column.
        if (len > 0.0f) {
            dx /= len;
            dz /= len;
        }
        // The facing is (sin, cos) in x and z, so the sum is the cosine of the angle to the
        // attacker. The clamp keeps a rounding error from taking acos out of its range.
        const float c = std::acos(std::clamp(dx * hs + dz * hc, -1.0f, 1.0f));
        if (c < kFiguresQuarter) {
            weight[kFiguresFront] += a.value;
        } else if (c < kFiguresThreeQuarters) {
            // The sign tells the flanks apart: at facing 0 an attacker toward negative x strikes
            // the first column, one toward positive x the last.
            weight[hc * dx - hs * dz < 0.0f ? kFiguresFirstColumn : kFiguresLastColumn] += a.value;
        } else {
            weight[kFiguresRear] += a.value;
        }
    }
    int total = 0;
    for (const int w : weight) total += w;
    // Without any weight there would be nothing to draw from, so the losses may then fall
    // anywhere.
    if (total == 0) {
        weight[kFiguresAny] = 1;
        total = 1;
    }
    for (int n = figures - budget; n >= 1; --n) {
        const int r = SeededRandom(total, 1, GetWarClock(), 2, n, 0, 0);
        int side = kFiguresAny;
        int sum = 0;
        // Each side is drawn in proportion to its blows. With 30 on the front and 10 on the rear
        // the total is 40: a draw of 29 picks the front, one of 30 the rear.
        for (int k = 0; k < kFiguresSides; ++k) {
            sum += weight[static_cast<std::size_t>(k)];
            if (sum > r) {
                side = k;
                break;
            }
        }
        // The grid measured before the losses is used throughout, since the layout indices still
        // refer to it.
        SWarSubUnit* s = PickSubUnitForLoss(side, cols, rows, n);
        if (s == nullptr) break;
        (void)FiguresDropLast(*s);
        // Only live sub-units are picked, so each is counted out once, when its last figure goes.
        if (!IsSubUnitLive(*s)) --liveSubUnitCount;
    }
    int newCols = 1;
    int newRows = 1;
    (void)CountFormationRows(&newCols, &newRows, false);
    // While the number of columns stays the same, nobody moves and an emptied sub-unit leaves its
    // gap.
    if (newCols != cols) {
        // The live sub-units close up from the front into the new grid.
        const auto holder = [this](int slot) -> SWarSubUnit* {
            for (int g = 0; g < subUnitCount; ++g) {
                SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
                if (IsSubUnitLive(s) && s.layoutIndex == slot) return &s;
            }
            return nullptr;
        };
        for (int r = 0;; ++r) {
            bool more = false;
            for (int c = 0; c < newCols; ++c) {
                const int s = r * newCols + c;
                if (s >= liveSubUnitCount) break;
                more = true;
                if (holder(s) != nullptr) continue;
                SWarSubUnit* moved = nullptr;
                // An empty slot is filled from the old grid, looking sideways and backward in
                // widening diagonals. Going from 5 columns to 4, slot 6 (row 1, column 2) tries
                // the old places 8 and 12, then 9, 13 and 17.
                for (int d = 2; moved == nullptr && d < rows + cols; ++d) {
                    for (int t = 0; t < d && moved == nullptr; ++t) {
                        const int column = c + d - 1 - t;
                        const int old = column + (r + t) * cols;
                        if (column < c || column >= cols || old >= subUnitCount) continue;
                        moved = holder(old);
                    }
                }
                // Failing that, the first live one behind the slot, from the slot's place in the
                // table round to its start.
                for (int g = 0; moved == nullptr && g < subUnitCount; ++g) {
                    SWarSubUnit& x = subUnits[static_cast<std::size_t>((s + g) % subUnitCount)];
                    // Nobody from ahead of the slot is taken, so this search opens no gap in the
                    // places already filled.
                    if (IsSubUnitLive(x) && x.layoutIndex >= s) moved = &x;
                }
                if (moved != nullptr) moved->layoutIndex = s;
            }
            if (!more) break;
        }
    }
    return CountSubUnitFiguresOfUnit();
}

int CWarUnit::RemoveLostFiguresStage27() {
    // The budget counts sub-units here, not figures. With 48 sub-units and a budget of 27 the
    // entries 47 down to 27 are emptied; a budget above the count makes this negative and the loop
    // does nothing.
    const int a = subUnitCount - GetFigureBudgetStage27();
    for (int g = subUnitCount - 1; g >= 0 && g >= subUnitCount - a; --g) {
        SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
        bool had = false;
        while (FiguresDropLast(s)) had = true;
        // The sub-unit count is not lowered, so the same entries are visited again next time; only
        // one that still held a figure may lower the live count.
        if (had) --liveSubUnitCount;
    }
    return CountSubUnitFiguresOfUnit();
}

void CWarUnit::UpdateFigures(unsigned elapsedSteps) {
    // A unit without troops leaves here, so its remaining figures are neither stepped nor taken
    // away by this method.
    if (subUnitCount == 0 || IsWarUnitWithoutTroops(this)) return;
    const int state = battle_butai_field::GetFieldState(*record);
    const bool visible = onWeaponCell == 0 && state != kGarrisonedState;
    const bool targeted = GetCurrentOrderTargetUnit(this) != nullptr;
    const float speed = 1.5f * GetWarUnitMoveDistance(this);
    int display = 2;
    // A unit on a siege weapon or in garrison gets 2 whatever its detail level, the same value as
    // the levels above 2.
    if (visible) display = detailLevel <= 1 ? 0 : detailLevel == 2 ? 1 : 2;
    float p[3];
    GetWarUnitRecordPosition(this, p);
    const vhgl::S_VECTOR4 fallback{p[0], GetWarUnitGroundHeight(this), p[2], 1.0f};
    const auto step = [&](SWarSubUnit& s) {
        s.speed = speed;
        SetWarUnitsVisible(s, display);
        StepSubUnit(s, fallback, false, targeted, elapsedSteps);
    };
    for (int g = 0; g < subUnitCount; ++g) step(subUnits[static_cast<std::size_t>(g)]);
    step(leaderFigure);
    for (SWarSubUnit& x : extraFigures) step(x);
    if (figure >= 0) {
        UpdateLeaderMarker();
        SetUnitFigureVisible(figure, visible);
        figures::SetFigurePose(figure, {p[0], p[1], p[2], 1.0f}, facing);
    }
    const int m = FiguresMotionClass(GetOrderKind(this, 0));
    int cols = 1;
    (void)CountFormationRows(&cols, nullptr, false);
    const bool chosen = selected != 0 || inBox != 0;
    const bool concealed = state == kFiguresConcealed;
    const bool ownSide = IsPlayerSideUnit(this);
    const bool type2 = IsHeikaType2(GetFigureTroopKind());
    for (int g = 0; g < subUnitCount; ++g) {
        SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
        // In a fight only the front row takes the fighting motion and the rows behind stand: with
        // 4 columns, layout index 4 and up. Troops of type 2 fight in every row.
        const int mode = !type2 && m == 2 && s.layoutIndex >= cols ? 0 : m;
        SetSubUnitAnimState(s, mode, chosen, selected != 0, concealed, ownSide);
    }
    // The leader and the extra figures have no fighting motion here: they move or stand.
    const int single = m == 1 ? 1 : 0;
    SetSubUnitAnimState(leaderFigure, single, chosen, selected != 0, concealed, ownSide);
    for (SWarSubUnit& x : extraFigures) SetSubUnitAnimState(x, single, chosen, selected != 0, concealed, ownSide);
    // The losses come last because they may renumber the layout, while the animation above relies
    // on the columns read before.
    if (IsBattleStageKind27()) {
        (void)RemoveLostFiguresStage27();
    } else {
        (void)RemoveLostFigures();
    }
}

void CWarUnit::ReleaseFigures() {
    // The whole table is released, not just the entries in use.
    for (SWarSubUnit& s : subUnits) ReleaseSubUnit(s);
    ReleaseSubUnit(leaderFigure);
    for (SWarSubUnit& x : extraFigures) ReleaseSubUnit(x);
    // With the count at 0, UpdateFigures returns at its first test.
    subUnitCount = 0;
    liveSubUnitCount = 0;
    if (figure >= 0) ReleaseWarFigure(figure);
    // Forgetting the figure and the sound handles lets this method run twice without releasing or
    // stopping anything a second time.
    figure = -1;
    for (std::uint32_t* h : {&lineSoundHandle, &combatSoundHandle, &spareSoundHandle, &marchSoundHandle}) {
        if (*h != 0) (void)StopSe(*h, 0);
        *h = 0;
    }
    lineSoundId = -1;
    marchSoundId = -1;
}
