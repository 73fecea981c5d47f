/*
 * Changes how officers feel about each other and derives two stored results: a relation mark for
 * each direction of a pair and a standing total for each officer. A change enters at
 * ChangeBushouIntimacy and runs per direction through ChangeOneWay: WorkOutDelta sizes it, the
 * clamped raw value is stored, the mark is derived from that value, then both officers' totals
 * follow. Totals come from a fresh walk over the records or from an IntimacyFeltSums kept across a
 * run of changes. UpdateRelationMarksPairByPair repeats the mark rules of
 * UpdateBushouRelationEvents over cached facts, so a rule changed in one must change in the other.
 */
#include "rules/bushou_intimacy.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "data/game.h"
#include "platform/vectors.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_skills.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// The raw range is lopsided: it goes up to the largest signed byte, while marks stop at 100. A raw
// value above 100 therefore acts as a reserve that later falls use up before the mark moves.
constexpr int kRawMin = -100;
constexpr int kRawMax = 127;
constexpr int kMarkMin = -100;
constexpr int kMarkMax = 100;
constexpr int kCompatibilityMax = 149;
constexpr int kCompatibilityCircle = 150;
constexpr int kCompatibilityFar = 74;
constexpr int kNear = 5;
constexpr int kFar = 30;
constexpr int kReputeMax = 5000;
constexpr int kReputeCodeCount = 5;
constexpr int kReputeDivisor = 666;
constexpr int kBondFloor = 70;
constexpr int kFactorNoBond = 80;
constexpr int kFactorLowBond = 90;
constexpr int kFactorBond = 100;
constexpr int kTotalMax = 65535;
constexpr int kCityWorth = 500;
constexpr int kTreasureItem = 214;
constexpr int kTreasureValueMax = 9999;
constexpr int kSpecialOfficerWorth = 2500;
constexpr int kStandingSkill = 9;

// Both tables are indexed by the kind less the first kind of its group, so their order must follow
// IntimacyChangeKind.
constexpr std::array<int, 4> kRiseBase = {1, 3, 5, 10};
constexpr std::array<int, 4> kFallBase = {-1, -3, -5, -10};

constexpr int kSeFall = 9;
constexpr int kSeRise = 7;
constexpr int kMsgChange = 12997;
constexpr int kMsgChangeWithExtra = 12998;
constexpr int kMsgCapReached = 12999;
constexpr int kHistChange = 13000;

// The SeededRandom value (0 or 1) of the pair today.
int PairDraw(const CBushou* p, const CBushou* q) {
    // The ids go in as p then q, so the draw of q toward p is a separate one and may differ.
    return SeededRandom(2, 1, ReadOwnBushouId(p), ReadOwnBushouId(q), 0, 0, 0);
}

bool InRelationRange(int id) { return id >= 0 && id < CBushou::kRelationCount; }

// An id without a relation column reads as 0. The lower clamp matters because a signed byte can
// hold values down to -128.
int RawToward(const CBushou& p, int q) {
    return InRelationRange(q) ? std::clamp<int>(p.intimacy[static_cast<std::size_t>(q)], kRawMin, kRawMax) : 0;
}

// How hard the two forces stand against each other when one judges the other's reputation.
int ReputeDivisor(const CBushou* p, const CBushou* q) {
    // The divisor weakens good reputation only; both callers of this rule count a bad one in full.
    // Hostile rulers give 4, officers of hostile forces 2, and everyone else 1, including an
    // officer without a force.
    const int fp = GetBushouForceId(p);
    const int fq = GetBushouForceId(q);
    if (IsBushouRuler(p) && IsBushouRuler(q) && AreForcesHostile(fp, fq, false, true)) return 4;
    if (fp >= 0 && fq >= 0) return AreForcesHostile(fp, fq, false, true) ? 2 : 1;
    return 1;
}

// The change of p toward q, and the extra that the messages report.
struct IntimacyDelta {
    int delta = 0;
    int extra = 0;
};

