/*
 * Spreads fires over the battlefield as chains of points: an origin, an inner ring of six, an
 * outer ring of twelve and three fans of five stretched downwind. The saved part of a chain (side,
 * cell, clock, length, lit bits) lives in a plan record of the battle, while effects, sounds and
 * light live in the matching SChain. Start claims a free record and lights the origin and what it
 * can of the inner ring; Advance then moves the clock, lights later stages as their times are
 * crossed and otherwise lets points burn out. Lit points raise counters on nearby cells, and the
 * queries at the end read those counters or the records.
 */
#include "battle/war_effect_chains.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "march/battle_record_fields.h"
#include "render/render_manager.h"
#include "render/stage_render_set.h"
#include "rules/random.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr float kChainPi = 3.14159265358979f;
// A sixteenth of a turn, 22.5 degrees: wind directions run 0 to 15, so four of them make a quarter
// turn.
constexpr float kChainWindStep = 0.3926991f;
constexpr float kChainDegree = kChainPi / 180.0f;

// An outer-ring point by its number round the ring.
constexpr int ChainRing(int x) { return ((x % 12) + 12) % 12 + 7; }

// Angle 0 points along +z and grows toward +x, the same convention as ChainSpreadVector, so fans
// and wind line up.
vhgl::S_VECTOR4 ChainTurned(float r, float a) { return {r * std::sin(a), 0.0f, r * std::cos(a), 0.0f}; }

// The result keeps a's w, so a position plus a direction stays a position with w of 1.
vhgl::S_VECTOR4 ChainAdd(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b, float k = 1.0f) {
    return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k, a.w};
}

}  // namespace

