// The battlefield pools, their members, the queries on the battle record and the hourly pass.
#include "march/battlefield.h"

#include <algorithm>
#include <new>

#include "data/battle_base.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/game.h"
#include "march/army_launch.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_setup.h"
#include "march/gunzei_func.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "march/target_func.h"

namespace {

namespace bf = battle_base_field;

// The marks an army carries because of a battle. RemoveMember and ReleaseMembers clear them
// together, so an army does not leave with one still set.
constexpr std::uint32_t kBattleFlags =
    gunzei_flag::kInBattlefield | gunzei_flag::kChoseToFight | gunzei_flag::kFoughtInBattleMode | gunzei_flag::kLocked;

bool IsCityIndex(int place) { return place >= 0 && place < 60; }
bool IsGateIndex(int place) { return place >= 360 && place < 380; }
// Stage numbers are not place indices: a gate is a place from 360 to 379 but a stage from 78 to
// 85. Use the test that fits the value at hand.
bool IsCityOrGateStage(int stage) { return (stage >= 0 && stage < 60) || (stage >= 78 && stage < 86); }

// 0 is a real unit, so an empty slot must hold -1 or another value out of range.
bool IsFilled(int unitId) { return unitId >= 0 && unitId < 1000; }

bool SideHasUnits(const CBattleBase& base, int side) {
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        if (IsFilled(base.GetSideButaiId(side, n))) return true;
    }
    return false;
}

// Null for an empty slot, an invalid unit or a unit that belongs to no army.
CGunzeiFunc* ArmyOfButai(int unitId) {
    if (!IsFilled(unitId)) return nullptr;
    const CButai& unit = GetGameData().butais[static_cast<std::size_t>(unitId)];
    if (!unit.IsValid() || unit.gunzeiId < 0 || unit.gunzeiId >= CGunzeiFunc::kCount) return nullptr;
    return GetGunzeiFunc(static_cast<std::uint32_t>(unit.gunzeiId));
}

// Null counts as gone, so the pointer can be used once this returns false.
bool IsArmyGone(const CGunzeiFunc* army) { return army == nullptr || army->IsOutOfAction(); }

// The place of a battle record when it is fought at a city or gate.
bool IsPlaceBattle(const CBattleBase& base, int placeIndex) {
    // The index alone is not enough: a battle on another stage does not count as one at the place,
    // even if its record names it.
    return IsCityOrGateStage(bf::GetStageId(base)) && bf::GetPlaceIndex(base) == placeIndex;
}

// True while two forces may go on fighting. A missing or invalid force, the same force on both
// sides, a rulerId of 1300 or more or any nonzero diplomacy value gives false, and that makes
// EndIfNotHostile break off the battle.
bool DiplomacyAllows(const CForce* a, const CForce* b) {
    if (a == nullptr || b == nullptr || !a->IsValid() || !b->IsValid()) return false;
    if (a->rulerId >= 1300 || b->rulerId >= 1300 || a == b) return false;
    return a->GetDiploValue1(b->id) == 0 && a->GetDiploValue2(b->id) == 0;
}

}  // namespace

// ---- members ----

CBattlefieldManager::SMemberList& CBattlefieldManager::ListOf(const CBattlefield& battlefield) const {
    // The lists lie beside the battlefields and share their index. Nothing is checked here; a
    // caller needs a set-up pool and a slotIndex of 0 or more.
    return lists_[static_cast<std::size_t>(battlefield.slotIndex)];
}

SBattlefieldMember* CBattlefield::GetFirstMember() const {
    const CBattlefieldManager& manager = GetBattlefieldManager();
    if (slotIndex < 0 || !manager.IsSetUp()) return nullptr;
    return manager.ListOf(*this).head;
}

int CBattlefield::CountMembers() const {
    const CBattlefieldManager& manager = GetBattlefieldManager();
    return slotIndex < 0 || !manager.IsSetUp() ? 0 : manager.ListOf(*this).count;
}

bool CBattlefield::FindMember(const CGunzeiFunc* army) const {
    for (const SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
        if (m->army == army) return true;
    }
    return false;
}