// The same draw of 0 or 1 feeds each random part of one change, so the parts rise together instead
// of varying separately. A kind outside the known ones with amount 0 leaves the delta at 0.
IntimacyDelta WorkOutDelta(const CBushou* p, const CBushou* q, int kind, int bonusKind, int amount) {
    const int g = GetCompatibilityDistance(p, q);
    const int draw = PairDraw(p, q);
    const bool playerTimer = IsPlayerBushouRecord(p) && IsPlayerTimerActiveB(q);
    IntimacyDelta out;
    // The rise test comes first, so a positive amount counts as a rise whatever the kind. The
    // table is read only when amount is 0, which here means that the kind is one of the four
    // rises.
    if ((kind >= kIntimacyRise1 && kind <= kIntimacyRise10) || amount > 0) {
        const int base = amount != 0 ? amount : kRiseBase[static_cast<std::size_t>(kind - kIntimacyRise1)];
        const int r = g <= kFar ? draw : 0;
        out.extra = bonusKind == kIntimacyBonusRise ? draw + 1 : 0;
        const int near = g <= kNear ? 1 : 0;
        const int s = base + r + out.extra + near;
        const int bonus = playerTimer ? draw + 2 : 0;
        // A sum of 1 or more gains 2 on top. Example: kIntimacyRise5 at distance 3 with draw 1 and
        // the rise bonus gives 5 + 1 + 2 + 1 = 9, and so a delta of 11; with the player's timer
        // running, 3 more go in first and the delta is 14.
        out.delta = s + bonus + 2 * std::min(s + bonus, 1);
    } else if (kind == kIntimacyPlain && amount == 0) {
        // A plain meeting yields 1 to 4: 1 as it is, 1 or 2 more with the rise bonus, and 1 more
        // while the player's timer runs.
        out.extra = bonusKind == kIntimacyBonusRise ? GetIntimacyDraw(p, q) : 0;
        out.delta = out.extra + 1 + (playerTimer ? 1 : 0);
    } else if ((kind >= kIntimacyFall1 && kind <= kIntimacyFall10) || amount < 0) {
        const int base = amount != 0 ? amount : kFallBase[static_cast<std::size_t>(kind - kIntimacyFall1)];
        // Distance works the other way round from a rise: a close pair is spared the draw, and a
        // pair beyond 30 loses one more. Example: kIntimacyFall5 at distance 40 with draw 1 and
        // the fall bonus gives -5 - 2 - 1 - 1 = -9.
        const int r = g > kNear ? draw : 0;
        const int extra = bonusKind == kIntimacyBonusFall ? draw + 1 : 0;
        const int far = g > kFar ? 1 : 0;
        out.delta = base - extra - r - far;
        // The extra is reported as a negative number so that the notice can subtract it from the
        // change of the mark for falls as it does for rises.
        out.extra = -extra;
    }
    return out;
}

void StoreStandingTotal(CBushou* officer, long felt);

// The index of the record among the game's officers, -1 for a record outside them.
int RowOf(const CBushou* officer) {
    // The result is an index into the records, not an officer id. The -1 is passed on to Moved,
    // which ignores it, because the sums cover only rows of the game's own records.
    const auto& all = GetGameData().bushous;
    if (officer < all.data() || officer >= all.data() + all.size()) return -1;
    return static_cast<int>(officer - all.data());
}

void ChangeOneWay(CBushou* p, CBushou* q, int kind, bool notice, int bonusKind, int amount, bool capNotice,
                  IntimacyFeltSums* sums) {
    // The mark toward the player's officer is brought up to date silently before the raw value
    // moves. The later call then compares against a current mark and reports this change alone.
    if (IsPlayerBushouRecord(q)) UpdateBushouRelationEvents(p, q, false, 0, 0, false);
    const IntimacyDelta d = WorkOutDelta(p, q, kind, bonusKind, amount);
    const int qId = ReadOwnBushouId(q);
    if (InRelationRange(qId)) {
        const int old = RawToward(*p, qId);
        const int now = std::clamp(old + d.delta, kRawMin, kRawMax);
        p->SetIntimacyRaw(qId, static_cast<std::int8_t>(now));
        // The sums get the clamped values, not the delta, so that they match what is stored.
        // Example: a raw 125 with a delta of 14 becomes 127, and the sum must grow by 2.
        if (sums != nullptr) sums->Moved(RowOf(p), qId, old, now);
    }
    UpdateBushouRelationEvents(p, q, notice, bonusKind, d.extra, capNotice);
    // The land's feeling toward q moved with p's intimacy, so q's standing total is taken again
    // as well as p's: a saved game recomputes every total when it is read, and play must agree.
    if (sums == nullptr) {
        RecalcBushouIntimacySums(p);
        if (q != nullptr && q != p) RecalcBushouIntimacySums(q);
    } else {
        // This has to come after Moved, since the totals are read from the sums. An officer whose
        // id has no relation column gets a total with no feeling in it, as in
        // RecalcBushouIntimacySums.
        for (CBushou* o : {p, q}) {
            const int id = ReadOwnBushouId(o);
            if (id >= 0) StoreStandingTotal(o, InRelationRange(id) ? sums->Toward(id) : 0);
            if (q == p) break;
        }
    }
}