namespace effect_chain {

namespace {

// Writes straight into the caller's array. Links beyond its 16 places are dropped, so count never
// passes the array's end.
struct SChainLinks {
    std::array<int, 16>& out;
    int count = 0;
    void Add(int p) {
        if (count < static_cast<int>(out.size())) out[static_cast<std::size_t>(count++)] = p;
    }
};

// Four wind steps are a quarter turn, and so are three outer points 30 degrees apart. The table
// therefore covers one quarter (d % 4) and q turns it to the others. With d = 6, q is 3 and the
// kind is 2: point 19 has offsets 11 and 12, so ChainRing(14) = 9 and ChainRing(15) = 10 are its
// parents.
void ChainFirstFanParents(int d, int p, SChainLinks& l) {
    const int q = 3 * (d / 4);
    const int s = d % 4;
    const int i = p - 19;
    // Per spread kind, the two parents of each of the five first-fan points as offsets from q
    // (-1 none).
    static constexpr std::array<std::array<std::array<int, 2>, 5>, 4> kFan{{
        {{{10, -1}, {10, 11}, {12, -1}, {13, 14}, {14, -1}}},
        {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {{{11, 12}, {12, -1}, {13, -1}, {13, 14}, {14, -1}}},
        {{{12, -1}, {12, 13}, {13, 14}, {14, 15}, {15, -1}}},
    }};
    for (const int o : kFan[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)])
        if (o >= 0) l.Add(ChainRing(q + o));
}

// The way outward from ring to first fan, for neighbour counts; a is an outer point, and one that
// matches no row adds nothing.
void ChainOuterFanLinks(int d, int a, SChainLinks& l) {
    const int s = d % 4;
    const int f = kFanLinkStart[static_cast<std::size_t>(d)];
    struct SRow {
        int from;
        std::array<int, 3> to;
    };
    // By spread kind: which outer point (f, or f - 6, -5, -4, -3 round the ring) links to which
    // first-fan points.
    static constexpr std::array<std::array<SRow, 5>, 4> kRows{{
        {{{0, {19, -1, -1}}, {-6, {19, 20, -1}}, {-5, {20, 21, 22}}, {-4, {22, 23, -1}}, {-3, {23, -1, -1}}}},
        {{{0, {19, -1, -1}}, {-6, {19, 20, -1}}, {-5, {21, 22, -1}}, {-4, {22, 23, -1}}, {99, {-1, -1, -1}}}},
        {{{0, {19, -1, -1}}, {-6, {20, 21, -1}}, {-5, {21, 22, -1}}, {-4, {23, -1, -1}}, {99, {-1, -1, -1}}}},
        {{{0, {19, 20, -1}}, {-6, {20, 21, -1}}, {-5, {22, 23, -1}}, {-4, {23, -1, -1}}, {99, {-1, -1, -1}}}},
    }};
    for (const SRow& row : kRows[static_cast<std::size_t>(s)]) {
        // 99 pads the kinds that have four rows instead of five.
        if (row.from == 99) continue;
        // f is a point number (base 7) while ChainRing takes a number from 0, so f - 6 is the next
        // point round the ring, f - 5 the one after. From f = 18, ChainRing(12) wraps to 7.
        const int at = row.from == 0 ? f : ChainRing(f + row.from);
        if (at != a) continue;
        for (const int t : row.to)
            if (t >= 0) l.Add(t);
    }
}

}  // namespace

// Fills out with the parents first and the other neighbours after them, and returns the total.
// CanLight relies on that order, as it reads just the first *parents entries. A direction or point
// out of range gives no links and no parents.
int GetPointLinks(int d, int p, std::array<int, 16>& out, int* parents) {
    SChainLinks l{out};
    if (parents != nullptr) *parents = 0;
    if (d < 0 || d > 15 || p < 0 || p >= kPoints) return 0;
    // Parents.
    if (p >= 1 && p <= 6) {
        l.Add(0);
    } else if (p >= 7 && p <= 18) {
        const int h = p - 7;
        // Outer points alternate: an even h lies straight behind one inner point, an odd h between
        // two. Point 8 (h = 1) has parents 1 and 2; point 18 (h = 11) has 6 and, wrapping, 1.
        l.Add(h / 2 + 1);
        if (h % 2 == 1) l.Add((h / 2 + 7) % 6 + 1);
    } else if (p >= 19 && p <= 23) {
        ChainFirstFanParents(d, p, l);
    } else if (p >= 24) {
        // A point of the second or third fan follows the points of the fan before it that lie
        // in its line: its own, and the one on its side of the middle (the middle has only its
        // own), as the neighbour lists join them.
        const int j = (p - 24) % 5;
        // For example 24 follows 19 and 20, 26 follows 21 alone, and 27 follows 21 and 22.
        if (j < 2) {
            l.Add(p - 5);
            l.Add(p - 4);
        } else if (j == 2) {
            l.Add(p - 5);
        } else {
            l.Add(p - 6);
            l.Add(p - 5);
        }
    }
    // Must be taken here, before the neighbours below are added to the same list.
    if (parents != nullptr) *parents = l.count;
    // The other neighbours.
    if (p == 0) {
        for (int i = 1; i <= 6; ++i) l.Add(i);
    } else if (p <= 6) {
        // The outer point straight beyond, the two beside that one, then the two inner points on
        // either side. For p = 1 these are 7, 18, 8, 6 and 2.
        l.Add(2 * p + 5);
        l.Add(ChainRing(2 * p + 9));
        l.Add(ChainRing(2 * p + 11));
        l.Add((p + 4) % 6 + 1);
        l.Add((p + 6) % 6 + 1);
    } else if (p <= 18) {
        // The points before and after on the ring: 7 gives 18 and 8.
        l.Add(ChainRing(p + 4));
        l.Add(ChainRing(p + 6));
        ChainOuterFanLinks(d, p, l);
    } else {
        static constexpr std::array<std::array<int, 5>, 10> kFanNeighbours{{
            {20, 24, -1, -1, -1},
            {19, 21, 24, 25, -1},
            {20, 22, 25, 26, 27},
            {21, 23, 27, 28, -1},
            {22, 28, -1, -1, -1},
            {25, 29, -1, -1, -1},
            {24, 26, 29, 30, -1},
            {25, 27, 30, 31, 32},
            {26, 28, 32, 33, -1},
            {27, 33, -1, -1, -1},
        }};
        // The table has rows for 19 to 28. Points of the third fan keep just their one or two
        // parents, so they never reach the five lit links that bring the big effect.
        if (p <= 28)
            for (const int n : kFanNeighbours[static_cast<std::size_t>(p - 19)])
                if (n >= 0) l.Add(n);
    }
    return l.count;
}

// Places the points at the origin's height. The two rings keep fixed world directions whatever the
// wind; the fans turn with d.
void LayoutPoints(const vhgl::S_VECTOR4& origin, int d, std::array<vhgl::S_VECTOR4, kPoints>& out) {
    const float phi = static_cast<float>(d) * kChainWindStep;
    const vhgl::S_VECTOR4 w = ChainTurned(kInnerRadius, phi);
    out[0] = origin;
    for (int i = 1; i <= 6; ++i) out[static_cast<std::size_t>(i)] = ChainAdd(origin, ChainTurned(kInnerRadius, static_cast<float>(i - 1) * 60.0f * kChainDegree));
    for (int i = 7; i <= 18; ++i) out[static_cast<std::size_t>(i)] = ChainAdd(origin, ChainTurned(kOuterRadius, static_cast<float>(i - 7) * 30.0f * kChainDegree));
    for (int fan = 1; fan <= 3; ++fan) {
        // The middle points are 21, 26 and 31. Each fan is an arc from -60 to +60 degrees round
        // the wind line, its centre one more inner radius downwind than the last. With d = 0,
        // point 21 lies kInnerRadius + kOuterRadius along +z.
        const int middle = 16 + 5 * fan;
        const vhgl::S_VECTOR4 base = ChainAdd(origin, w, static_cast<float>(fan));
        for (int i = middle - 2; i <= middle + 2; ++i)
            out[static_cast<std::size_t>(i)] = ChainAdd(base, ChainTurned(kOuterRadius, static_cast<float>(i - middle) * 30.0f * kChainDegree + phi));
    }
}

}  // namespace effect_chain

