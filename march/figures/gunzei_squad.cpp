/*
 * Moves the squads of a formation and their soldiers, all drawn from fixed pools. On a march tick
 * the squad's script picks a goal, MoveGunzeiSquadToward takes one step to it, and Step drags two
 * anchors after the squad and gives the soldiers new points. Between ticks, Update only blends
 * display points from previousPosition to position, so a script that stands still must make the
 * two equal. The pools and the offset table are state shared by all squads and must be set up
 * before Init: without them a squad gets no soldiers, or has them all on one point.
 */
#include "march/figures/gunzei_squad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "engine/system/allocator.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

constexpr vhgl::S_ALLOC_TAG kSquadPoolTag{44, 0};
constexpr std::int32_t kSquadPoolAlignment = 16;
// The largest change of the display heading in one Update call, measured on a vector of length
// 32768: 512 / 32768 is 1/64 radian, about 0.9 degrees.
constexpr std::int32_t kSquadTurnStep = 512;
// 132 x 132 = 17424, compared with a squared distance so that the usual near case needs no length.
// 64 bits because the squares of map distances can pass 32.
constexpr std::int64_t kSquadFollowDistanceSquared =
    static_cast<std::int64_t>(kSquadFollowDistance) * kSquadFollowDistance;
constexpr float kSquadHitHalfSize = 20.0f;
constexpr float kSquadAfloatLift = 0.1f;
constexpr float kSquadYawEpsilon = 0.0000119209f;

// Squad offsets by table: the march blocks of shape 0, 1 and 2, then on the water.
constexpr SIntVector kSquadOffsetTables[4][8] = {
    {{-66, 0}, {66, 0}, {-66, -132}, {66, -132}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{-132, 0}, {0, 0}, {132, 0}, {-132, -132}, {0, -132}, {132, -132}, {0, 0}, {0, 0}},
    {{-198, 0}, {-66, 0}, {66, 0}, {198, 0}, {-198, -132}, {-66, -132}, {66, -132}, {198, -132}},
    {{0, 0}, {0, 264}, {0, -132}, {-132, 0}, {132, 0}, {-132, -264}, {132, -264}, {132, 0}},
};

SIntVector SquadAdd(SIntVector a, SIntVector b) { return {a.x + b.x, a.z + b.z}; }
SIntVector SquadSub(SIntVector a, SIntVector b) { return {a.x - b.x, a.z - b.z}; }

// v scaled to the length, over its own length.
SIntVector SquadScaleTo(SIntVector v, std::int32_t length, std::int32_t own) {
    SIntVector out{};
    ScaleIntVector(&out, v, length, own);
    return out;
}

// ---- the pools

struct SSoldierOffsetTable {
    vhgl::IMemoryAllocator* allocator = nullptr;
    SIntVector* entries = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
};

// The free soldiers form a single chain through next; a soldier in use hangs in one of the lists
// instead, linked both ways. A list is found by its id, and the ids are handed out separately, so
// taking an id does not take any soldiers.
struct SSoldierPool {
    vhgl::IMemoryAllocator* allocator = nullptr;
    CGunzeiSoldier* soldiers = nullptr;
    CGunzeiSoldier* freeHead = nullptr;
    SSoldierList* lists = nullptr;
    SFigureIdPool ids;
    std::uint32_t total = 0;
};

struct SSquadPool {
    vhgl::IMemoryAllocator* allocator = nullptr;
    CGunzeiSquad* squads = nullptr;
    CGunzeiSquad* freeHead = nullptr;
    SFormationSlot* slots = nullptr;
    SFigureIdPool ids;
    std::uint32_t total = 0;
};

SSoldierOffsetTable squadOffsetTable;
SSoldierPool squadSoldierPool;
SSquadPool squadSquadPool;

// Gives zeroed memory and runs no constructor. The pools construct their soldiers and squads in it
// afterwards; offsets, chains and id entries are used as they come, with zero bytes as their empty
// state.
template <class T>
T* SquadAllocArray(vhgl::IMemoryAllocator* allocator, std::uint32_t count) {
    return static_cast<T*>(
        allocator->AllocAlignedZero(static_cast<std::int32_t>(sizeof(T) * count), kSquadPoolAlignment, kSquadPoolTag));
}