bool IsPlayerTimerActive(const CBushou* officer, bool stampB) {
    const int id = ReadOwnBushouId(officer);
    const CBushou* player = GetPlayerBushou();
    if (id < 0 || player == nullptr || officer == player || id == GetPlayerBushouId()) return false;
    const CGame& game = GetGameData();
    const unsigned uid = static_cast<unsigned>(id);
    const int stamp = stampB ? game.player.GetDayStampB(uid) : game.player.GetDayStampA(uid);
    // The timer ends on the stamped day itself: with a stamp of 101 it runs on day 100 and no
    // longer on day 101.
    if (game.GetDayCount() >= stamp) return false;
    return !IsFoeLinked(officer, player) && !IsFoeLinked(player, officer);
}

}  // namespace

int GetIntimacyDraw(const CBushou* p, const CBushou* q) { return PairDraw(p, q) + 1; }

// The distance is the shorter way round a circle of 150 places. Example: 10 and 140 lie 130 apart
// one way and 20 the other, so the result is 20. Exact opposites, such as 0 and 75, would give 75
// and are held to 74.
int GetCompatibilityDistance(const CBushou* p, const CBushou* q) {
    if (p == nullptr || q == nullptr) return 0;
    const int cp = std::min<int>(p->compatibility, kCompatibilityMax);
    const int cq = std::min<int>(q->compatibility, kCompatibilityMax);
    const int d = std::abs(cp - cq);
    return std::clamp(std::min(d, kCompatibilityCircle - d), 0, kCompatibilityFar);
}

// A null record or two records with the same id change nothing. With both, the second direction
// works out its own delta from its own draw and timer test, so the two officers may move by
// different amounts. Both directions receive the notice flags, but only the one toward the
// player's officer can speak.
void ChangeBushouIntimacy(CBushou* a, CBushou* b, int kind, bool both, bool notice, int bonusKind, int amount,
                          bool capNotice, IntimacyFeltSums* sums) {
    if (a == nullptr || b == nullptr || ReadOwnBushouId(a) == ReadOwnBushouId(b)) return;
    ChangeOneWay(a, b, kind, notice, bonusKind, amount, capNotice, sums);
    if (both) ChangeOneWay(b, a, kind, notice, bonusKind, amount, capNotice, sums);
}