namespace {

namespace ec = effect_chain;

bool ChainIndexOk(int chain) { return chain >= 0 && chain < CWarEffectChains::kChains; }

// The clamp matters because the direction indexes the link tables. It is read afresh on each call,
// while the points stay where the wind at layout time put them.
int ChainWindDirection() { return std::clamp(battle_field::GetWindDirection(GetBattleRecord()), 0, 15); }
int ChainWindStrength() { return battle_field::GetWindLevel(GetBattleRecord()); }

vhgl::S_VECTOR4 ChainSpreadVector() {
    const float phi = static_cast<float>(ChainWindDirection()) * kChainWindStep;
    return {std::sin(phi), 0.0f, std::cos(phi), 0.0f};
}

// The zone record's lit flag of point p.
bool ZoneLit(const BattlePlanRecord& r, int p) { return (r.bytes[static_cast<std::size_t>(p / 8)] >> (p % 8) & 1) != 0; }
// Point p is bit p % 8 of byte p / 8, so point 19 is bit 3 of byte 2.
void ZoneSetLit(BattlePlanRecord& r, int p, bool lit) {
    auto& b = r.bytes[static_cast<std::size_t>(p / 8)];
    const auto bit = static_cast<std::uint8_t>(1u << (p % 8));
    b = static_cast<std::uint8_t>(lit ? (b | bit) : (b & ~bit));
}

// A head of 0xFF marks the record as free. Start looks for that value, and the lit bits must be
// cleared too because IsLit does not look at the head.
void ZoneFree(BattlePlanRecord& r) {
    r.head = 0xFF;
    r.word = 0;
    r.valueA = 0;
    r.valueB = 0;
    std::fill(r.bytes.begin(), r.bytes.begin() + ec::kPoints, std::uint8_t{0});
}

// The clock uses the whole unsigned 32-bit range although the field is signed, so read it through
// here.
std::uint32_t ZoneElapsed(const BattlePlanRecord& r) { return static_cast<std::uint32_t>(r.valueA); }

// The fire counters of the cells round a point raised or lowered by one (not below 0).
void ChainMarkCells(const vhgl::S_VECTOR4& at, int delta) {
    std::vector<int> cells;
    CollectCellsInRadius(&cells, at.x, at.z);
    CBattle& battle = GetBattleRecord();
    for (const int cell : cells) {
        // A count rather than a flag: a cell near two lit points stays marked when one of them
        // goes out.
        const int v = battle_field::GetCellMark(battle, cell);
        battle_field::SetCellMark(battle, cell, std::clamp(v + delta, 0, 255));
    }
}

// The ground of a point takes fire: strictly, no cell round it is of ground class 0; else its
// own cell is not.
bool ChainGroundTakesFire(const vhgl::S_VECTOR4& at, bool strict) {
    if (strict) return IsClearOfGroundClass0At(at.x, at.z);
    return GetGroundClassAt(at.x, at.z) != 0;
}

void ChainPlayOnce(int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction) {
    if (CRenderManager* manager = GetRenderManager())
        (void)manager->PlayEffectScaled(kind, at, direction, 0.25f, 0.25f, 0.25f, nullptr, 0);
}

// The index is taken by reference and set to -1, so a second stop does nothing. Index 0 is a real
// effect, which is why empty slots hold -1.
void ChainStopPlaced(std::int32_t& index) {
    if (index < 0) return;
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StopPlacedEffect(index);
    index = -1;
}

int ChainStartPlaced(int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction) {
    CWarEffectSlots* slots = GetWarEffectSlots();
    return slots != nullptr ? slots->StartPlacedEffect(kind, at, direction) : -1;
}

// Here 0 is the empty value, unlike the effect indices.
void ChainStopSound(std::uint32_t& handle) {
    if (handle == 0) return;
    (void)StopSe(handle, 0);
    handle = 0;
}

}  // namespace

// Chain c and plan c of the battle record belong together; null for an index outside the chains.
BattlePlanRecord* GetWarZoneRecord(int chain) {
    if (!ChainIndexOk(chain)) return nullptr;
    return &GetBattleRecord().plans[static_cast<std::size_t>(chain)];
}