// Links the entries in rising order, so a new pool hands out 0, 1, 2 and so on.
bool SquadCreateIds(SFigureIdPool* pool, vhgl::IMemoryAllocator* allocator, std::uint32_t count) {
    pool->entries = SquadAllocArray<SFigureIdEntry>(allocator, count);
    if (pool->entries == nullptr) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        SFigureIdEntry& e = pool->entries[i];
        e.id = static_cast<std::uint16_t>(i);
        e.previous = i > 0 ? &pool->entries[i - 1] : nullptr;
        e.next = i + 1 < count ? &pool->entries[i + 1] : nullptr;
    }
    pool->freeHead = count > 0 ? &pool->entries[0] : nullptr;
    pool->freeTail = count > 0 ? &pool->entries[count - 1] : nullptr;
    pool->capacity = count;
    pool->freeCount = count;
    return true;
}

void SquadFreeIds(SFigureIdPool* pool, vhgl::IMemoryAllocator* allocator) {
    if (allocator != nullptr) allocator->Free(pool->entries);
    *pool = SFigureIdPool{};
}

std::int32_t SquadTakeId(SFigureIdPool* pool) {
    SFigureIdEntry* e = pool->freeHead;
    if (e == nullptr) return -1;
    pool->freeHead = e->next;
    // Taking the last id empties the chain, and the tail must be cleared with the head, or the
    // next returned id would be linked behind an entry in use.
    if (pool->freeHead != nullptr) pool->freeHead->previous = nullptr; else pool->freeTail = nullptr;
    // Two null links mark the entry as taken; SquadReturnId relies on this to spot an id returned
    // twice.
    e->next = e->previous = nullptr;
    --pool->freeCount;
    return e->id;
}

// An id goes back to the end of the free chain; an id out of range or already free is ignored.
void SquadReturnId(SFigureIdPool* pool, std::uint32_t id) {
    if (id >= pool->capacity) return;
    SFigureIdEntry* e = &pool->entries[id];
    // A free entry has a neighbour, except when it is the only one in the chain. Its links are
    // then both null as in a taken entry, and only the comparison with freeHead tells them apart.
    if (e->next != nullptr || e->previous != nullptr || pool->freeHead == e) return;
    e->previous = pool->freeTail;
    e->next = nullptr;
    if (pool->freeTail != nullptr) pool->freeTail->next = e; else pool->freeHead = e;
    pool->freeTail = e;
    ++pool->freeCount;
}

// Appends an element from the free chain at the tail of the chain.
template <class T>
T* SquadTakeInto(T** freeHead, SFigureChain<T>* chain) {
    T* e = *freeHead;
    if (e == nullptr) return nullptr;
    *freeHead = e->next;
    // The previous link is set only here, since the free chain is followed through next alone.
    e->previous = chain->tail;
    e->next = nullptr;
    if (chain->tail != nullptr) chain->tail->next = e; else chain->head = e;
    chain->tail = e;
    ++chain->count;
    return e;
}

// Every element of the chain back to the free chain, each reset as new.
template <class T>
std::uint32_t SquadReturnChain(T** freeHead, SFigureChain<T>* chain) {
    std::uint32_t n = 0;
    for (T* e = chain->head; e != nullptr;) {
        // Read before the reset, which clears the link.
        T* following = e->next;
        e->~T();
        // Building the element anew restores every default, so the next user sees no flags, phase
        // or list id of the last one.
        new (e) T();
        // Elements go on the front of the free chain, so the last one returned is the first to be
        // taken again, unlike the ids.
        e->next = *freeHead;
        *freeHead = e;
        e = following;
        ++n;
    }
    *chain = SFigureChain<T>{};
    return n;
}

}  // namespace

// ---- what the squads read of their formation and the figure manager

namespace squad_detail {

struct SFormationView {
    SIntVector position;
    SIntVector heading{kDirectionLength, 0};
    std::int32_t shape = 0;
    bool afloat = false;
    const CGunzeiFunc* army = nullptr;  // only when valid
};

SFormationView ViewOf(const CGunzeiFormation* formation) {
    // A squad without a formation is treated as on land, in shape 0, heading along +x and with no
    // army.
    if (formation == nullptr) return {};
    return {formation->position, formation->heading, formation->shape,
            (formation->flags & formation_flag::kAfloat) != 0, formation->GetArmy()};
}

// One step of the figure random generator; its new seed.
std::uint32_t NextFigureSeed() { return FigureRandomStep(); }

}  // namespace squad_detail