void UpdateBushouRelationEvents(CBushou* p, const CBushou* q, bool notice, int bonusKind, int extra, bool capNotice) {
    if (p == nullptr || q == nullptr) return;
    const int qId = ReadOwnBushouId(q);
    // Kinship is tested before hatred, so a spouse who is also a foe still gets 100. Both fixed
    // cases return before the messages and the history entry.
    if (IsSameSwornGroup(p, q) || IsSpouseOf(p, q) || IsSpouseOf(q, p) || IsParentOrChild(p, q)) {
        p->SetIntimacyMark(qId, kMarkMax);
        return;
    }
    // This works in one direction only: the foe's own mark toward p is not set here. The pair pass
    // tests the same link as p's foe field naming q.
    if (IsFoeLinked(q, p)) {
        p->SetIntimacyMark(qId, kMarkMin);
        return;
    }
    // This must be read before the new mark is stored, as the reported change is the difference
    // between the two.
    const int old = p->GetIntimacy(qId);
    const int divisor = ReputeDivisor(p, q);
    int terms = 0;
    // Each of q's reputations is weighed by p's own code for it, and a code of 5 or more weighs
    // -1, turning a good name into a dislike. Example: reputations 3000, -1000 and 0 with codes 4,
    // 2 and 1 and divisor 2 give 6000 - 2000 + 0 = 4000, which adds 4000 / 666 = 6 to the raw
    // value. Sums smaller than 666 either way add nothing.
    for (std::size_t k = 0; k < q->repute.size(); ++k) {
        const int rep = std::clamp<int>(q->repute[k], -kReputeMax, kReputeMax);
        const int w = p->reputeCode[k] < kReputeCodeCount ? p->reputeCode[k] : -1;
        terms += rep * w / (rep > 0 ? divisor : 1);
    }
    int j = std::clamp(RawToward(*p, qId) + terms / kReputeDivisor, kMarkMin, kMarkMax);
    const int bond = GetBushouKizunaId(p, q);
    // The floor comes before the cap, and the lowest cap is 80, so a bonded pair always ends
    // between 70 and its factor. Example: a raw 20 without reputation becomes 70 with a bond,
    // while a raw 95 without a bond is cut to 80.
    if (bond >= 0 && bond < CKizuna::kCount) j = std::max(j, kBondFloor);
    const int factor = GetRelationFactor(p, q);
    j = std::min(j, factor);
    p->SetIntimacyMark(qId, j);
    const int change = j - old;

    // The mark is already stored for any pair; from here on there is only reporting, and only for
    // a mark toward the player's officer that really moved.
    if (!IsPlayerBushouRecord(q) || change == 0) return;
    const int pId = ReadOwnBushouId(p);
    bool shown = false;
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    if (notice) {
        PlaySe(change < 0 ? kSeFall : kSeRise);
        m.ClearArgs();
        m.SetBushouArg(pId, 0);
        m.SetNumberArg(j, 0);
        // The change is that of the mark, which the cap may have cut, so the share left after the
        // extra can vanish. Example: a move from 78 to 80 with an extra of 2 leaves 0, and the
        // plain message reports the whole 2 instead.
        const int own = change - extra;
        if ((bonusKind == kIntimacyBonusRise && own >= 1) || (bonusKind == kIntimacyBonusFall && own <= -1)) {
            m.SetNumberArg(own, 1);
            m.SetNumberArg(extra, 2);
            win.ShowSpeakerMessage(pId, GetMessage(kMsgChangeWithExtra), 1);
        } else {
            m.SetNumberArg(change, 1);
            win.ShowSpeakerMessage(pId, GetMessage(kMsgChange), 1);
        }
        shown = true;
    }
    // The mark was already cut to the factor, so reaching it means standing at the cap. As a mark
    // of 100 is excluded, this speaks only for the caps of 80 and 90.
    if (capNotice && j != kMarkMax && change > 0 && j >= factor) {
        m.ClearArgs();
        m.SetBushouArg(pId, 0);
        win.ShowSpeakerMessage(pId, GetMessage(kMsgCapReached), 1);
        shown = true;
    }
    if (shown) win.CloseMessage(true);
    const int state = ReadBushouState(p);
    if ((state == kBushouFree || state == kBushouServing || state == kBushouCaptive) && (notice || capNotice)) {
        // The arguments are filled anew because the messages above left their own, and the history
        // line names both officers. They must be set before its text is fetched.
        m.ClearArgs();
        m.SetBushouArg(pId, 0);
        m.SetBushouArg(qId, 1);
        m.SetNumberArg(j, 0);
        int x = 0;
        int z = 0;
        GetBushouCityMapPosition(q, &x, &z);
        (void)AddBushouJishouEntry(GetGameData().GetDayCount(), pId, GetMessage(kHistChange), x, z);
    }
}

