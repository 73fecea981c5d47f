#include "rules/game_start.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "data/relation_mark_row.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "data/scenario_load.h"
#include "march/march_save.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_monthly.h"
#include "rules/bushou_relations.h"
#include "rules/city_lists.h"
#include "data/city_taikyuu.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/gundan_rules.h"
#include "march/path_finder.h"
#include "rules/record_ids.h"
#include "rules/town.h"

unsigned char JustLoadedFlag = 0;

namespace {

constexpr std::uint8_t kLastWorkingKind = 8;
constexpr std::uint8_t kKindServingOnly = 6;
constexpr int kPositionLimit = 20;
constexpr int kStartYearMin = -400;
constexpr int kStartYearMax = 350;
constexpr int kStartMonthMax = 11;
constexpr int kSetupIntimacy = 20;
constexpr int kDurabilityMax = 5000;
constexpr int kFirstSpecialOfficer = 940;
constexpr int kLastSpecialOfficer = 942;
constexpr std::uint8_t kLocationInCity = 0;
constexpr std::uint8_t kLocationNowhere = 5;

using WorkingSet = std::vector<CBushou*>;

// The officers that the start of a game works over: not dead, of kinds 0-8, and of kind 6 only
// while serving.
WorkingSet BuildWorkingSet(CGame& game) {
    WorkingSet set;
    set.reserve(CBushou::kCount);
    for (CBushou& officer : game.bushous) {
        if (officer.state == kBushouDead || officer.kind > kLastWorkingKind) continue;
        if (officer.kind == kKindServingOnly && officer.state != kBushouServing) continue;
        set.push_back(&officer);
    }
    return set;
}

// The officer's post byte from the posts and state he holds.
void StorePositionAsPost(CBushou& officer) {
    const int position = GetBushouPositionIndex(&officer);
    officer.post = position >= 0 && position < kPositionLimit ? static_cast<std::uint8_t>(position) : kNoId8;
}

bool KnowEachOther(const CBushou* a, const CBushou* b) { return a->KnowsBushou(b->id) && b->KnowsBushou(a->id); }

// What the ties at the start read of an officer, read once: his own id, his kin as ids (-1 for
// none) and his force.
struct TieFacts {
    int id = -1;
    int father = -1;
    int mother = -1;
    int sworn = -1;
    std::array<int, 3> spouse{};
    int force = -1;
};

TieFacts ReadTieFacts(const CBushou* officer) {
    TieFacts f;
    f.id = ReadOwnBushouId(officer);
    f.father = ReadBushouId(officer->fatherId);
    f.mother = ReadBushouId(officer->motherId);
    f.sworn = ReadBushouId(officer->swornGroupId);
    for (std::size_t k = 0; k < f.spouse.size(); ++k) f.spouse[k] = ReadBushouId(officer->spouseId[k]);
    f.force = GetBushouForceId(officer);
    return f;
}

bool Holds(const std::array<int, 3>& ids, int id) { return ids[0] == id || ids[1] == id || ids[2] == id; }

// Kin and ties that make two officers known to each other from the start: r is p's father,
// mother or spouse, p is r's spouse, or they are sworn brothers or siblings.
bool AreTiedAtStart(const TieFacts& p, const TieFacts& r) {
    return (r.id >= 0 && (p.father == r.id || p.mother == r.id || Holds(p.spouse, r.id))) ||
           (p.id >= 0 && Holds(r.spouse, p.id)) || (p.sworn >= 0 && p.sworn == r.sworn) ||
           (p.father >= 0 && p.father == r.father) || (p.mother >= 0 && p.mother == r.mother);
}

// Where each officer stands, whom he knows through his force and his kin, and how close he feels
// to the others of his force. Nothing here moves an officer's kin, force or state, nor raw
// intimacy but through the changes below: the kin and forces are read once, and the land's
// feelings that each change's standing total needs are summed once and kept.
void SetUpOfficerTies(const WorkingSet& set) {
    IntimacyFeltSums felt;
    std::vector<TieFacts> facts;
    facts.reserve(set.size());
    for (const CBushou* officer : set) facts.push_back(ReadTieFacts(officer));
    for (std::size_t i = 0; i < set.size(); ++i) {
        CBushou* p = set[i];
        const bool home = p->cityId < CCity::kCount;
        p->presentCityId = home ? p->cityId : kNoId8;
        p->locationKind = home ? kLocationInCity : kLocationNowhere;

        const bool serving = p->state == kBushouServing;
        const int force = serving ? facts[i].force : -1;
        if (force >= 0) {
            for (std::size_t k = 0; k < set.size(); ++k) {
                CBushou* r = set[k];
                if (r != p && facts[k].force == force && !KnowEachOther(p, r)) MarkBushouRecordsAcquainted(p, r);
            }
        }
        for (std::size_t k = 0; k < set.size(); ++k) {
            CBushou* r = set[k];
            if (r != p && !KnowEachOther(p, r) && AreTiedAtStart(facts[i], facts[k])) MarkBushouRecordsAcquainted(p, r);
        }
        if (force < 0) continue;
        for (std::size_t k = 0; k < set.size(); ++k) {
            CBushou* j = set[k];
            if (j == p || facts[k].force != force) continue;
            if (j->id >= CBushou::kRelationCount || p->GetIntimacyRaw(j->id) == 0) {
                ChangeBushouIntimacy(p, j, kIntimacyRise5, false, false, 0, kSetupIntimacy, false, &felt);
            }
        }
    }
}

// Every wall and gate of each city at its ceiling; the parts a city does not have at 0.
void SetUpCityDurability(CGame& game) {
    for (CCity& city : game.cities) {
        const int ceiling = GetCityTaikyuuLimit(&city);
        const int parts = GetCityTaikyuuCount(&city);
        for (std::size_t n = 0; n < CCity::kTaikyuuSlots; ++n) {
            city.taikyuu[n] = static_cast<std::uint16_t>(static_cast<int>(n) < parts ? ceiling : 0);
        }
    }
}

// Each gate at its full durability, and for each of its codes the durability base of that troop
// type (the type's first 16-bit value, read signed): a negative base keeps the gate's value, a
// code of 40 or more gives 0.
void SetUpGates(CGame& game) {
    for (CGate& gate : game.gates) {
        gate.durability = static_cast<std::uint16_t>(std::clamp<int>(gate.maxDurability, 0, kDurabilityMax));
        for (std::size_t i = 0; i < gate.code.size(); ++i) {
            const std::uint8_t code = gate.code[i];
            if (code >= CGate::kCodeLimit) {
                gate.value[i] = 0;
                continue;
            }
            const int base = static_cast<std::int16_t>(game.heikas[code].valueA);
            if (base >= 0) gate.value[i] = static_cast<std::uint16_t>(std::min(base, kDurabilityMax));
        }
    }
}

void RebuildCityCorpsAndForceLists(CGame& game) {
    RebuildAllCityLists();
    for (CCity& city : game.cities) RebuildCityRinsetsuList(&city);
    RebuildAllCityTownLists();
    for (CGundan& corps : game.gundans) RebuildGundanCityList(&corps);
    RebuildCityNodeLists();
    for (CForce& force : game.forces) RebuildForceGundanList(&force);
}

// What a game needs before its tables are read, new or restored.
void ResetMapState() {
    RebuildMarchState();
    ResetNodePathFinder();
}

}  // namespace