SFigureTime GetFigureTime() {
    const CGunzeiManager& manager = GetGunzeiManager();
    return {manager.phase, manager.period, manager.lastStep};
}

SIntVector InterpolateFigurePoint(SIntVector previous, SIntVector position, const SFigureTime& time) {
    // The cap keeps a late tick from carrying the point past its position. From 100 to 300 with
    // phase 25 and period 100 gives 100 + 200 x 25 / 100 = 150; a phase of 130 gives 300. The
    // period must not be 0.
    const std::int64_t a = std::min(time.phase, time.period);
    const std::int64_t p = time.period;
    return {previous.x + static_cast<std::int32_t>((static_cast<std::int64_t>(position.x) - previous.x) * a / p),
            previous.z + static_cast<std::int32_t>((static_cast<std::int64_t>(position.z) - previous.z) * a / p)};
}

// ---- the soldier

void CGunzeiSoldier::UpdateAfloat(SIntVector point) {
    const float wx = static_cast<float>(point.x) * kGridUnit;
    const float wz = static_cast<float>(point.z) * kGridUnit;
    if (GetTerrainCellHeight(wx, wz) > GetTerrainHeightAt(wx, wz)) {
        flags |= soldier_flag::kAfloat;
    } else {
        flags &= static_cast<std::uint8_t>(~soldier_flag::kAfloat);
    }
}

void CGunzeiSoldier::Retarget(SIntVector point) {
    // The point reached becomes the start of the next blend, so the movement shown between two
    // ticks joins on without a jump.
    previousPosition = position;
    position = point;
    if (position == previousPosition) {
        flags &= static_cast<std::uint8_t>(~soldier_flag::kMoving);
        // A soldier that did not move keeps its sector: there is no direction to take one from.
        // Its afloat bit holds too, as the ground point is the same.
        return;
    }
    flags |= soldier_flag::kMoving;
    headingSector = static_cast<std::uint8_t>(DirectionSector(NormalizeIntVector(SquadSub(position, previousPosition))));
    UpdateAfloat(point);
}

void CGunzeiSoldier::Place(SIntVector point, SIntVector facing) {
    // With all three points equal, the next frames have nothing to blend and the soldier does not
    // slide over from its old place.
    position = previousPosition = displayPosition = point;
    headingSector = static_cast<std::uint8_t>(DirectionSector(facing));
    UpdateAfloat(point);
}

void CGunzeiSoldier::Update(bool ticked) { Update(ticked, GetFigureTime()); }

void CGunzeiSoldier::Update(bool ticked, const SFigureTime& time) {
    if ((flags & soldier_flag::kHeld) != 0) {
        // A held soldier takes a new position in one jump on the tick, not by blending.
        if (ticked) previousPosition = displayPosition = position;
        // The phase is 16 bits wide and wraps past 65535.
        phase = static_cast<std::uint16_t>(phase + (time.lastStep & 0xFFFFu));
        return;
    }
    displayPosition = InterpolateFigurePoint(previousPosition, position, time);
}

float CGunzeiSoldier::GetYaw() const {
    const float dx = static_cast<float>(position.x - previousPosition.x);
    const float dz = static_cast<float>(position.z - previousPosition.z);
    const float length = std::sqrt(dx * dx + dz * dz);
    // Avoids a division by zero. The coordinates are whole numbers, so a real movement has a
    // length of at least 1 and passes.
    if (length <= kSquadYawEpsilon) return 0.0f;
    // The arc cosine covers only 0 to pi, and the sign of dx picks the side: a movement of (0, 10)
    // gives 0, (10, 0) gives pi/2 and (-10, 0) gives -pi/2. The clamp keeps a rounding error from
    // leaving the range of acos and yielding NaN.
    const float yaw = std::acos(std::clamp(dz / length, -1.0f, 1.0f));
    return dx < 0.0f ? -yaw : yaw;
}

// ---- the scripts

CGunzeiSquadScript::~CGunzeiSquadScript() = default;

bool CUnitSquadScriptNull::Run(CGunzeiSquad& squad) {
    // Without this, Update would blend over the last step again in the next period and the figure
    // would slide back and forth.
    squad.previousPosition = squad.position;
    return true;
}