namespace {

// What the relation pass reads of one officer, read once.
struct RelationFacts {
    CBushou* record = nullptr;
    int id = -1;
    int sworn = -1;
    int father = -1;
    int mother = -1;
    int foe = -1;
    std::array<int, 3> spouse{};
    int force = -1;
    bool ruler = false;
    std::array<int, 3> repute{};
    std::array<int, 3> weight{};
    // The bond slots that hold a bond, in slot order: partner and bond record.
    int bondCount = 0;
    // ReadRelationFacts adds an entry for each slot that names a partner without checking for
    // room, so this must hold at least as many entries as an officer has bond slots.
    std::array<std::array<int, 2>, 6> bonds{};
};

RelationFacts ReadRelationFacts(CBushou* officer) {
    RelationFacts f;
    f.record = officer;
    f.id = ReadOwnBushouId(officer);
    f.sworn = ReadBushouId(officer->swornGroupId);
    f.father = ReadBushouId(officer->fatherId);
    f.mother = ReadBushouId(officer->motherId);
    f.foe = ReadBushouId(officer->linkedId4);
    for (std::size_t k = 0; k < f.spouse.size(); ++k) f.spouse[k] = ReadBushouId(officer->spouseId[k]);
    f.force = GetBushouForceId(officer);
    f.ruler = IsBushouRuler(officer);
    for (std::size_t k = 0; k < f.repute.size(); ++k) {
        // The clamp and the weight must stay the same as in UpdateBushouRelationEvents, or the two
        // ways of working out a mark drift apart.
        f.repute[k] = std::clamp<int>(officer->repute[k], -kReputeMax, kReputeMax);
        f.weight[k] = officer->reputeCode[k] < kReputeCodeCount ? officer->reputeCode[k] : -1;
    }
    for (std::size_t slot = 0; slot < officer->kizunaId.size(); ++slot) {
        const int partner = ReadBushouId(officer->kizunaPartnerId[slot]);
        if (partner < 0) continue;
        // A slot with a partner but a bond id out of range is kept as -1 rather than skipped. The
        // last slot naming a partner wins, so it must still hide an earlier slot with the same
        // partner.
        const int kind = officer->kizunaId[slot] < CKizuna::kCount ? officer->kizunaId[slot] : -1;
        f.bonds[static_cast<std::size_t>(f.bondCount++)] = {partner, kind};
    }
    return f;
}

bool InForceRange(int id) { return id >= 0 && id < CForce::kCount; }

// Empty places hold a negative id, so the id asked for must not be negative; the pair pass has
// ruled that out before it calls this.
bool Holds(const std::array<int, 3>& ids, int id) { return ids[0] == id || ids[1] == id || ids[2] == id; }

}  // namespace