// Returns null, with the list unchanged, when the army is already a member, the list is full, no
// node is free or no side can be found. A negative side asks for the side of the first active
// member the army is not hostile to.
SBattlefieldMember* CBattlefield::AddMember(CGunzeiFunc* army, int side) {
    CBattlefieldManager& manager = GetBattlefieldManager();
    if (army == nullptr || slotIndex < 0 || !manager.IsSetUp() || FindMember(army)) return nullptr;
    CBattlefieldManager::SMemberList& list = manager.ListOf(*this);
    if (list.count >= kMaxMembers) return nullptr;
    if (side < 0) {
        for (const SBattlefieldMember* m = list.head; m != nullptr && side < 0; m = m->next) {
            if (m->army != nullptr && m->army->IsActive() && !AreTargetsHostile(army, m->army)) side = m->side;
        }
        if (side < 0) return nullptr;
    }
    // Nodes come from one pool shared by all battlefields, so it can run out before this list
    // reaches kMaxMembers.
    SBattlefieldMember* node = manager.freeNodes_;
    if (node == nullptr) return nullptr;
    manager.freeNodes_ = node->next;
    node->army = army;
    node->side = side == 1 ? 1 : 0;
    node->next = nullptr;
    if (list.tail != nullptr) list.tail->next = node;
    else list.head = node;
    // New members go to the end, so the list keeps the order of joining.
    list.tail = node;
    ++list.count;
    return node;
}

// Clears the army's battle marks and gives its node back to the shared pool; an army that is not a
// member is left untouched.
void CBattlefield::RemoveMember(CGunzeiFunc* army) {
    CBattlefieldManager& manager = GetBattlefieldManager();
    if (army == nullptr || slotIndex < 0 || !manager.IsSetUp()) return;
    CBattlefieldManager::SMemberList& list = manager.ListOf(*this);
    SBattlefieldMember* previous = nullptr;
    for (SBattlefieldMember* m = list.head; m != nullptr; previous = m, m = m->next) {
        if (m->army != army) continue;
        army->flags &= ~kBattleFlags;
        (previous != nullptr ? previous->next : list.head) = m->next;
        // When the last node goes, the tail steps back to the one before it, or to null if it was
        // the only one. A stale tail would link the next member to a free node.
        if (list.tail == m) list.tail = previous;
        --list.count;
        m->army = nullptr;
        m->next = manager.freeNodes_;
        manager.freeNodes_ = m;
        // The walk must stop here, because m->next now leads into the free list.
        return;
    }
}

// Appends without clearing, so a caller may pass the same vector twice to get both sides in one
// list. Inactive armies and those out of action are left out.
void CBattlefield::ListSideArmies(std::vector<CGunzeiFunc*>* side0, std::vector<CGunzeiFunc*>* side1) const {
    for (const SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
        if (m->army == nullptr || !m->army->IsActive() || m->army->IsOutOfAction()) continue;
        (m->side == 1 ? side1 : side0)->push_back(m->army);
    }
}

bool CBattlefield::IsOneSideEmpty() const {
    // A town battle is opened with one army on side 1 and nobody on side 0, so the test by sides
    // would call it empty from the start.
    if (IsTown()) return !HasMembers();
    bool present[2] = {false, false};
    for (const SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
        if (m->army != nullptr && m->army->IsActive()) present[m->side == 1 ? 1 : 0] = true;
    }
    return !present[0] || !present[1];
}

// The army must be hostile to nobody on one side and to everybody on the other. If it is hostile
// to only one of two enemies on side 1, enemyOf[1] and friendOf[1] both turn false and it stays
// out. An inactive member counts as not hostile.
bool CBattlefield::CanArmyJoin(const CGunzeiFunc* army) const {
    if (army == nullptr || IsOneSideEmpty() || IsEnded() || army->CurrentState() == kStateInBattle) return false;
    // For each side: whether the army is hostile to no member, and to every member.
    bool friendOf[2] = {true, true};
    bool enemyOf[2] = {true, true};
    for (const SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
        const int side = m->side == 1 ? 1 : 0;
        const bool hostile = m->army != nullptr && m->army->IsActive() && AreTargetsHostile(army, m->army);
        if (hostile) friendOf[side] = false;
        else enemyOf[side] = false;
    }
    return (friendOf[0] && enemyOf[1]) || (friendOf[1] && enemyOf[0]);
}

// Leaves the armies' flags as they are; ReleaseMembers clears those before it calls this.
void CBattlefieldManager::FreeList(CBattlefield& battlefield) {
    SMemberList& list = ListOf(battlefield);
    while (SBattlefieldMember* m = list.head) {
        list.head = m->next;
        m->army = nullptr;
        m->next = freeNodes_;
        freeNodes_ = m;
    }
    list = SMemberList{};
}