bool CUnitSquadScriptMove::Run(CGunzeiSquad& squad) {
    if (squad.position == target) {
        squad.previousPosition = squad.position;
        // The step that reaches the target still returns true; the script ends on the run after
        // it, when nothing is left to walk.
        return false;
    }
    // The direction is taken before the step, so on arrival the squad keeps facing the way it
    // came.
    const SIntVector toward = NormalizeIntVector(SquadSub(target, squad.position));
    MoveGunzeiSquadToward(&squad, target, &toward);
    return true;
}

bool CUnitSquadScriptMoveFixedPosition::Run(CGunzeiSquad& squad) {
    const squad_detail::SFormationView f = squad_detail::ViewOf(squad.formation);
    // Worked out anew on each run, so the squad goes after a formation that moves, turns or
    // changes shape. The script never ends by itself.
    const SIntVector goal = SquadAdd(f.position, squad.GetSlotOffset(f.heading));
    if (squad.position == goal) {
        squad.previousPosition = squad.position;
    } else {
        MoveGunzeiSquadToward(&squad, goal, &f.heading);
    }
    return true;
}

bool CUnitSquadScriptFollow::Run(CGunzeiSquad& squad) {
    // Without a leader the squad keeps its own place in the block.
    if (leader == nullptr) return CUnitSquadScriptMoveFixedPosition::Run(squad);
    const squad_detail::SFormationView f = squad_detail::ViewOf(squad.formation);
    if (f.army != nullptr && f.army->CurrentState() == kStateMarch) {
        // Points from the leader to the squad. Cut to 132 it gives the nearest point at that
        // distance: with the leader at (0, 0) and the squad at (300, 0) the goal is (132, 0). The
        // squad thus trails along its own line, not in a fixed place.
        const SIntVector behind = SquadSub(squad.position, leader->position);
        const std::int64_t squared = static_cast<std::int64_t>(behind.x) * behind.x +
                                     static_cast<std::int64_t>(behind.z) * behind.z;
        if (squared > kSquadFollowDistanceSquared) {
            const SIntVector goal =
                SquadAdd(leader->position, SquadScaleTo(behind, kSquadFollowDistance, IntVectorLength(behind)));
            // Just beyond 132, rounding can put the goal on the squad's own point; it then stands
            // still like a squad that is near enough.
            if (!(goal == squad.position)) {
                MoveGunzeiSquadToward(&squad, goal, &leader->heading);
                return true;
            }
        }
        squad.previousPosition = squad.position;
        return true;
    }
    // Off the march the place is counted from the leader's position, with the land table even for
    // an afloat formation.
    const SIntVector goal =
        SquadAdd(leader->position, RotateIntVector(GetSquadOffset(squad.squadPosition, f.shape, false), f.heading));
    if (squad.position == goal) {
        squad.previousPosition = squad.position;
        // In its place the squad is finished only once the leader stands under the Null script;
        // until then the leader may move on and the squad must go after it.
        return leader->script != kSquadScriptNull;
    }
    MoveGunzeiSquadToward(&squad, goal, &leader->heading);
    return true;
}

// ---- the squad

CGunzeiSquad::CGunzeiSquad()
    : scripts{&nullScript, &moveScript, &fixedScript, &followScript} {}

CGunzeiSquad::~CGunzeiSquad() = default;

CGunzeiSoldier* CGunzeiSquad::FirstSoldier() const {
    const SSoldierList* list = GetSoldierList(soldierList);
    // A squad without a list has the id 0xFFFF, which GetSoldierList refuses, so the loops over
    // its soldiers simply do not run.
    return list != nullptr ? list->head : nullptr;
}

// Reads squadPosition, so the caller must set that first. Soldiers are appended to whatever the
// list already holds.
void CGunzeiSquad::Init(CGunzeiFormation* owner, SIntVector point, SIntVector facing, std::uint16_t listId) {
    soldierList = listId;
    firstOffset = 0;
    position = previousPosition = displayPosition = point;
    heading = displayHeading = facing;
    anchorA = anchorB = point;
    for (std::uint32_t i = 0; i < kSoldiersPerSquad && listId < kSoldierListCount; ++i) {
        CGunzeiSoldier* soldier = AcquireSoldier(listId);
        // A dry pool leaves the squad with fewer soldiers; it still works, since the loops follow
        // the chain and not a fixed count.
        if (soldier == nullptr) break;
        soldier->position = soldier->previousPosition = soldier->displayPosition =
            SquadAdd(point, GetSoldierOffset(i));
        soldier->flags = 0;
        // A random start from 0 to 4094, so that the soldiers do not share one phase.
        soldier->phase = static_cast<std::uint16_t>((squad_detail::NextFigureSeed() >> 16) % 4095u);
        if (i == 0 && squadPosition == 5) {
            soldier->flags |= soldier_flag::kMarked;
            soldier->phase = 0;
        }
    }
    formation = owner;
    // The pointers lead into this same object, so a squad must stay at the address where it was
    // built.
    scripts = {&nullScript, &moveScript, &fixedScript, &followScript};
    script = previousScript = kSquadScriptNull;
}