// The facts can be read once up front because the loop writes nothing but marks, and no mark
// enters another mark. The raw values are read from the records as each pair comes up.
void UpdateRelationMarksPairByPair(std::span<CBushou* const> officers) {
    const CGame& game = GetGameData();
    std::vector<RelationFacts> facts;
    facts.reserve(officers.size());
    for (CBushou* officer : officers) facts.push_back(ReadRelationFacts(officer));

    // Which forces stand against each other, and the factor of each bond record.
    std::vector<std::uint8_t> hostile(static_cast<std::size_t>(CForce::kCount) * CForce::kCount);
    for (int a = 0; a < CForce::kCount; ++a) {
        for (int b = 0; b < CForce::kCount; ++b)
            hostile[static_cast<std::size_t>(a * CForce::kCount + b)] = AreForcesHostile(a, b, false, true) ? 1 : 0;
    }
    // These are the cases of GetRelationFactor, worked out once per bond record; the two must be
    // kept alike.
    std::array<int, CKizuna::kCount> bondFactor{};
    for (int k = 0; k < CKizuna::kCount; ++k) {
        const CKizuna& bond = game.kizunas[static_cast<std::size_t>(k)];
        if (bond.bondState == 0 && bond.bondGrade == 0) {
            bondFactor[static_cast<std::size_t>(k)] = kFactorLowBond;
        } else if ((bond.bondState == 0 && bond.bondGrade >= 1 && bond.bondGrade <= 4) || bond.bondState == 1 ||
                   bond.bondState == 2) {
            bondFactor[static_cast<std::size_t>(k)] = kFactorBond;
        } else {
            bondFactor[static_cast<std::size_t>(k)] = kFactorNoBond;
        }
    }
    const int player = ReadBushouId(game.player.bushouId);
    const int siblingLevel = GetKizunaLevel(kKizunaSibling);

    for (const RelationFacts& p : facts) {
        for (const RelationFacts& q : facts) {
            if (p.record == q.record || !InRelationRange(q.id)) continue;  // out of range: no mark to set
            // The player's pairs read his own bond table and an officer without an id reads as
            // nobody: both go the long way.
            if (p.id < 0 || p.id == player || q.id == player) {
                UpdateBushouRelationEvents(p.record, q.record, false, 0, 0, false);
                continue;
            }
            std::int8_t& mark = p.record->intimacyMark.Write()[static_cast<std::size_t>(q.id)];
            // The sworn ids need the test for 0 or more, since two officers without a group would
            // otherwise match on -1. The parent tests do without it because both officers' own ids
            // are known to be valid here.
            if ((p.sworn >= 0 && p.sworn == q.sworn) || Holds(q.spouse, p.id) || Holds(p.spouse, q.id) ||
                p.father == q.id || p.mother == q.id || q.father == p.id || q.mother == p.id) {
                mark = kMarkMax;
                continue;
            }
            if (p.foe == q.id) {
                mark = kMarkMin;
                continue;
            }
            // A force id out of range counts as hostile, as AreForcesHostile has it.
            const bool against = !InForceRange(p.force) || !InForceRange(q.force) ||
                                 hostile[static_cast<std::size_t>(p.force * CForce::kCount + q.force)] != 0;
            int divisor = 1;
            // The order is that of ReputeDivisor: two hostile rulers first, then the forces. An
            // officer without a force counts as hostile in the flag above, yet the second test
            // keeps the divisor at 1 unless both are rulers.
            if (p.ruler && q.ruler && against) {
                divisor = 4;
            } else if (p.force >= 0 && q.force >= 0) {
                divisor = against ? 2 : 1;
            }
            int terms = 0;
            for (std::size_t k = 0; k < q.repute.size(); ++k) {
                const int rep = q.repute[k];
                terms += rep * p.weight[k] / (rep > 0 ? divisor : 1);
            }
            int j = std::clamp(RawToward(*p.record, q.id) + terms / kReputeDivisor, kMarkMin, kMarkMax);
            // The bond that ties p to q, as GetBushouKizunaId finds it: the last of p's slots
            // that names q, given way to the siblings' kind of a level at least its own (the
            // other family kinds have already set the mark); none toward an officer whose
            // linked officer p is.
            int bond = -1;
            if (q.foe != p.id) {
                for (int n = 0; n < p.bondCount; ++n)
                    if (p.bonds[static_cast<std::size_t>(n)][0] == q.id) bond = p.bonds[static_cast<std::size_t>(n)][1];
                // A shared father or a shared mother is enough. The tests for 0 or more keep
                // officers with unknown parents from passing as siblings.
                const bool siblings = (p.father >= 0 && p.father == q.father) || (p.mother >= 0 && p.mother == q.mother);
                if (siblings && (bond < 0 || GetKizunaLevel(bond) <= siblingLevel)) bond = kKizunaSibling;
            }
            int factor = kFactorNoBond;
            if (bond >= 0 && p.id != q.id) {
                j = std::max(j, kBondFloor);
                factor = bondFactor[static_cast<std::size_t>(bond)];
            }
            // The value lies between -100 and 100 at this point, so the cast to a signed byte
            // loses nothing.
            mark = static_cast<std::int8_t>(std::min(j, factor));
        }
    }
}

// A bond of state 0 and grade 0 caps the mark at 90; state 0 with grades 1 to 4, and states 1 and
// 2, allow 100. Anything else, such as state 0 with grade 5 or a pair without ids, falls back to
// 80.
int GetRelationFactor(const CBushou* a, const CBushou* b) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0 || idA == idB) return kFactorNoBond;
    const int bond = GetBushouKizunaId(a, b);
    if (bond < 0 || bond >= CKizuna::kCount) return kFactorNoBond;
    const CKizuna& k = GetGameData().kizunas[static_cast<std::size_t>(bond)];
    if (k.bondState == 0 && k.bondGrade == 0) return kFactorLowBond;
    if (k.bondState == 0 && k.bondGrade >= 1 && k.bondGrade <= 4) return kFactorBond;
    if (k.bondState == 1 || k.bondState == 2) return kFactorBond;
    return kFactorNoBond;
}