void CBattlefield::ReleaseMembers() {
    CBattlefieldManager& manager = GetBattlefieldManager();
    if (slotIndex < 0 || !manager.IsSetUp()) return;
    // Must run before FreeList, which wipes the army pointers needed here.
    for (SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
        if (m->army != nullptr) m->army->flags &= ~kBattleFlags;
    }
    manager.FreeList(*this);
}

// ---- the battle record ----

CBattleBase* CBattlefield::GetBattleBase() const {
    // Town battles are opened with -1 and have no record, so callers must expect null.
    if (battleBaseId < 0 || battleBaseId >= CBattleBase::kCount) return nullptr;
    return &GetGameData().battleBases[static_cast<std::size_t>(battleBaseId)];
}

// Null for a battle in the field, even if its record holds a place index.
CPlaceFunc* CBattlefield::GetPlace() const {
    const CBattleBase* base = GetBattleBase();
    if (base == nullptr || !IsCityOrGateStage(bf::GetStageId(*base))) return nullptr;
    const int place = bf::GetPlaceIndex(*base);
    if (!IsCityIndex(place) && !IsGateIndex(place)) return nullptr;
    return GetPlaceFunc(static_cast<std::uint32_t>(place));
}

bool CBattlefield::IsStage86To89() const {
    const CBattleBase* base = GetBattleBase();
    return base != nullptr && bf::GetStageId(*base) >= 86;
}

int CBattlefield::CountButai() const {
    const CBattleBase* base = GetBattleBase();
    if (base == nullptr) return 0;
    int count = 0;
    for (int side = 0; side < 2; ++side) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) count += IsFilled(base->GetSideButaiId(side, n)) ? 1 : 0;
    }
    return count;
}

bool CBattlefield::HasButai(int unitId) const {
    const CBattleBase* base = GetBattleBase();
    // The IsFilled test keeps -1 from being looked up among slots that hold -1 because they are
    // empty.
    return base != nullptr && IsFilled(unitId) && base->FindButaiSide(unitId) < 2;
}

// Adds up the merit of both sides' slots whose unit belongs to an army of the same force. A unit
// that has lost its army adds nothing.
int CBattlefield::SumVictoryPointsOfForce(const CGunzeiFunc* army) const {
    const CBattleBase* base = GetBattleBase();
    const CForce* force = army != nullptr ? army->GetForce() : nullptr;
    if (base == nullptr || force == nullptr) return 0;
    int sum = 0;
    for (int side = 0; side < 2; ++side) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const CGunzeiFunc* own = ArmyOfButai(base->GetSideButaiId(side, n));
            if (own != nullptr && own->GetForce() == force) sum += bf::GetMerit(*base, side, n);
        }
    }
    return sum;
}

// 0 or 1 is the winner and 2 means undecided. Units decide first: a side with units beats one
// without. Only when neither has units do the main camps count.
int CBattlefield::GetWinningSide() {
    const CBattleBase* base = GetBattleBase();
    if (base == nullptr) return 2;
    const bool units0 = SideHasUnits(*base, 0);
    const bool units1 = SideHasUnits(*base, 1);
    if (!units0 && units1) return 1;
    if (units0 && !units1) return 0;
    if (units0 && units1) return 2;
    const bool camp0 = base->GetTaikyuu(0) > 0;
    const bool camp1 = base->GetTaikyuu(1) > 0;
    if (!camp0 && !camp1) {
        // With no units and no camps left there is no winner, so the battlefield is marked as
        // ended here without going through ResolveBattleSide. This query therefore changes state.
        flags |= kFlagEnded;
        return 2;
    }
    if (!camp0) return 1;
    if (!camp1) return 0;
    return 2;
}

// ---- ending ----

bool CBattlefield::EndIfDecided() {
    const int winner = GetWinningSide();
    if (winner == 2) return false;
    CBattleBase* base = GetBattleBase();
    // Side 1 winning at a city or gate means that the place has fallen. The record is marked
    // before ResolveBattleSide is called on this battlefield.
    if (winner == 1 && base != nullptr) {
        const int place = bf::GetPlaceIndex(*base);
        if (IsCityIndex(place) || IsGateIndex(place)) bf::MarkPlaceTaken(*base);
    }
    ResolveBattleSide(*this, winner, (flags & kFlagWarMode) != 0);
    flags |= kFlagEnded;
    // Comes last so that the armies are still members while the result is worked out.
    ReleaseMembers();
    return true;
}