void CGunzeiSquad::Update(bool ticked) { Update(ticked, GetFigureTime()); }

void CGunzeiSquad::Update(bool ticked, const SFigureTime& time) {
    displayPosition = InterpolateFigurePoint(previousPosition, position, time);
    // The difference of the two headings is the chord of the turn. From (32768, 0) to (0, 32768)
    // it is about 46340 long and is cut to about (-362, 362), giving (32406, 362) before the
    // length is restored.
    SIntVector turn = SquadSub(heading, displayHeading);
    const std::int32_t turnLength = IntVectorLength(turn);
    if (turnLength > kSquadTurnStep) turn = SquadScaleTo(turn, kSquadTurnStep, turnLength);
    const SIntVector turned = SquadAdd(displayHeading, turn);
    // Adding a chord shortens the vector, and without the rescaling the display heading would
    // shrink during a turn.
    displayHeading = SquadScaleTo(turned, kDirectionLength, IntVectorLength(turned));
    for (CGunzeiSoldier* s = FirstSoldier(); s != nullptr; s = s->next) s->Update(ticked, time);
}

void CGunzeiSquad::Step(bool ticked, bool openOrder) {
    if (ticked) {
        // Each anchor moves a third of the way to the one ahead of it; one that rounding keeps in
        // place jumps there, so the chain always reaches the squad.
        SIntVector a{(2 * anchorA.x + anchorB.x) / 3, (2 * anchorA.z + anchorB.z) / 3};
        // With anchorA at 0 and anchorB at 1, (2 x 0 + 1) / 3 rounds to 0 and would stay there for
        // good.
        if (a == anchorA) a = anchorB;
        // Moves before anchorB and so reads its place of the tick before, which makes it trail one
        // stage later. If the squad steps from 0 to 200 and stops, the anchors A and B go to 0 and
        // 66, then to 22 and 110.
        anchorA = a;
        SIntVector b{(2 * anchorB.x + position.x) / 3, (2 * anchorB.z + position.z) / 3};
        if (b == anchorB) b = position;
        anchorB = b;
    }
    const std::int32_t scale = openOrder ? 2 : 1;
    std::uint32_t k = 0;
    for (CGunzeiSoldier* s = FirstSoldier(); s != nullptr; s = s->next, ++k) {
        const SIntVector offset = GetSoldierOffset((firstOffset + k) % kSoldierOffsetCount);
        // Neighbours in the list hang on different anchors, so the block stretches while the
        // anchors are apart and closes up once both reach the squad.
        const SIntVector& anchor = (k % 2 == 0) ? anchorA : anchorB;
        const SIntVector point{anchor.x + offset.x * scale, anchor.z + offset.z * scale};
        if (anchor == position) {
            s->flags |= soldier_flag::kAtRest;
        } else {
            s->flags &= static_cast<std::uint8_t>(~soldier_flag::kAtRest);
        }
        // Between ticks only the at-rest bit is refreshed. A second Retarget would make the
        // previous position equal to the position and cut the blend short.
        if (ticked) s->Retarget(point);
    }
}

void CGunzeiSquad::Place(SIntVector point, SIntVector facing, bool openOrder) {
    position = previousPosition = displayPosition = point;
    anchorA = anchorB = point;
    heading = displayHeading = facing;
    const std::int32_t scale = openOrder ? 2 : 1;
    std::uint32_t k = 0;
    for (CGunzeiSoldier* s = FirstSoldier(); s != nullptr; s = s->next, ++k) {
        // The same offsets and spacing as in Step, so a later tick with the squad still in place
        // leaves the soldiers where they are.
        const SIntVector offset = GetSoldierOffset((firstOffset + k) % kSoldierOffsetCount);
        s->Place({point.x + offset.x * scale, point.z + offset.z * scale}, facing);
    }
}