namespace {

// Whether the land's feeling toward an officer counts this officer's raw intimacy.
bool FeelingCounts(const CBushou& other) {
    // An officer who moves into or out of these states changes how the land feels about others,
    // even though no raw value moves.
    const int state = ReadBushouState(&other);
    return state == kBushouFree || state == kBushouServing || state == kBushouCaptive || state == kBushouState6;
}

// The standing total of the officer, given the sum of how strongly the land feels about him and
// the value of his skill 9.
void StoreStandingTotalWith(CBushou* officer, long felt, int skill) {
    const CGame& game = GetGameData();
    long total = 0;
    // Size counts here, not sign, so a bad reputation raises the total as much as a good one.
    // Example: reputations 1200, -800 and 0, a felt sum of 34567 and a skill value of 3 give 2000
    // + 3456 + 300 = 5756.
    for (std::int16_t rep : officer->repute) total += std::abs(std::clamp<int>(rep, -kReputeMax, kReputeMax));
    total += felt / 10;
    if (skill > 0) total += static_cast<long>(skill) * kIntimacySkill9Factor;
    // The cities and the treasure depend on the officer's own post byte, while the worth of the
    // special officer also asks IsBushouRuler, which goes by the holder slot of the force.
    if (officer->post == kPostRuler) {
        const int force = GetBushouForceId(officer);
        total += static_cast<long>(kCityWorth) * ListForceCitiesById(force, nullptr);
        const CItem& treasure = game.items[kTreasureItem];
        if (force >= 0 && treasure.holderPlace == force)
            total += std::clamp<int>(treasure.itemValue, -1, kTreasureValueMax);
        const CBushou* special = FindBushou(ReadBushouId(game.state.specialOfficerId));
        if (IsBushouRuler(officer) && special != nullptr && force >= 0 &&
            GetCityForceIdById(ReadCityId(special->cityId)) == force)
            total += kSpecialOfficerWorth;
    }
    // The field has 16 bits, so the clamp must come before the cast: a total of 70000 would
    // otherwise wrap to 4464 instead of stopping at 65535.
    officer->intimacyTotal = static_cast<std::uint16_t>(std::clamp<long>(total, 0, kTotalMax));
}

void StoreStandingTotal(CBushou* officer, long felt) {
    StoreStandingTotalWith(officer, felt, GetBushouSkillValue(officer, kStandingSkill));
}

}  // namespace

namespace {

constexpr std::size_t kFeltColumns = CBushou::kRelationCount;
// The columns summed a vector at a time (a multiple of 16), and the rows whose 16-bit sums of
// values up to 127 cannot overflow.
constexpr std::size_t kFeltVectorColumns = kFeltColumns / 16 * 16;
// This gives 516 rows: 516 * 127 = 65532 still fits in 16 bits, and one more row could pass 65535.
// The limit rests on 127 being the largest size a raw value can count for.
constexpr int kFeltBlockRows = 65535 / kRawMax;

// Raising the value to -100 before taking its size makes a stored -128 count as 100, just as
// RawToward does. The __restrict pointers promise that the row and the sums do not overlap, which
// callers must honour.
template <std::size_t First, std::size_t Last>
void AddFeltRow(const std::int8_t* __restrict raw, std::uint16_t* __restrict sums) {
    for (std::size_t id = First; id < Last; ++id) {
        sums[id] = static_cast<std::uint16_t>(sums[id] + std::abs(std::max<int>(raw[id], kRawMin)));
    }
}

void AddFeltRowWhole(const std::int8_t* raw, std::uint16_t* sums) {
    AddFeltRow<0, kFeltVectorColumns>(raw, sums);
    AddFeltRow<kFeltVectorColumns, kFeltColumns>(raw, sums);
}

#if defined(__x86_64__) || defined(__i386__)
// The same with the wider vectors of processors that have them, chosen when the program runs.
[[gnu::target("avx2")]] void AddFeltRowWide(const std::int8_t* raw, std::uint16_t* sums) {
    AddFeltRow<0, kFeltVectorColumns>(raw, sums);
    AddFeltRow<kFeltVectorColumns, kFeltColumns>(raw, sums);
}

using AddFeltRowFunction = void (*)(const std::int8_t* raw, std::uint16_t* sums);
AddFeltRowFunction FeltRowAdder() {
    // The wide version may run only where the processor has AVX2, as its instructions would fault
    // elsewhere. Both versions use the same template and give the same sums.
    return platform::UsableVectorWidth() >= platform::VectorWidth::Wide ? &AddFeltRowWide : &AddFeltRowWhole;
}
#else
using AddFeltRowFunction = void (*)(const std::int8_t* raw, std::uint16_t* sums);
AddFeltRowFunction FeltRowAdder() { return &AddFeltRowWhole; }
#endif

}  // namespace