// One pair that may no longer fight is enough to break off the battle for all: with two armies a
// side, a single bad pair out of four ends it.
bool CBattlefield::EndIfNotHostile() {
    std::vector<CGunzeiFunc*> side0;
    std::vector<CGunzeiFunc*> side1;
    ListSideArmies(&side0, &side1);
    for (const CGunzeiFunc* a : side0) {
        for (const CGunzeiFunc* b : side1) {
            if (DiplomacyAllows(a->GetForce(), b->GetForce())) continue;
            flags |= kFlagEnded;
            BreakOffBattle(false, battleBaseId);
            return true;
        }
    }
    return false;
}

// Empties the battlefield but leaves it on the active list; the caller unlinks it.
void CBattlefield::Release() {
    ReleaseMembers();
    const CBattleBase* base = GetBattleBase();
    CGame& game = GetGameData();
    // The battle-mode data is cleared only if it belongs to this record. The null test matters,
    // since without a record battleBaseId may be -1. All this has to happen before battleBaseId is
    // reset below.
    if (base != nullptr && game.battle.headerValue1 == battleBaseId) {
        game.battle.Clear();
        for (CBattleButai& unit : game.battleButais) unit.Clear();
    }
    battleBaseId = -1;
    flags = 0;
    unitOrder.clear();
}

// Blanks the entry instead of erasing it, because StepHour finds the acting unit by position and
// erasing would shift the later units to other hours.
void CBattlefield::RemoveButai(int unitId) {
    for (SBattleUnitEntry& entry : unitOrder) {
        if (entry.side == 2 || entry.unit == nullptr || entry.unit->id != unitId) continue;
        entry.unit = nullptr;
        entry.side = 2;
        entry.hitCount = 0;
        return;
    }
}

// ---- the manager ----

bool CBattlefieldManager::SetUp() {
    FreePool();
    battlefields_.reset(new (std::nothrow) CBattlefield[kCapacity]);
    nodes_.reset(new (std::nothrow) SBattlefieldMember[kMemberNodes]);
    lists_.reset(new (std::nothrow) SMemberList[kCapacity]);
    if (!battlefields_ || !nodes_ || !lists_) {
        FreePool();
        return false;
    }
    capacity_ = kCapacity;
    freeHead_ = nullptr;
    // Counting down puts slot 0 at the head of the free list, so low slots are handed out first.
    for (int i = kCapacity - 1; i >= 0; --i) {
        CBattlefield& battlefield = battlefields_[static_cast<std::size_t>(i)];
        battlefield.slotIndex = i;
        battlefield.next = freeHead_;
        freeHead_ = &battlefield;
    }
    freeNodes_ = nullptr;
    for (int i = kMemberNodes - 1; i >= 0; --i) {
        nodes_[static_cast<std::size_t>(i)].next = freeNodes_;
        freeNodes_ = &nodes_[static_cast<std::size_t>(i)];
    }
    Reset();
    return true;
}

// Ends every battlefield through Release, which clears the armies' marks and the matching
// battle-mode data. Each Unlink moves activeHead_ on, and that is what ends the loop.
void CBattlefieldManager::Reset() {
    if (!IsSetUp()) return;
    while (CBattlefield* battlefield = activeHead_) {
        battlefield->Release();
        Unlink(battlefield);
    }
    for (int i = 0; i < capacity_; ++i) FreeList(battlefields_[static_cast<std::size_t>(i)]);
    activeCount_ = 0;
    current_ = nullptr;
}

// Unlike Reset, this touches neither the armies' flags nor the battle-mode data; it only returns
// nodes and battlefields to their pools.
void CBattlefieldManager::Discard() {
    if (!IsSetUp()) return;
    while (CBattlefield* battlefield = activeHead_) {
        FreeList(*battlefield);
        battlefield->battleBaseId = -1;
        battlefield->flags = 0;
        battlefield->unitOrder.clear();
        Unlink(battlefield);
    }
    current_ = nullptr;
}

void CBattlefieldManager::FreePool() {
    battlefields_.reset();
    nodes_.reset();
    lists_.reset();
    capacity_ = 0;
    // These pointers lead into the arrays just freed, so they must all be dropped with them.
    freeHead_ = activeHead_ = activeTail_ = nullptr;
    freeNodes_ = nullptr;
    activeCount_ = 0;
    current_ = nullptr;
}