SIntVector CGunzeiSquad::GetSlotOffset(SIntVector facing) const {
    const squad_detail::SFormationView f = squad_detail::ViewOf(formation);
    SIntVector o = GetSquadOffset(squadPosition, f.shape, f.afloat);
    if (f.army != nullptr) {
        if (f.army->CurrentState() == kStateMarch) {
            // On the march the rows close up to a quarter, -132 becoming -33. This case comes
            // first and so holds on the water as well.
            o.z /= 4;
        } else if (f.afloat) {
            o = {o.x * 2, o.z * 2};
        } else if (f.army->HasActiveOpponent()) {
            // Facing an active opponent the block gets narrower and deeper: (198, -132) becomes
            // (132, -264). Multiplying before dividing keeps the third from being lost.
            o = {2 * o.x / 3, o.z * 2};
        }
    }
    // Turned last, because the changes above apply across and along the formation, not along the
    // map axes.
    return RotateIntVector(o, facing);
}

bool CGunzeiSquad::HitTest(const vhgl::CCamera& camera, std::int32_t x, std::int32_t y) const {
    const bool afloat = squad_detail::ViewOf(formation).afloat;
    for (const CGunzeiSoldier* s = FirstSoldier(); s != nullptr; s = s->next) {
        // On the water, soldiers with an odd phase do not count for the hit.
        if (afloat && (s->phase & 1u) != 0) continue;
        vhgl::S_VECTOR4 centre{};
        // Uses the display point, so the test matches the blended position and not the one the
        // soldier is walking to.
        GridToWorldPosition(&centre, SGridPoint{s->displayPosition.x, s->displayPosition.z});
        if (afloat) centre.y += kSquadAfloatLift;
        if (IsPointInProjectedSquare(x, y, centre, s->GetYaw(), kSquadHitHalfSize, camera)) return true;
    }
    return false;
}

void CGunzeiSquad::SelectScript(std::int32_t number) {
    previousScript = script;
    // An unknown number selects the Null script, so the squad stands still.
    script = (number >= 0 && number < kSquadScriptCount) ? number : kSquadScriptNull;
}

void CGunzeiSquad::RunScript() {
    // The script field is public and can be set past SelectScript, so its range is checked again
    // before it is used as an index.
    const std::int32_t current = (script >= 0 && script < kSquadScriptCount) ? script : kSquadScriptNull;
    if (!scripts[static_cast<std::size_t>(current)]->Run(*this)) {
        previousScript = current;
        script = kSquadScriptNull;
    }
}

void MoveGunzeiSquadToward(CGunzeiSquad* squad, SIntVector target, const SIntVector* arrivalHeading) {
    const SIntVector v = SquadSub(target, squad->position);
    const std::int32_t d = IntVectorLength(v);
    const CGunzeiFunc* army = squad_detail::ViewOf(squad->formation).army;
    const bool party = army != nullptr && army->IsTravellingParty();
    std::int32_t speed = party ? kPartySquadSpeed : kSquadSpeed;
    if (army != nullptr) {
        if (army->Position() == army->hourStart) speed = party ? kPartySquadStillSpeed : kSquadStillSpeed;
        // The army's speed works as a factor in ten-thousandths: at 5000 a squad speed of 200
        // becomes 100. The product is formed in 64 bits before the division.
        if (army->route != nullptr) speed = static_cast<std::int32_t>(static_cast<std::int64_t>(speed) * army->speed / 10000);
    }
    // Must come before the position changes, as Update blends from here.
    squad->previousPosition = squad->position;
    // A distance equal to the speed counts as arrival, so the squad lands exactly on the target:
    // 500 units at speed 200 take steps of 200, 200 and 100. A distance of 0 goes the same way and
    // is not divided by.
    if (speed < d) {
        squad->position = SquadAdd(squad->position, SquadScaleTo(v, speed, d));
        squad->heading = SquadScaleTo(v, kDirectionLength, d);
    } else {
        squad->position = target;
        if (arrivalHeading != nullptr) squad->heading = *arrivalHeading;
    }
}