// Sets up the run-time side alone. The zone records are left as they are, so ResetChain with
// restore can still build chains from them.
CWarEffectChains::CWarEffectChains() {
    for (int c = 0; c < kChains; ++c) {
        SChain& ch = chains[static_cast<std::size_t>(c)];
        ch = SChain{};
        ch.big.fill(-1);
        ch.basic.fill(-1);
    }
    lightHeight = 0.0f;
}

bool CWarEffectChains::IsActive(int chain) const { return ChainIndexOk(chain) && chains[static_cast<std::size_t>(chain)].active != 0; }

const CWarEffectChains::SChain* CWarEffectChains::GetChain(int chain) const {
    return ChainIndexOk(chain) ? &chains[static_cast<std::size_t>(chain)] : nullptr;
}

// Answers from the record, not from the effects: a point can be lit before its effect has started.
bool CWarEffectChains::IsLit(int chain, int p) const {
    const BattlePlanRecord* r = GetWarZoneRecord(chain);
    return r != nullptr && p >= 0 && p < ec::kPoints && ZoneLit(*r, p);
}

// Takes the first record whose head is 0xFF and returns its chain, or -1 when none is free. The
// owner is kept in one byte, and 0xFF there means free, so it cannot serve as an owner.
int CWarEffectChains::Start(const vhgl::S_VECTOR4& origin, int owner, float duration) {
    int chain = -1;
    for (int c = 0; c < kChains && chain < 0; ++c)
        if (GetWarZoneRecord(c)->head == 0xFF) chain = c;
    if (chain < 0) return -1;
    BattlePlanRecord& r = *GetWarZoneRecord(chain);
    // The head is still 0xFF here, so this clears the run-time state and returns before the
    // restoring part.
    ResetChain(chain, true);
    r.head = static_cast<std::uint8_t>(owner);
    // The cell index seeds the burn-out draws and gives the position when the chain is restored. A
    // negative index is stored as 0.
    r.word = static_cast<std::uint16_t>(std::max(0, WorldToCellIndex(origin.x, origin.z)));
    r.valueA = 0;
    r.valueB = static_cast<std::int32_t>(duration * static_cast<float>(ec::kStepsPerDuration));
    std::fill(r.bytes.begin(), r.bytes.begin() + ec::kPoints, std::uint8_t{0});
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    ch.active = 1;
    const vhgl::S_VECTOR4 o{origin.x, GetTerrainTopHeight(origin.x, origin.z) + 10.0f, origin.z, 1.0f};
    const vhgl::S_VECTOR4 spread = ChainSpreadVector();
    ch.originA = ChainStartPlaced(ec::kOriginEffectA, o, spread);
    ch.originB = ChainStartPlaced(ec::kOriginEffectB, o, spread);
    // The layout has to come before any lighting, since CanLight tests the ground at the stored
    // points.
    ec::LayoutPoints(o, ChainWindDirection(), ch.points);
    // The origin is lit without a ground test, and first, because it is the parent of points 1 to
    // 6. The effects of these points follow later, in stage 0.
    SetLit(chain, 0, o);
    for (int p = 1; p <= 6; ++p)
        if (CanLight(chain, p, false)) SetLit(chain, p, ch.points[static_cast<std::size_t>(p)]);
    return chain;
}

// Raises the cell counters only when the point goes from unlit to lit, so one PutOut balances any
// number of calls.
void CWarEffectChains::SetLit(int chain, int p, const vhgl::S_VECTOR4& at) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    ch.points[static_cast<std::size_t>(p)] = at;
    BattlePlanRecord& r = *GetWarZoneRecord(chain);
    if (ZoneLit(r, p)) return;
    ChainMarkCells(at, 1);
    ZoneSetLit(r, p, true);
}

// Lowers the counters at the stored position, the same one SetLit raised them at; the lit bit is
// tested before it is cleared so that an unlit point lowers nothing.
void CWarEffectChains::PutOut(int chain, int p) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    BattlePlanRecord& r = *GetWarZoneRecord(chain);
    if (ZoneLit(r, p)) ChainMarkCells(ch.points[static_cast<std::size_t>(p)], -1);
    ZoneSetLit(r, p, false);
    ChainStopPlaced(ch.big[static_cast<std::size_t>(p)]);
    ChainStopPlaced(ch.basic[static_cast<std::size_t>(p)]);
}