// Moves the head of the free list to the end of the active one, so battlefields are visited in the
// order they were opened. Both lists use next, so it is read before it is overwritten.
CBattlefield* CBattlefieldManager::TakeFree() {
    CBattlefield* battlefield = freeHead_;
    if (battlefield == nullptr) return nullptr;
    freeHead_ = battlefield->next;
    battlefield->next = nullptr;
    battlefield->prev = activeTail_;
    (activeTail_ != nullptr ? activeTail_->next : activeHead_) = battlefield;
    activeTail_ = battlefield;
    ++activeCount_;
    return battlefield;
}

// Off the active list and to the front of the free list.
void CBattlefieldManager::Unlink(CBattlefield* battlefield) {
    (battlefield->prev != nullptr ? battlefield->prev->next : activeHead_) = battlefield->next;
    (battlefield->next != nullptr ? battlefield->next->prev : activeTail_) = battlefield->prev;
    battlefield->prev = nullptr;
    battlefield->next = freeHead_;
    freeHead_ = battlefield;
    // Keeps the count in step with TakeFree; a battlefield that is not on the active list must not
    // be passed in.
    --activeCount_;
}

// An id out of range is stored as -1, meaning no record. The flags are set afresh, so a reused
// slot does not inherit the armed, ended or war mode mark of its last battle.
CBattlefield* CBattlefieldManager::OpenBattlefield(int battleBaseId) {
    CBattlefield* battlefield = TakeFree();
    if (battlefield == nullptr) return nullptr;
    battlefield->battleBaseId = static_cast<std::int16_t>(battleBaseId >= 0 && battleBaseId < CBattleBase::kCount ? battleBaseId : -1);
    battlefield->flags = CBattlefield::kFlagInUse;
    battlefield->unitOrder.clear();
    return battlefield;
}

// Takes the first free record and fails, with nothing changed, if no record or no battlefield is
// free.
bool CBattlefieldManager::CreateBattlefield(CGunzeiFunc* a, CGunzeiFunc* b) {
    if (a == nullptr || b == nullptr) return false;
    CGame& game = GetGameData();
    CBattleBase* record = nullptr;
    for (CBattleBase& base : game.battleBases) {
        if (bf::IsFree(base)) {
            record = &base;
            break;
        }
    }
    if (record == nullptr || freeHead_ == nullptr) return false;
    CBattlefield* battlefield = OpenBattlefield(static_cast<int>(record - game.battleBases.data()));
    // Has to come before the set-up, as a slot left at 0 would read as unit 0.
    for (auto& side : record->butaiId) side.fill(-1);
    SetUpNewBattlefield(*battlefield, a, b);
    return true;
}

// The town is only tested for null and not stored. FindTownBattlefieldAtNode finds the battle
// again through the node its member stands on.
bool CBattlefieldManager::CreateTownBattlefield(CGunzeiFunc* army, CPlaceFunc* town) {
    if (army == nullptr || town == nullptr) return false;
    CBattlefield* battlefield = OpenBattlefield(-1);
    if (battlefield == nullptr) return false;
    battlefield->flags |= CBattlefield::kFlagTown;
    battlefield->AddMember(army, 1);
    return true;
}

// ---- lookups ----

CBattlefield* CBattlefieldManager::FindPlaceBattlefield(const CTargetFunc& place, bool includeEnded) const {
    for (CBattlefield* b = activeHead_; b != nullptr; b = b->next) {
        if (!includeEnded && b->IsEnded()) continue;
        const CBattleBase* base = b->GetBattleBase();
        if (base != nullptr && IsPlaceBattle(*base, place.GetIndex())) return b;
    }
    return nullptr;
}

// A place is matched through the record and an army through the member list. With atPlacesOnly
// set, battles without a record drop out, so town battles are not found even if includeTownBattles
// is true.
CBattlefield* CBattlefieldManager::FindBattlefield(const CTargetFunc* target, bool atPlacesOnly, bool includeTownBattles) const {
    if (target == nullptr || !target->IsActive()) return nullptr;
    for (CBattlefield* b = activeHead_; b != nullptr; b = b->next) {
        if (b->IsEnded()) continue;
        const CBattleBase* base = b->GetBattleBase();
        if (atPlacesOnly) {
            // Cities and the first eight gates only.
            const int place = base != nullptr ? bf::GetPlaceIndex(*base) : -1;
            if (!IsCityIndex(place) && !(place >= 360 && place < 368)) continue;
        }
        if (target->IsPlace()) {
            if (base != nullptr && IsPlaceBattle(*base, target->GetIndex())) return b;
            // Keeps a place from reaching the cast to an army below.
            continue;
        }
        if (b->IsTown() && !includeTownBattles) continue;
        if (b->FindMember(static_cast<const CGunzeiFunc*>(target))) return b;
    }
    return nullptr;
}