SIntVector GetSquadOffset(std::int32_t squadPosition, std::int32_t shape, bool afloat) {
    // Values out of range take the nearest entry: position 9 reads entry 7, and shape 5 reads the
    // table of shape 2.
    const std::int32_t i = std::clamp(squadPosition, 0, 7);
    if (afloat) return kSquadOffsetTables[3][i];
    return kSquadOffsetTables[std::clamp(shape, 0, 2)][i];
}

// ---- the soldier offset table

bool CreateSoldierOffsetTable(vhgl::IMemoryAllocator* allocator) {
    ReleaseSoldierOffsetTable();
    if (allocator == nullptr) return false;
    squadOffsetTable.entries = SquadAllocArray<SIntVector>(allocator, kSoldierOffsetCount);
    if (squadOffsetTable.entries == nullptr) return false;
    // Set only once the entries exist, so after a failure the table stays empty and a release has
    // nothing to free.
    squadOffsetTable.allocator = allocator;
    squadOffsetTable.capacity = kSoldierOffsetCount;
    squadOffsetTable.count = 0;
    return true;
}

void AddSoldierOffset(SIntVector offset) {
    // Extra offsets are dropped. A released table has capacity 0, so its null entries are not
    // written to either.
    if (squadOffsetTable.count >= squadOffsetTable.capacity) return;
    squadOffsetTable.entries[squadOffsetTable.count++] = offset;
}

void ReleaseSoldierOffsetTable() {
    if (squadOffsetTable.allocator != nullptr) squadOffsetTable.allocator->Free(squadOffsetTable.entries);
    squadOffsetTable = SSoldierOffsetTable{};
}

SIntVector GetSoldierOffset(std::uint32_t index) {
    return index < squadOffsetTable.count ? squadOffsetTable.entries[index] : SIntVector{};
}

std::uint32_t GetSoldierOffsetCount() { return squadOffsetTable.count; }

// ---- the pools

bool CreateSoldierPool(vhgl::IMemoryAllocator* allocator) {
    ReleaseSoldierPool();
    if (allocator == nullptr) return false;
    SSoldierPool& pool = squadSoldierPool;
    // Recorded before the first allocation, so that after a failure halfway ReleaseSoldierPool can
    // still give back what was taken.
    pool.allocator = allocator;
    pool.soldiers = SquadAllocArray<CGunzeiSoldier>(allocator, kSoldierPoolSize);
    if (pool.soldiers == nullptr) return false;
    for (std::uint32_t i = 0; i < kSoldierPoolSize; ++i) new (&pool.soldiers[i]) CGunzeiSoldier();
    // Stops one short of the end: the last soldier keeps the null link from its constructor and
    // ends the free chain.
    for (std::uint32_t i = 0; i + 1 < kSoldierPoolSize; ++i) pool.soldiers[i].next = &pool.soldiers[i + 1];
    pool.freeHead = &pool.soldiers[0];
    pool.lists = SquadAllocArray<SSoldierList>(allocator, kSoldierListCount);
    if (pool.lists == nullptr) return false;
    if (!SquadCreateIds(&pool.ids, allocator, kSoldierListCount)) return false;
    pool.total = 0;
    return true;
}

void ReleaseSoldierPool() {
    SSoldierPool& pool = squadSoldierPool;
    if (pool.allocator != nullptr) {
        if (pool.soldiers != nullptr) {
            // Runs over the whole array, not only the soldiers in use, because the free ones are
            // constructed objects too.
            for (std::uint32_t i = 0; i < kSoldierPoolSize; ++i) pool.soldiers[i].~CGunzeiSoldier();
        }
        pool.allocator->Free(pool.soldiers);
        pool.allocator->Free(pool.lists);
        SquadFreeIds(&pool.ids, pool.allocator);
    }
    pool = SSoldierPool{};
}

bool CreateSquadPool(vhgl::IMemoryAllocator* allocator) {
    ReleaseSquadPool();
    if (allocator == nullptr) return false;
    SSquadPool& pool = squadSquadPool;
    pool.allocator = allocator;
    pool.squads = SquadAllocArray<CGunzeiSquad>(allocator, kSquadPoolSize);
    if (pool.squads == nullptr) return false;
    // Built in place because each squad stores pointers to its own scripts.
    for (std::uint32_t i = 0; i < kSquadPoolSize; ++i) new (&pool.squads[i]) CGunzeiSquad();
    for (std::uint32_t i = 0; i + 1 < kSquadPoolSize; ++i) pool.squads[i].next = &pool.squads[i + 1];
    pool.freeHead = &pool.squads[0];
    pool.slots = SquadAllocArray<SFormationSlot>(allocator, kFormationSlotCount);
    if (pool.slots == nullptr) return false;
    if (!SquadCreateIds(&pool.ids, allocator, kFormationSlotCount)) return false;
    pool.total = 0;
    return true;
}