bool StartNewGame(int n) {
    ResetMapState();
    // The tables that fail to read leave the old records in place; playing on them would start
    // a game from the last one's remains, so the failure goes back to the caller.
    if (!LoadScenarioData(n)) return false;
    RebuildRuntimeLists();
    SetupNewGame();
    JustLoadedFlag = 0;
    return true;
}

void SetupNewGame() {
    CGame& game = GetGameData();
    GameStateBlock& s = game.state;
    game.player.Clear();
    s.startYear = static_cast<std::int16_t>(std::clamp(game.scenario.GetStartYear(), kStartYearMin, kStartYearMax));
    s.startMonth = static_cast<std::uint8_t>(std::clamp(game.scenario.GetStartMonth(), 0, kStartMonthMax));
    s.dayCount = 0;
    // The force ties below take the day's pair draw, which reads the random key: it stands at 0,
    // as in a fresh program, until the set-up chooses the new game's own, so that a game started
    // after another draws its ties as the first did, not from the key the last one left.
    s.randomKey = 0;

    const WorkingSet set = BuildWorkingSet(game);
    RebuildBushouLists();

    for (const CMenshiki& record : game.menshikis) {
        if (record.officerA >= CBushou::kCount || record.officerB >= CBushou::kCount) continue;
        if (record.IsDatedBy(s.startYear, s.startMonth)) MarkBushouPairAcquainted(record.officerA, record.officerB);
    }

    UpdateMonthlyKizuna(true);
    RefreshBushouKaoSets();
    SetUpOfficerTies(set);
    SetUpCityDurability(game);
    SetUpGates(game);

    const int special = game.scenario.GetSpecialOfficerId();
    if (special < 0 || (special >= kFirstSpecialOfficer && special <= kLastSpecialOfficer)) {
        s.specialOfficerId = static_cast<std::uint16_t>(special);
    }

    // The player's officer comes into the world free; his post code and his city's lists follow.
    CBushou* player = GetPlayerBushou();
    if (player != nullptr && player->state <= 1) {
        player->state = kBushouFree;
        StorePositionAsPost(*player);
        if (player->cityId < CCity::kCount) RebuildCityLists(&game.cities[player->cityId]);
    }

    s.option = game.scenario.bytesB;
    InitTownForceShares();
}