CBattlefield* CBattlefieldManager::FindBattlefieldOfArmyIndex(int index) const {
    if (index < 0 || index >= CGunzeiFunc::kCount) return nullptr;
    return FindBattlefield(GetGunzeiFunc(static_cast<std::uint32_t>(index)), false, false);
}

// Ended battlefields count here until they are taken off the list, whereas FindBattlefield skips
// them.
bool CBattlefieldManager::IsInAnyBattlefield(const CTargetFunc* target) const {
    if (target == nullptr) return false;
    if (target->IsPlace()) return FindPlaceBattlefield(*target, true) != nullptr;
    for (const CBattlefield* b = activeHead_; b != nullptr; b = b->next) {
        if (b->FindMember(static_cast<const CGunzeiFunc*>(target))) return true;
    }
    return false;
}

CBattlefield* CBattlefieldManager::FindBattlefieldOfPair(const CTargetFunc* a, const CTargetFunc* b) const {
    if (a == nullptr) return nullptr;
    // Without b, the army's own current target takes its place; a place has none to offer, so the
    // answer is null.
    if (b == nullptr) {
        if (a->IsPlace()) return nullptr;
        b = static_cast<const CGunzeiFunc*>(a)->currentTarget.GetTargetFunc();
        if (b == nullptr) return nullptr;
    }
    if (!AreTargetsHostile(a, b)) return nullptr;
    // When either is a place, the battle there is returned without checking that the other takes
    // part. Only two armies are both looked up as members.
    if (a->IsPlace()) return FindPlaceBattlefield(*a, false);
    if (b->IsPlace()) return FindPlaceBattlefield(*b, false);
    for (CBattlefield* f = activeHead_; f != nullptr; f = f->next) {
        if (f->IsEnded()) continue;
        if (f->FindMember(static_cast<const CGunzeiFunc*>(a)) && f->FindMember(static_cast<const CGunzeiFunc*>(b))) return f;
    }
    return nullptr;
}

CBattlefield* CBattlefieldManager::FindTownBattlefieldAtNode(const CGunzeiFunc* army) const {
    const CNode* node = army != nullptr ? army->GetCurrentNode() : nullptr;
    if (node == nullptr) return nullptr;
    for (CBattlefield* b = activeHead_; b != nullptr; b = b->next) {
        if (b->IsEnded() || !b->IsTown()) continue;
        for (const SBattlefieldMember* m = b->GetFirstMember(); m != nullptr; m = m->next) {
            if (m->army != nullptr && m->army->GetCurrentNode() == node) return b;
        }
    }
    return nullptr;
}

void CBattlefieldManager::CollectPlaceBattleArmies(const CTargetFunc* place, std::vector<CGunzeiFunc*>* list) const {
    if (place == nullptr) return;
    // A place that is neither city nor gate matches nothing, because the army branch below
    // excludes places.
    const bool byPlace = place->IsPlace() && (IsCityIndex(place->GetIndex()) || IsGateIndex(place->GetIndex()));
    for (const CBattlefield* b = activeHead_; b != nullptr; b = b->next) {
        if (b->IsEnded()) continue;
        const CBattleBase* base = b->GetBattleBase();
        const bool matches = byPlace ? base != nullptr && IsPlaceBattle(*base, place->GetIndex())
                                     : !place->IsPlace() && b->FindMember(static_cast<const CGunzeiFunc*>(place));
        if (!matches) continue;
        std::vector<CGunzeiFunc*> sides;
        b->ListSideArmies(&sides, &sides);
        for (CGunzeiFunc* army : sides) {
            // The caller's list may already hold armies, so each one is looked up before it is
            // added.
            if (std::find(list->begin(), list->end(), army) == list->end()) list->push_back(army);
        }
    }
}

// ---- battle mode ----