void ReleaseSquadPool() {
    SSquadPool& pool = squadSquadPool;
    if (pool.allocator != nullptr) {
        if (pool.squads != nullptr) {
            for (std::uint32_t i = 0; i < kSquadPoolSize; ++i) pool.squads[i].~CGunzeiSquad();
        }
        pool.allocator->Free(pool.squads);
        pool.allocator->Free(pool.slots);
        SquadFreeIds(&pool.ids, pool.allocator);
    }
    // Clearing the pool makes a second release do nothing, and the slot lookups return null from
    // here on.
    pool = SSquadPool{};
}

CGunzeiSoldier* AcquireSoldier(std::uint32_t list) {
    SSoldierPool& pool = squadSoldierPool;
    if (pool.lists == nullptr || list >= kSoldierListCount) return nullptr;
    CGunzeiSoldier* soldier = SquadTakeInto(&pool.freeHead, &pool.lists[list]);
    if (soldier != nullptr) ++pool.total;
    return soldier;
}

void ReleaseSoldierList(std::uint32_t list) {
    SSoldierPool& pool = squadSoldierPool;
    if (pool.lists == nullptr || list >= kSoldierListCount) return;
    // The count of returned soldiers keeps the total in step, even when the list was only partly
    // filled or empty.
    pool.total -= SquadReturnChain(&pool.freeHead, &pool.lists[list]);
}

std::int32_t TakeSoldierListId() { return SquadTakeId(&squadSoldierPool.ids); }

void ReturnSoldierListId(std::uint32_t id) { SquadReturnId(&squadSoldierPool.ids, id); }

SSoldierList* GetSoldierList(std::uint32_t list) {
    SSoldierPool& pool = squadSoldierPool;
    if (pool.lists == nullptr || list >= kSoldierListCount) return nullptr;
    return &pool.lists[list];
}

std::uint32_t GetSoldiersInUse() { return squadSoldierPool.total; }

CGunzeiSquad* AcquireSquad(std::uint32_t slot) {
    SSquadPool& pool = squadSquadPool;
    if (pool.slots == nullptr || slot >= kFormationSlotCount) return nullptr;
    CGunzeiSquad* squad = SquadTakeInto(&pool.freeHead, &pool.slots[slot]);
    if (squad != nullptr) ++pool.total;
    return squad;
}

std::int32_t TakeFormationSlotId() { return SquadTakeId(&squadSquadPool.ids); }

void ReturnFormationSlotId(std::uint32_t id) { SquadReturnId(&squadSquadPool.ids, id); }

SFormationSlot* GetFormationSlotByIndex(std::uint32_t slot) {
    SSquadPool& pool = squadSquadPool;
    if (pool.slots == nullptr || slot >= kFormationSlotCount) return nullptr;
    return &pool.slots[slot];
}

SFormationSlot* GetFormationSlot(const CFormationBase* formation) {
    return formation != nullptr ? GetFormationSlotByIndex(formation->formationSlot) : nullptr;
}

void ReleaseFormationSlot(std::uint32_t slot) {
    SSquadPool& pool = squadSquadPool;
    if (pool.slots == nullptr || slot >= kFormationSlotCount) return;
    // The soldiers must go back before the squads, because returning a squad resets its
    // soldierList and the list could no longer be found.
    for (CGunzeiSquad* s = pool.slots[slot].head; s != nullptr; s = s->next) {
        if (s->soldierList != kNoSoldierList) {
            ReleaseSoldierList(s->soldierList);
            ReturnSoldierListId(s->soldierList);
        }
    }
    pool.total -= SquadReturnChain(&pool.freeHead, &pool.slots[slot]);
    // Given back last, when the chain is empty, so the next owner of the slot starts without
    // squads. A second call for the same free slot changes nothing.
    ReturnFormationSlotId(slot);
}

std::uint32_t GetSquadsInUse() { return squadSquadPool.total; }