namespace {

// What RebuildBushouLists finds in the officers' relation marks: what the tables or the game left
// there, which the relation pass keeps outside the working set's columns, or marks of no meaning
// (a resume's, whose tables left the last game's), which the pass sets whole.
enum class MarksBefore : std::uint8_t { Kept, Stale };

void RebuildBushouListsOver(MarksBefore marks) {
    CGame& game = GetGameData();
    const WorkingSet set = BuildWorkingSet(game);
    if (marks == MarksBefore::Kept) {
        UpdateRelationMarksAmong(set);
    } else {
        // Every mark as the tables' clearing of them and the pass would leave it.
        SetRelationMarksAmongOnly(set);
    }
    for (CBushou& officer : game.bushous) StorePositionAsPost(officer);
    RecalcBushouIntimacySumsOf(set);
    RebuildCityCorpsAndForceLists(game);
}

}  // namespace

void RebuildBushouLists() { RebuildBushouListsOver(MarksBefore::Kept); }

void SettleUnsavedRelationMarks() {
    CGame& game = GetGameData();
    // A loaded game starts every mark and standing total from nothing, then works them out for the
    // working set: do the same, so the game goes on as it would from its save.
    for (CBushou& officer : game.bushous) officer.intimacyTotal = 0;
    const WorkingSet set = BuildWorkingSet(game);
    SetRelationMarksAmongOnly(set);
    RecalcBushouIntimacySumsOf(set);
}

void SettleUnsavedRelationMarksPairByPair() {
    CGame& game = GetGameData();
    for (CBushou& officer : game.bushous) {
        officer.intimacyMark.Overwrite().fill(0);
        officer.intimacyTotal = 0;
    }
    const WorkingSet set = BuildWorkingSet(game);
    UpdateRelationMarksPairByPair(set);
    RecalcBushouIntimacySumsOf(set);
}

namespace {

// ResumeGame over a march that has just been rebuilt.
bool ResumeOverRebuiltMarch() {
    ResetNodePathFinder();
    // Every mark is set anew below, or cleared with the game when the body fails: the rows the
    // last pass left in their short form are not filled for the stream to read over them.
    DeferredRelationMarks().DropAll();
    // The officers' acquaintances and intimacy come whole from the stream and their marks from the
    // relation pass below: the table read leaves them to those.
    if (!LoadScenarioDataForSavedGame(PendingLoadScenario)) return false;
    if (PendingLoadBuffer == nullptr) return false;
    // The game before the resume is gone with the table read: a body that fails part-way is
    // cleared away, so that no half-read record or army lingers, the map sections rebuilt over
    // the cleared records and the scenario's tables read anew.
    if (!ReadGameFromBufferUnkept(PendingLoadBuffer, PendingLoadSize)) {
        GetGameData().Clear();
        ResetMapState();
        (void)LoadScenarioData(PendingLoadScenario);
        return false;
    }
    RebuildRuntimeLists();
    RebuildBushouListsOver(MarksBefore::Stale);
    JustLoadedFlag = 1;
    return true;
}

}  // namespace

bool ResumeGame() {
    RebuildMarchState();
    return ResumeOverRebuiltMarch();
}

bool ResumeGameAfterMarchRebuilt() { return ResumeOverRebuiltMarch(); }