// A point lights only when every parent is lit and its ground takes fire. Point 8 needs both 1 and
// 2, so an inner point refused by its ground also holds back the outer points behind it.
bool CWarEffectChains::CanLight(int chain, int p, bool strict) const {
    if (!ChainIndexOk(chain) || p < 0 || p >= ec::kPoints) return false;
    std::array<int, 16> links{};
    int parents = 0;
    (void)ec::GetPointLinks(ChainWindDirection(), p, links, &parents);
    for (int i = 0; i < parents; ++i)
        if (!IsLit(chain, links[static_cast<std::size_t>(i)])) return false;
    return ChainGroundTakesFire(chains[static_cast<std::size_t>(chain)].points[static_cast<std::size_t>(p)], strict);
}

bool CWarEffectChains::LightPoint(int chain, int p, bool strict) {
    if (!CanLight(chain, p, strict)) return false;
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    const vhgl::S_VECTOR4 at = ch.points[static_cast<std::size_t>(p)];
    // The old effect is stopped before its slot is overwritten; otherwise its index would be lost
    // and it could not be stopped.
    ChainStopPlaced(ch.basic[static_cast<std::size_t>(p)]);
    ch.basic[static_cast<std::size_t>(p)] = ChainStartPlaced(ec::kBasicEffect, at, ChainSpreadVector());
    SetLit(chain, p, at);
    return true;
}

void CWarEffectChains::Spark(int chain, int p, int kind) {
    const SChain& ch = chains[static_cast<std::size_t>(chain)];
    const vhgl::S_VECTOR4& o = ch.points[0];
    const vhgl::S_VECTOR4& t = ch.points[static_cast<std::size_t>(p)];
    vhgl::S_VECTOR4 dir{t.x - o.x, t.y - o.y, t.z - o.z, 0.0f};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // At the origin the length is 0 and the direction stays zero, which avoids a division by zero.
    if (len > kWarEpsilon) dir = {dir.x / len, dir.y / len, dir.z / len, 0.0f};
    const float back = kind == ec::kSmallSpark ? 50.0f : 250.0f;
    // The spark starts 50 or 250 short of the point on the side of the origin and heads outward.
    ChainPlayOnce(kind, ChainAdd(t, dir, -back), dir);
}

void CWarEffectChains::SparkNearOrigin(int chain) {
    const SChain& ch = chains[static_cast<std::size_t>(chain)];
    const vhgl::S_VECTOR4 spread = ChainSpreadVector();
    // Shifts the spark along the wind line to either side of the origin, by at most 150.
    const auto w = static_cast<float>(NextBattleRandom(300) - 150);
    ChainPlayOnce(ec::kBigSpark, ChainAdd(ch.points[0], spread, w), spread);
}

// Stage 0 gives effects to the origin and the inner points that Start lit. Later stages try to
// light the points of their table row, and a refused point simply stays unlit.
void CWarEffectChains::LightStage(int chain, int stage) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    const ec::SStage& s = ec::kStageTable[static_cast<std::size_t>(stage)];
    if (stage == 0) {
        ChainStopPlaced(ch.basic[0]);
        ch.basic[0] = ChainStartPlaced(ec::kBasicEffect, ch.points[0], ChainSpreadVector());
        for (int p = 1; p <= 6; ++p) {
            if (!IsLit(chain, p)) continue;
            ChainStopPlaced(ch.basic[static_cast<std::size_t>(p)]);
            ch.basic[static_cast<std::size_t>(p)] = ChainStartPlaced(ec::kBasicEffect, ch.points[static_cast<std::size_t>(p)], ChainSpreadVector());
            Spark(chain, p, ec::kSmallSpark);
        }
        return;
    }
    for (int p = s.first; p <= s.last; ++p) {
        (void)LightPoint(chain, p, s.strict);
        // The result of LightPoint is not consulted, so refused points spark as well.
        if (stage == 1) Spark(chain, p, ec::kSmallSpark);
    }
    // Stages 2, 3 and 4 give the fan middles 21, 26 and 31.
    if (stage >= 2) Spark(chain, 16 + 5 * (stage - 1), ec::kBigSpark);
}

// k is one more than the highest stage whose time has passed. With k = 1 nothing happens; k = 2
// allows points 1 to 18 and sparks near the origin; k = 3 adds the first fan, and so on to k = 5.
// Small and big sparks each have their own draw under 1 from 100.
void CWarEffectChains::RandomSparks(int chain, int k) {
    static constexpr std::array<int, 5> kPointBound{0, 19, 24, 29, 34};
    static constexpr std::array<int, 5> kFanBound{0, 1, 2, 3, 4};
    if (k < 1 || k > 5) return;
    const int b = kPointBound[static_cast<std::size_t>(k - 1)];
    if (b > 0 && NextBattleRandom(100) < 1) {
        const int c = NextBattleRandom(b - 1) + 1;
        if (IsLit(chain, c)) Spark(chain, c, ec::kSmallSpark);
    }
    const int m = kFanBound[static_cast<std::size_t>(k - 1)];
    if (m > 0 && NextBattleRandom(100) < 1) {
        const int r = NextBattleRandom(m);
        if (r == 0) {
            SparkNearOrigin(chain);
        } else {
            const int c = 5 * r + 16;
            int lit = 0;
            for (int p = c - 2; p <= c + 2; ++p) lit += IsLit(chain, p) ? 1 : 0;
            // A fan sparks while at least three of its five points burn.
            if (lit >= 3) Spark(chain, c, ec::kBigSpark);
        }
    }
}