IntimacyFeltSums::IntimacyFeltSums() : felt_(kFeltColumns, 0) {
    const CGame& game = GetGameData();
    std::vector<std::uint16_t> block(kFeltColumns, 0);
    const AddFeltRowFunction addRow = FeltRowAdder();
    int rows = 0;
    // Empties the narrow 16-bit sums into the long ones. Resetting the row count belongs to it,
    // because that count is what keeps the narrow sums from overflowing.
    const auto addBlock = [&] {
        for (std::size_t id = 0; id < kFeltColumns; ++id) felt_[id] += block[id];
        std::fill(block.begin(), block.end(), std::uint16_t{0});
        rows = 0;
    };
    for (std::size_t n = 0; n < static_cast<std::size_t>(CBushou::kRelationCount); ++n) {
        const CBushou& other = game.bushous[n];
        // The next row is asked for while this one is added: the rows lie a whole record apart.
        if (n + 1 < static_cast<std::size_t>(CBushou::kRelationCount)) PrefetchRelationRow<false>(game.bushous[n + 1].intimacy.data());
        if (!FeelingCounts(other)) continue;
        addRow(other.intimacy.data(), block.data());
        if (++rows == kFeltBlockRows) addBlock();
    }
    // The last block is seldom full, so without this call the rows added since the last flush
    // would be lost.
    addBlock();
}

void IntimacyFeltSums::Moved(int row, int id, int old, int now) {
    // Rows outside the range were not summed by the constructor, so their changes must not be
    // added either.
    if (row < 0 || row >= CBushou::kRelationCount || !InRelationRange(id)) return;
    // The state is read now, not as it was when the sums were taken. An officer whose state
    // changed in between would be counted wrongly, so states must hold still while the sums are in
    // use.
    if (!FeelingCounts(GetGameData().bushous[static_cast<std::size_t>(row)])) return;
    // The sums hold sizes, so a change of sign can lower them: going from -20 to 15 takes 5 off.
    felt_[static_cast<std::size_t>(id)] += std::abs(now) - std::abs(old);
}

void RecalcBushouIntimacySums(CBushou* officer) {
    const int id = ReadOwnBushouId(officer);
    // A record without an id keeps the total it has. One with an id but no relation column still
    // gets a new total, with nothing felt.
    if (id < 0) return;
    const CGame& game = GetGameData();
    long felt = 0;
    if (InRelationRange(id)) {
        for (std::size_t n = 0; n < static_cast<std::size_t>(CBushou::kRelationCount); ++n) {
            const CBushou& other = game.bushous[n];
            if (FeelingCounts(other)) felt += std::abs(RawToward(other, id));
        }
    }
    StoreStandingTotal(officer, felt);
}

void RecalcBushouIntimacySumsOf(std::span<CBushou* const> officers) {
    // Row by row: each counted officer's raw values go into the sums of all officers at once.
    const IntimacyFeltSums felt;
    std::vector<int> skills(officers.size());
    // The skill values come back in the order of the officers, so both are read with the same
    // index below. Storing totals touches neither raw values nor states, which keeps the sums
    // valid through the loop.
    GetBushouSkillValueOf(officers, kStandingSkill, skills);
    for (std::size_t n = 0; n < officers.size(); ++n) {
        CBushou* officer = officers[n];
        const int id = ReadOwnBushouId(officer);
        if (id < 0) continue;
        StoreStandingTotalWith(officer, InRelationRange(id) ? felt.Toward(id) : 0, skills[n]);
    }
}

bool IsPlayerTimerActiveA(const CBushou* officer) { return IsPlayerTimerActive(officer, false); }
bool IsPlayerTimerActiveB(const CBushou* officer) { return IsPlayerTimerActive(officer, true); }

bool IsPlayerTimerActiveAById(std::uint32_t id) {
    // The id is checked while still unsigned, so a negative number passed in becomes a huge one
    // and gives false before the cast to int.
    return id < CBushou::kCount && IsPlayerTimerActiveA(FindBushou(static_cast<int>(id)));
}
bool IsPlayerTimerActiveBById(std::uint32_t id) {
    return id < CBushou::kCount && IsPlayerTimerActiveB(FindBushou(static_cast<int>(id)));
}