void CBattlefieldManager::SetWarBattlefield(CBattlefield* battlefield) {
    if (current_ != nullptr) {
        current_->flags &= ~CBattlefield::kFlagWarMode;
        for (SBattlefieldMember* m = current_->GetFirstMember(); m != nullptr; m = m->next) {
            if (m->army != nullptr) m->army->flags &= ~gunzei_flag::kLocked;
        }
        current_ = nullptr;
    }
    if (battlefield == nullptr) return;
    std::vector<CGunzeiFunc*> side0;
    std::vector<CGunzeiFunc*> side1;
    battlefield->ListSideArmies(&side0, &side1);
    // A battlefield without a fit army on each side is refused, and current_ stays null.
    if (side0.empty() || side1.empty()) return;
    current_ = battlefield;
    // One that already has the flag is only made current; its members are not locked again.
    if ((battlefield->flags & CBattlefield::kFlagWarMode) != 0 || !battlefield->HasMembers() || battlefield->IsOneSideEmpty()) return;
    battlefield->flags |= CBattlefield::kFlagWarMode;
    for (SBattlefieldMember* m = battlefield->GetFirstMember(); m != nullptr; m = m->next) {
        if (m->army != nullptr) m->army->flags |= gunzei_flag::kLocked;
    }
}

bool CBattlefieldManager::IsButaiInWarBattlefield(int unitId) const { return current_ != nullptr && current_->HasButai(unitId); }

// ---- the hour ----

void CBattlefieldManager::UpdateHourly() {
    if (!IsSetUp()) return;
    for (CGunzeiFunc* army : GunzeiInPlay()) {
        // Lifting the locks and setting them anew each hour keeps an army from staying locked
        // after its war-mode battle is gone. Travelling parties keep theirs.
        if (army != nullptr && !army->IsTravellingParty()) army->flags &= ~gunzei_flag::kLocked;
    }
    PruneBattlefields();
    for (CBattlefield* b = activeHead_; b != nullptr; b = b->next) {
        if ((b->flags & CBattlefield::kFlagWarMode) == 0) continue;
        for (SBattlefieldMember* m = b->GetFirstMember(); m != nullptr; m = m->next) {
            if (m->army != nullptr) m->army->flags |= gunzei_flag::kLocked;
        }
    }
    for (CBattlefield* b = activeHead_; b != nullptr; b = b->next) b->StepHour();
}

// Works in two passes: a battlefield that has run empty is marked as ended in one and released in
// the next. Those in war mode are left alone.
void CBattlefieldManager::PruneBattlefields() {
    CBattlefield* b = activeHead_;
    while (b != nullptr) {
        // Read first, because Unlink turns b->next into a link of the free list.
        CBattlefield* following = b->next;
        if ((b->flags & CBattlefield::kFlagWarMode) != 0) {
            b = following;
            continue;
        }
        if (b->IsEnded()) {
            b->Release();
            if (current_ == b) current_ = nullptr;
            // Follows Release, which still needs the record's id, and the clearing of current_,
            // which must not point at a free battlefield.
            Unlink(b);
        } else if (b->HasMembers()) {
        } else if (b->IsTown()) {
            b->flags |= CBattlefield::kFlagEnded;
        } else if (b->IsOneSideEmpty() && b->GetWinningSide() == 2) {
            bool found = false;
            if (const CBattleBase* base = b->GetBattleBase()) {
                for (int side = 0; side < 2; ++side) {
                    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
                        CGunzeiFunc* army = ArmyOfButai(base->GetSideButaiId(side, n));
                        if (IsArmyGone(army) || !army->IsActive()) continue;
                        // An army with three units comes up three times. AddMember takes it once
                        // and refuses the repeats, and found stays true either way.
                        b->AddMember(army, side);
                        found = true;
                    }
                }
            }
            if (!found) b->flags |= CBattlefield::kFlagEnded;
        }
        b = following;
    }
}

// Reaches only the battlefields open at this moment. One opened later starts without the mark, and
// StepHour lets none of its units act until this runs again, town battles apart.
void CBattlefieldManager::ArmAll() {
    for (CBattlefield* b = activeHead_; b != nullptr; b = b->next) b->flags |= CBattlefield::kFlagArmed;
}

CBattlefieldManager& GetBattlefieldManager() {
    static CBattlefieldManager manager;
    // The pool is built on first use. SetUp can fail and its result is dropped here, so the
    // methods test IsSetUp for themselves and a later call tries again.
    if (!manager.IsSetUp()) (void)manager.SetUp();
    return manager;
}