// Does its work only when the clock crosses a multiple of kBurnPeriod during these steps. May
// clear the whole chain, so the caller must test IsActive afterwards.
void CWarEffectChains::Burn(int chain, std::uint32_t steps) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    BattlePlanRecord& r = *GetWarZoneRecord(chain);
    const std::uint32_t elapsed = ZoneElapsed(r);
    if (elapsed / ec::kBurnPeriod == (elapsed + steps) / ec::kBurnPeriod) return;
    const auto end = static_cast<double>(static_cast<std::uint32_t>(r.valueB));
    bool any = false;
    for (int p = 0; p < ec::kPoints; ++p) {
        if (!ZoneLit(r, p)) continue;
        const vhgl::S_VECTOR4& at = ch.points[static_cast<std::size_t>(p)];
        const int ground = GetGroundClassAt(at.x, at.z);
        // Ground decides how long a point lasts. With an end of 2000, class 1 may go out by the
        // draw from 1000 and must by 2600; class 2 from 2000 and by 3200; other ground from the
        // start and by 2000.
        const double o = ground == 1 ? 0.5 : ground == 2 ? 1.0 : 0.0;
        bool out = static_cast<double>(elapsed) >= end + o * 1200.0;
        if (!out)
            out = SeededRandom(100, 1, r.word, static_cast<int>(elapsed), p, 0, 0) < 10 && static_cast<double>(elapsed) >= end * o;
        if (out) PutOut(chain, p);
        else any = true;
    }
    if (!any) ClearChain(chain);
}

// Counts parents and neighbours together, unlike CanLight, which looks at the parents alone.
int CWarEffectChains::CountLitLinks(int chain, int p) const {
    std::array<int, 16> links{};
    const int n = ec::GetPointLinks(ChainWindDirection(), p, links, nullptr);
    int lit = 0;
    for (int i = 0; i < n; ++i) lit += IsLit(chain, links[static_cast<std::size_t>(i)]) ? 1 : 0;
    return lit;
}

// Replaces the effect of the chosen kind and leaves the other kind running, which lets the two
// overlap during a cross-over.
void CWarEffectChains::StartPointEffect(int chain, int p, bool big) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    std::int32_t& slot = big ? ch.big[static_cast<std::size_t>(p)] : ch.basic[static_cast<std::size_t>(p)];
    ChainStopPlaced(slot);
    slot = ChainStartPlaced(big ? ec::kBigEffect : ec::kBasicEffect, ch.points[static_cast<std::size_t>(p)], ChainSpreadVector());
}

void CWarEffectChains::UpdatePointEffect(int chain, int p) {
    if (!IsLit(chain, p)) return;
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    const auto i = static_cast<std::size_t>(p);
    // Five or more lit links turn the basic effect into the big one, fewer turn it back. The old
    // effect runs on until its countdown ends; a countdown above 0 keeps the change from being
    // started again on each tick.
    if (CountLitLinks(chain, p) > 4) {
        if (ch.basic[i] >= 0 && ch.basicCountdown[i] == 0) {
            StartPointEffect(chain, p, true);
            ch.basicCountdown[i] = ec::kCrossOverTicks;
        }
    } else if (ch.big[i] >= 0 && ch.bigCountdown[i] == 0) {
        StartPointEffect(chain, p, false);
        ch.bigCountdown[i] = ec::kCrossOverTicks;
    }
}

void CWarEffectChains::TickPointEffects(int chain) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    for (int p = 0; p < ec::kPoints; ++p) {
        UpdatePointEffect(chain, p);
        const auto i = static_cast<std::size_t>(p);
        // A countdown set by the update just above already loses its first tick in this same call.
        if (ch.basicCountdown[i] > 0 && --ch.basicCountdown[i] == 0) ChainStopPlaced(ch.basic[i]);
        if (ch.bigCountdown[i] > 0 && --ch.bigCountdown[i] == 0) ChainStopPlaced(ch.big[i]);
    }
}

