/*
 * Brings officers in line with fixed tables: face sets from a change table, and historic bonds,
 * marriages and group ties from lists of officer ids. The monthly update runs the three bond
 * passes in that order, so a later pass meets the bonds an earlier one has just formed, and
 * FormBond or the grade check decides whether they give way. The setup flag opens conditions that
 * an ordinary month does not have, such as the story flags. A rank change also refreshes the face
 * set.
 */
#include "rules/bushou_monthly.h"

#include <algorithm>
#include <cstddef>

#include "app/xls_binary.h"
#include "data/game.h"
#include "data/kao_set_change.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/kizuna_rules.h"
#include "rules/record_ids.h"

namespace {

constexpr std::uint8_t kNoBondStepMode = 1;
constexpr std::size_t kOptionByte = 1;
constexpr std::uint8_t kHistoricOption = 2;
constexpr int kRankCount = 82;
constexpr int kYearMin = -400;
constexpr int kYearMax = 350;
constexpr int kDaysPerMonth = 30;
constexpr int kDaysPerYear = 360;

void RefreshKaoSet(const CXLSBinary& table, CBushou& officer) {
    // Dead officers keep the face set they have; a result outside the table below likewise leaves
    // the old one in place.
    if (officer.state == kBushouDead) return;
    const int face = EvaluateFaceSetChange(table, officer.id);
    if (face >= 0 && face < CKaoSet::kCount) officer.faceSetId = static_cast<std::int16_t>(face);
}

bool IsActive(const CBushou* officer) {
    const int state = ReadBushouState(officer);
    return state == kBushouFree || state == kBushouServing;
}

bool IsStoryFlagSet(int flag) {
    if (flag < 0 || flag >= 100) return false;
    const auto& bits = GetGameData().state.scenarioFlagBits;
    // Eight flags to a byte, lowest bit first: flag 13 is bit 5 of byte 1.
    return (bits[static_cast<std::size_t>(flag / 8)] >> (flag % 8) & 1) != 0;
}

bool IsUnplayed(const CBushou* a, const CBushou* b) { return !IsPlayerBushouRecord(a) && !IsPlayerBushouRecord(b); }

bool Related(const CBushou* a, const CBushou* b) { return GetBushouRelationLevel(a, b) >= 1; }

// Forms the bond unless the two already share it: a first bond outright, else in place of the
// one they share when it gives way.
void FormBond(CBushou* x, CBushou* y, int kizunaId) {
    const int present = GetBushouKizunaId(x, y);
    if (present == kizunaId) return;
    if (present < 0 || present >= CKizuna::kCount) {
        FormBushouKizuna(x, y, kizunaId, false, false);
    } else {
        (void)TryFormBushouKizuna(x, y, kizunaId, false, false, false);
    }
}

// Each need set in the row must hold, and a row without needs holds in any month. The ruler needs
// depend on the order of the two officers in the row.
bool MonthRuleHolds(const HistoricKizunaRow& row, const CBushou* a, const CBushou* b, int year) {
    if (row.monthNeeds & kKizunaNeverMonthly) return false;
    if ((row.monthNeeds & kKizunaNeedUnplayed) && !IsUnplayed(a, b)) return false;
    if ((row.monthNeeds & kKizunaNeedSameForce) && !AreBushouSameForce(a, b)) return false;
    if ((row.monthNeeds & kKizunaNeedFirstRuler) && !IsBushouRuler(a)) return false;
    if ((row.monthNeeds & kKizunaNeedSecondRuler) && !IsBushouRuler(b)) return false;
    if ((row.monthNeeds & kKizunaNeedYear) && year < row.monthYear) return false;
    return true;
}

void FormHistoricBonds(bool setup, bool opt2, int year) {
    for (const HistoricKizunaRow& row : kHistoricKizunaRows) {
        CBushou* a = FindBushou(row.first);
        CBushou* b = FindBushou(row.second);
        CBushou* c = row.third >= 0 ? FindBushou(row.third) : nullptr;
        if (a == nullptr || b == nullptr || (row.third >= 0 && c == nullptr)) continue;
        // Only setup together with the historic option forms bonds for officers who are neither
        // free nor serving.
        const bool anyActivity = setup && opt2;
        if (!anyActivity && (!IsActive(a) || !IsActive(b) || (c != nullptr && !IsActive(c)))) continue;
        if (!Related(a, b) || (c != nullptr && (!Related(a, c) || !Related(b, c)))) continue;
        // Rows marked always and the historic option apply in both kinds of run, the month rule
        // only outside setup. Story flags and setup years count only during setup, and a setup
        // year of 0 means that the row has none.
        const bool now = row.always || opt2 || (!setup && MonthRuleHolds(row, a, b, year));
        const bool historic = IsStoryFlagSet(row.storyFlag) || (row.setupYear != 0 && year >= row.setupYear);
        if (!now && !(setup && historic)) continue;
        FormBond(a, b, row.kizunaId);
        // A row of three forms the bond between all three pairs, which is why the relation test
        // above covers each pair too.
        if (c != nullptr) {
            FormBond(a, c, row.kizunaId);
            FormBond(b, c, row.kizunaId);
        }
    }
}

void FormHistoricMarriages(bool setup, int year) {
    for (const HistoricMarriageRow& row : kHistoricMarriageRows) {
        CBushou* a = FindBushou(row.first);
        CBushou* b = FindBushou(row.second);
        if (a == nullptr || b == nullptr || !IsActive(a) || !IsActive(b) || !Related(a, b)) continue;
        // Officers of different forces can still marry if at least one of them is free.
        if (GetBushouForceId(a) != GetBushouForceId(b) && a->state != kBushouFree && b->state != kBushouFree)
            continue;
        // Outside setup a pair that includes the player's officer is left alone.
        if (!setup && !IsUnplayed(a, b)) continue;
        if ((row.year != 0 && year >= row.year) || (setup && IsStoryFlagSet(row.storyFlag)))
            FormBond(a, b, kMarriageKizuna);
    }
}

void FormHistoricGroups(bool setup) {
    const CGame& game = GetGameData();
    // Whole years since the start month are added to the clamped start year: start month 3 and day
    // 300 give (300 + 90) / 360 = 1 year, while day 269 still gives 0.
    const int year = std::clamp<int>(game.state.startYear, kYearMin, kYearMax) +
                     (game.state.dayCount + game.state.startMonth * kDaysPerMonth) / kDaysPerYear;
    const int groupGrade = game.kizunas[kGroupKizuna].bondGrade;
    for (const HistoricGroupRow& row : kHistoricGroupRows) {
        CBushou* a = FindBushou(row.first);
        CBushou* b = FindBushou(row.second);
        if (a == nullptr || b == nullptr) continue;
        const int sa = ReadBushouState(a);
        const int sb = ReadBushouState(b);
        if (sa < 0 || sa > kBushouServing || sb < 0 || sb > kBushouServing || !Related(a, b)) continue;
        const int present = GetBushouKizunaId(a, b);
        // A bond of the same or a higher grade stays. This also passes over pairs that already
        // have the group bond.
        if (present >= 0 && present < CKizuna::kCount &&
            game.kizunas[static_cast<std::size_t>(present)].bondGrade >= groupGrade)
            continue;
        // Different forces are accepted when at least one of the two belongs to no corps.
        const bool noCorps = ReadGundanId(a->gundanId) < 0 || ReadGundanId(b->gundanId) < 0;
        if (!AreBushouSameForce(a, b) && !noCorps) continue;
        if (!setup && !IsUnplayed(a, b)) continue;
        if (year >= row.year) FormBond(a, b, kGroupKizuna);
    }
}

}  // namespace