void CWarEffectChains::UpdateLight(int chain) {
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    int k = 0;
    for (const int t : {180, 600, 900, 1200}) k += ch.elapsed >= t ? 1 : 0;
    // The target grows from 2.0 to 2.8 as the four times pass. The level climbs by 0.02 a call,
    // and once it reaches the target the light is left untouched.
    const float target = 2.0f + 0.2f * static_cast<float>(k);
    if (ch.lightLevel >= target) return;
    ch.lightLevel += 0.02f;
    StageRenderSet* set = GetStageRenderSet();
    if (set == nullptr) return;
    // The light is removed and added again at each step of the level, so its index can change and
    // must be stored anew.
    if (ch.light >= 0) set->RemovePointLight(ch.light);
    const vhgl::S_VECTOR4& o = ch.points[0];
    const int light = set->AddPointLight({o.x, o.y + lightHeight, o.z, 1.0f}, {2.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.1f, 0.1f, 1.0f},
                                         ch.lightLevel * 900.0f, 10.0f);
    ch.light = light >= 0 && light < kPointLightSlots ? light : -1;
}

// One call moves the clock by steps. The order counts: stages and burn-out compare the clock
// before the move with the clock after it, so the record is written last.
void CWarEffectChains::Advance(int chain, std::uint32_t steps) {
    if (!IsActive(chain)) return;
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    BattlePlanRecord& r = *GetWarZoneRecord(chain);
    const std::uint32_t elapsed = ZoneElapsed(r);
    bool fired = false;
    // Stage 0 goes by the number of calls, not by the clock.
    if (ch.advanceCount + 1 == ec::kFirstStageCalls) {
        LightStage(chain, 0);
        fired = true;
    }
    int highest = 0;
    const int strength = ChainWindStrength();
    for (int stage = 1; stage < ec::kStages; ++stage) {
        const ec::SStage& s = ec::kStageTable[static_cast<std::size_t>(stage)];
        const auto t = static_cast<std::uint32_t>(s.threshold);
        // True only on the call that crosses the threshold: with 600, a clock at 590 and 20 steps
        // light the stage. If the wind is too weak at that moment the stage is passed over for
        // good.
        if (elapsed < t && elapsed + steps >= t && strength >= s.requiredStrength) {
            LightStage(chain, stage);
            fired = true;
        }
        // Goes by time alone, so it includes stages the wind held back; RandomSparks checks for
        // itself which points are lit.
        if (elapsed >= t) highest = stage;
    }
    // A call that lights a stage neither sparks at random nor burns points out.
    if (!fired) {
        RandomSparks(chain, highest + 1);
        Burn(chain, steps);
        // The last point out clears the chain.
        if (!IsActive(chain)) return;
    }
    TickPointEffects(chain);
    UpdateLight(chain);
    ++ch.advanceCount;
    // The sum is made in 64 bits and capped, so the clock stops at its maximum instead of wrapping
    // to 0 and running through the stages again.
    const std::uint64_t next = static_cast<std::uint64_t>(elapsed) + steps;
    const auto capped = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, std::numeric_limits<std::uint32_t>::max()));
    r.valueA = static_cast<std::int32_t>(capped);
    // The signed copy is capped lower, so UpdateLight never sees a negative time.
    ch.elapsed = static_cast<std::int32_t>(std::min<std::uint32_t>(capped, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
}

// Only the origin starts a sound. A point with neither effect has its sound stopped and its fade
// set to 0.
void CWarEffectChains::UpdateSounds(int chain) {
    if (!IsActive(chain)) return;
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    for (int p = 0; p < ec::kPoints; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (ch.big[i] < 0 && ch.basic[i] < 0) {
            ChainStopSound(ch.sounds[i]);
            ch.fades[i] = 0.0f;
        } else if (p == 0 && ch.sounds[i] == 0) {
            const vhgl::S_VECTOR4& at = ch.points[0];
            std::uint32_t handle = 0;
            (void)PlaySe3D(ec::kSound, at.x, at.y, at.z, &handle);
            // If no handle comes back it stays 0, and the next call tries again.
            ch.sounds[i] = handle;
            ch.fades[i] = 1.0f;
        }
    }
}

// Moves the fades by a sixtieth a call, so a full fade takes about 60 calls. It changes no volume
// itself; UpdateSoundVolumes applies the values.
void CWarEffectChains::FadeByView(const FrustumPlanes& planes) {
    for (SChain& ch : chains) {
        if (ch.active == 0) continue;
        for (std::size_t p = 0; p < ch.points.size(); ++p) {
            const vhgl::S_VECTOR4& at = ch.points[p];
            bool outside = false;
            for (const int n : {kLeftFrustumPlane, kRightFrustumPlane, kNearFrustumPlane, kFarFrustumPlane}) {
                const vhgl::S_PLANE& plane = planes[static_cast<std::size_t>(n)];
                // Height is left out of the distance, and a point counts as outside only beyond a
                // margin of 250.
                if (plane.a * at.x + plane.c * at.z + plane.d < -250.0f) outside = true;
            }
            ch.fades[p] = outside ? std::max(0.0f, ch.fades[p] - 1.0f / 60.0f) : std::min(1.0f, ch.fades[p] + 1.0f / 60.0f);
        }
    }
}

void CWarEffectChains::UpdateSoundVolumes(float volume) {
    CSeManager* se = GetActiveSeManager();
    for (SChain& ch : chains) {
        if (ch.active == 0) continue;
        for (std::size_t p = 0; p < ch.sounds.size(); ++p) {
            std::uint32_t& h = ch.sounds[p];
            if (h == 0) continue;
            if (!IsSePlaying(h)) {
                // A finished sound gives up its handle, which lets UpdateSounds start the origin's
                // again.
                ChainStopSound(h);
                continue;
            }
            if (se != nullptr) (void)se->SetSeVolume(h, ch.fades[p] * volume);
        }
    }
}

// Stops everything the chain holds before ResetChain overwrites the indices and handles. It does
// not lower the cell counters: when Burn calls it, PutOut has already done so for the points.
void CWarEffectChains::ClearChain(int chain) {
    if (!ChainIndexOk(chain)) return;
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    if (ch.light >= 0)
        if (StageRenderSet* set = GetStageRenderSet()) set->RemovePointLight(ch.light);
    ch.light = -1;
    ChainStopPlaced(ch.originA);
    ChainStopPlaced(ch.originB);
    for (std::size_t p = 0; p < ch.points.size(); ++p) {
        ChainStopPlaced(ch.big[p]);
        ChainStopPlaced(ch.basic[p]);
        ChainStopSound(ch.sounds[p]);
    }
    ResetChain(chain, false);
}

// Without restore, empties both the run-time state and the record. With restore, rebuilds the
// run-time state from a record in use. It stops no effects, so a running chain has to go through
// ClearChain first.
void CWarEffectChains::ResetChain(int chain, bool restore) {
    if (!ChainIndexOk(chain)) return;
    SChain& ch = chains[static_cast<std::size_t>(chain)];
    ch = SChain{};
    ch.big.fill(-1);
    ch.basic.fill(-1);
    BattlePlanRecord& r = *GetWarZoneRecord(chain);
    if (!restore) {
        ZoneFree(r);
        return;
    }
    // A free record leaves the chain inactive.
    if (r.head == 0xFF) return;
    // A record read from a save names a cell of the stage, or it is dropped.
    const CStageDesc& desc = GetStageDesc();
    if (static_cast<std::uint64_t>(r.word) >= static_cast<std::uint64_t>(desc.cellsX) * desc.cellsZ) {
        ZoneFree(r);
        return;
    }
    ch.active = 1;
    // The record holds only the cell, so a restored fire is laid out round the centre of that
    // cell, not the exact starting point. The lit bits stay as saved.
    const SWarVec4 centre = CellIndexToWorld(r.word);
    const vhgl::S_VECTOR4 o{centre.x, GetTerrainTopHeight(centre.x, centre.z) + 10.0f, centre.z, 1.0f};
    ec::LayoutPoints(o, ChainWindDirection(), ch.points);
    ch.elapsed = static_cast<std::int32_t>(std::min<std::uint32_t>(ZoneElapsed(r), static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
}

// The side becomes the record's owner and the strength is passed as the duration. Nothing starts
// when every chain is taken; the height of 0 is replaced by the terrain's in Start.
void StartEffectChain(float x, float z, int side, float strength) {
    if (CWarEffectChains* chains = GetWarEffectChains()) (void)chains->Start({x, 0.0f, z, 1.0f}, side, strength);
}

// A side's fire counts from Start until its record is freed, whichever points are still lit.
bool IsSideFireBurning(int side) {
    if (GetWarEffectChains() == nullptr) return false;
    for (int c = 0; c < CWarEffectChains::kChains; ++c) {
        const BattlePlanRecord* r = GetWarZoneRecord(c);
        if (r->head != 0xFF && static_cast<int>(r->head) == side) return true;
    }
    return false;
}

// Asks the cell counters, not the chains, so it does not tell whose fire it is. A missing unit or
// record counts as not burning.
bool IsOnBurningCell(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return IsCellMarkedAt(p[0], p[2]);
}

bool IsPointBurning(float x, float z) { return IsCellMarkedAt(x, z); }

bool IsFireNear(float x, float z, float radius) { return HasMarkedCellNear(radius, x, z); }