void RefreshBushouKaoSets() { RefreshBushouKaoSetsFrom(GetFaceSetChangeTable()); }

void RefreshBushouKaoSetsFrom(const CXLSBinary& table) {
    for (CBushou& officer : GetGameData().bushous) RefreshKaoSet(table, officer);
}

void UpdateMonthlyKizuna(bool setup) {
    const CGame& game = GetGameData();
    // This mode turns off all three passes, during setup as well.
    if (game.scenario.codeA == kNoBondStepMode) return;
    const bool opt2 = game.scenario.bytesB[kOptionByte] == kHistoricOption;
    const int year = game.GetYear();
    FormHistoricBonds(setup, opt2, year);
    FormHistoricMarriages(setup, year);
    FormHistoricGroups(setup);
}

void SetBushouRank(std::uint32_t id, int rank) {
    if (id >= CBushou::kCount) return;
    CBushou& officer = GetGameData().bushous[id];
    // A rank outside 0 to 81 clears the field to kNoId8 instead of being refused.
    officer.rankId = rank >= 0 && rank < kRankCount ? static_cast<std::uint8_t>(rank) : kNoId8;
    // Must follow the store above: the evaluation is given only the table and the officer's id,
    // not the new rank.
    RefreshKaoSet(GetFaceSetChangeTable(), officer);
}
