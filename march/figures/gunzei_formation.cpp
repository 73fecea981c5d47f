// The army formations: their movement after the army, the offsets of armies standing together,
// and the layout of their squads.
#include "march/figures/gunzei_formation.h"

#include <algorithm>
#include <array>
#include <climits>

#include "battle/figures/unit_model_manager.h"
#include "engine/system/rotation.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/road_graph.h"
#include "rules/army_command.h"
#include "rules/gunzei_rules.h"
#include "stage/core/stage_position.h"

namespace {

// One state for all figures: each FigureRandomStep moves it on, so the order of the calls decides
// which number a caller gets.
std::uint32_t g_formationFigureSeed = 0;

// Where the second to fifth army halted at one node stands: one ahead, two at the sides behind,
// one at the back (x along the heading).
constexpr std::array<SIntVector, 4> kFormationStackOffsets{{{89, 0}, {-96, -224}, {-96, 224}, {-268, 0}}};
// A formation's step a march tick at full speed (a travelling party is quicker).
constexpr std::int32_t kFormationArmyStep = 200;
constexpr std::int32_t kFormationPartyStep = 280;
// The most a heading turns in one tick, of 32768.
constexpr std::int32_t kFormationTurnStep = 8192;
// Below this dot product of two headings (about 109.5 degrees apart) a formation turns through a
// side instead of about in place.
constexpr std::int64_t kFormationTurnAboutDot = -357913941;
// Half the distance between two hostile groups standing together.
constexpr std::int32_t kFormationContactSpread = 196;
// Below this difference of their component sums two headings count as one.
constexpr std::int32_t kFormationHeadingSlack = 127;

SIntVector FormationAdd(SIntVector a, SIntVector b) { return {a.x + b.x, a.z + b.z}; }
SIntVector FormationSub(SIntVector a, SIntVector b) { return {a.x - b.x, a.z - b.z}; }

// The vector scaled to the length.
SIntVector FormationScaleTo(SIntVector v, std::int32_t length) {
    SIntVector out{};
    ScaleIntVector(&out, v, length, IntVectorLength(v));
    return out;
}

// The formation's squad chain; null without a slot.
SFormationSlot* FormationSlotOf(const CFormationBase* formation) {
    return formation->formationSlot == kNoFormationSlot ? nullptr : GetFormationSlotByIndex(formation->formationSlot);
}

// Also the unit by which StepSquads decides how many times the scripts run, so movement and
// soldiers stay in step.
std::int32_t FormationStep(const CGunzeiFunc* army) {
    return army->IsTravellingParty() ? kFormationPartyStep : kFormationArmyStep;
}

// The force id for the contact rule: no force counts as the largest.
int FormationForceRank(const CGunzeiFunc* army) {
    // INT_MAX for no force lets the smallest-id comparison in GetOffset work without a special
    // case, as a real force id then wins over none.
    const int force = army != nullptr ? GetGunzeiForceId(army->GetRecord()) : -1;
    return force < 0 ? INT_MAX : force;
}

bool FormationInBattleState(const CGunzeiFunc* army) {
    const int state = army->CurrentState();
    return state == kStateEngage || state == kStateSiege || state == kStateInBattle;
}

// The formation's squads by their position in it (null where none stands).
std::array<CGunzeiSquad*, 8> FormationSquadsByPosition(const SFormationSlot* slot) {
    std::array<CGunzeiSquad*, 8> out{};
    if (slot == nullptr) return out;
    for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) {
        // The first squad in the chain keeps a position that occurs twice, and positions of 8 and
        // more are left out, so the array is never written past its end.
        if (s->squadPosition < out.size() && out[s->squadPosition] == nullptr) out[s->squadPosition] = s;
    }
    return out;
}

}  // namespace

// A linear congruential step that relies on unsigned wrap-around at 32 bits. From seed 0 the first
// number is 12345; the same seed gives the same row of numbers again.
std::uint32_t FigureRandomStep() {
    g_formationFigureSeed = g_formationFigureSeed * 1103515245u + 12345u;
    return g_formationFigureSeed;
}
void SetFigureRandomSeed(std::uint32_t seed) { g_formationFigureSeed = seed; }
std::uint32_t GetFigureRandomSeed() { return g_formationFigureSeed; }

// ---- the base

void CFormationBase::Reset() {
    // Only forgets the slot number. Giving the slot and its squads back is the work of
    // ReleaseSquads, which has to come before this if a slot is held.
    formationSlot = kNoFormationSlot;
    squadCount = 8;
    shape = 0;
    detail = 0;
    position = previousPosition = displayPosition = {};
    heading = previousHeading = displayHeading = {kDirectionLength, 0};
    worldPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    worldMatrix = {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
}

void CFormationBase::Update(bool ticked) {
    const SFormationSlot* slot = FormationSlotOf(this);
    if (slot == nullptr) return;
    for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) s->Update(ticked);
}

// With keepCount the number of squads actually in the slot is stored in squadCount before the slot
// goes, since the count can't be read from it afterwards.
void CFormationBase::ReleaseSquads(bool keepCount) {
    if (formationSlot == kNoFormationSlot) return;
    const SFormationSlot* slot = FormationSlotOf(this);
    if (slot != nullptr && slot->count > 0 && keepCount) squadCount = static_cast<std::uint8_t>(slot->count);
    // A slot taken by a formation whose squads could not all be had goes back as well, so that a
    // failed assignment leaves the formation without a slot.
    ReleaseFormationSlot(formationSlot);
    formationSlot = kNoFormationSlot;
}

// ---- the formation

CGunzeiFormation::CGunzeiFormation() { std::fill(std::begin(soldierFigures), std::end(soldierFigures), -1); }

void CGunzeiFormation::Reset() {
    CFormationBase::Reset();
    army = nullptr;
    flags = 0;
    bob = {0, 1, false};
    cameraDistance = FLT_MAX;
    scale = 1.0f;
    offset = {};
    // A timer equal to its length is a fade that is over; the next Update sets the length to 0.
    fadeTimer = 1;
    fadeLength = 1;
    pendingEffect = kNoEffect;
    marchSoundHandle = 0;
    marchSoundId = -1;
    std::fill(std::begin(soldierFigures), std::end(soldierFigures), -1);
    pairedFigure = -1;
    std::fill(std::begin(specialFigures), std::end(specialFigures), -1);
    popup.tactic = -1;
    popup.text = -1;
    popup.frames = 0;
    popup.army = nullptr;
    // The effect is released through groundEffect, so this has to stand before the pointer is
    // cleared.
    StopGroundEffect();
    groundEffect = nullptr;
    effectCounter = 0;
    soundCounter = 0;
    lastRestingPosition = {};
    idleCounter = 0;
    neighbourNumber = 0;
    effectSlots[0] = effectSlots[1] = nullptr;
    battleSound = 0;
}

// Null for an army that is held but no longer active, so callers need one test for both cases.
// Code that must see the held pointer itself, such as Detach, reads army directly.
CGunzeiFunc* CGunzeiFormation::GetArmy() const { return HasValidArmy() ? army : nullptr; }
bool CGunzeiFormation::HasValidArmy() const { return army != nullptr && army->IsActive(); }

// Open order applies on water, against an active opponent and in the standing-order state.
// StepSquads and PlaceSquads hand the answer to the squads.
bool CGunzeiFormation::IsOpenOrder() const {
    if ((flags & formation_flag::kAfloat) != 0) return true;
    const CGunzeiFunc* a = GetArmy();
    return a != nullptr && (a->HasActiveOpponent() || a->CurrentState() == kStateStandingOrder);
}

// The flag gives the direction of the fade, while timer and length are the same for both. Starting
// one fade during another begins again from 0.
void CGunzeiFormation::StartFadeOut() {
    flags |= formation_flag::kFading;
    fadeTimer = 0;
    fadeLength = kFadeMs;
}

void CGunzeiFormation::StartFadeIn() {
    flags &= static_cast<std::uint16_t>(~formation_flag::kFading);
    fadeTimer = 0;
    fadeLength = kFadeMs;
}

// Order matters: Reset clears army, so the target is set after it, and GetOffset reads the army
// through GetArmy, so it comes after that. The world position is then built from displayPosition
// and offset, and the matrix from displayHeading. A null target leaves the formation reset and
// without an army.
void CGunzeiFormation::Attach(CGunzeiFunc* target) {
    Reset();
    army = target;
    if (target == nullptr) return;
    flags = 0;
    bob = {0, 15, false};
    offset = GetOffset();
    // All three positions start equal, so the first frames do not glide in from the map's origin.
    position = previousPosition = displayPosition = FormationAdd(target->Position(), offset);
    heading = displayHeading = target->Heading();
    UpdateWorldPosition();
    UpdateWorldMatrix();
    squadCount = 8;
    shape = 0;
    (void)FigureRandomStep();
    // A travelling party that the player does not control stays hidden; its formation still exists
    // and follows.
    if (target->IsTravellingParty() && !IsGunzeiPlayerControlled(static_cast<int>(target->GetIndex()), false, false)) {
        flags |= formation_flag::kHidden;
    }
    StartFadeIn();
}

// The offset is nonzero only for an army still at its hourStart position, since armies on the move
// keep to their own line. Without hostile contact it is the place in the stack at the node, turned
// by the army's heading.
SIntVector CGunzeiFormation::GetOffset() const {
    const CGunzeiFunc* a = GetArmy();
    if (a == nullptr || a->Position() != a->hourStart) return {};
    if ((a->flags & gunzei_flag::kHostileClose) == 0) return GetGunzeiStackOffset(a, a->Heading());
    // Each side takes the smallest force id in its own group, so all armies of a group arrive at
    // the same number whichever of them asks.
    int friendly = FormationForceRank(a);
    for (const CGunzeiFunc* c : a->friendlyContacts) {
        if (c != nullptr && GetGunzeiForceId(c->GetRecord()) >= 0) friendly = std::min(friendly, FormationForceRank(c));
    }
    int hostile = INT_MAX;
    for (const CGunzeiFunc* c : a->hostileContacts) {
        if (c != nullptr && GetGunzeiForceId(c->GetRecord()) >= 0) hostile = std::min(hostile, FormationForceRank(c));
    }
    // The group with the smaller id goes to +196 on x, the other to -196. With ids 3 and 5 on this
    // side and 2 on the other, 3 is not below 2 and this side takes -196; the other side compares
    // 2 with 3 and takes +196. They end up 392 apart without either having to know the other's
    // choice.
    const SIntVector base{friendly < hostile ? kFormationContactSpread : -kFormationContactSpread, 0};
    // The stack is laid out facing the opponent, which is the direction opposite to the side step,
    // and not along the army's own heading.
    return FormationAdd(base, GetGunzeiStackOffset(a, FormationScaleTo({-base.x, -base.z}, kDirectionLength)));
}

void CGunzeiFormation::Update(bool ticked) {
    if (fadeLength != 0) {
        // The sum is clamped to the length in 32 bits before it is narrowed, so a long frame can't
        // wrap the timer, and the equality test below is sure to be met.
        const std::uint32_t timer = std::min<std::uint32_t>(fadeTimer + GetFigureTime().lastStep, fadeLength);
        fadeTimer = static_cast<std::uint16_t>(timer);
        if (fadeTimer == fadeLength) fadeLength = 0;
    }
    // The fade above still runs for a dismissed formation or one whose army is gone; everything
    // else, the pop-up countdown included, stops here.
    if ((flags & formation_flag::kDismissed) != 0 || !HasValidArmy()) return;
    const bool visible = (flags & formation_flag::kVisible) != 0;
    if (visible) {
        // A travelling party has no squads. Any left from before go back, with their count kept in
        // squadCount.
        if (army->IsTravellingParty()) {
            ReleaseSquads(true);
        } else {
            (void)AssignSquads();
        }
        // Follow has to run first: StepSquads measures the way from previousPosition to position
        // to see how often the scripts run.
        Follow(ticked);
        StepSquads(ticked);
    }
    if (ticked && visible && (flags & formation_flag::kHidden) == 0) {
        const bool wasFalling = bob.falling;
        (void)bob.Step(1);
        // A new height is chosen only when the downward stroke has ended. The bob is at its lowest
        // there, so going from 1 to 20 or back makes no visible jump.
        if (wasFalling && !bob.falling) {
            std::int16_t maximum = 1;
            if (FormationInBattleState(army) || !army->armiesMet.empty()) {
                maximum = 20;
            } else if (army->CurrentState() == kStateStandingOrder) {
                maximum = 15;
            }
            bob = {0, maximum, false};
        }
    }
    UpdateGroundEffect(ticked);
    UpdateMarchSound();
    CFormationBase::Update(ticked);
    // Two frames go per update, so a text of 120 frames lasts 60 updates.
    popup.frames = std::max(0, popup.frames - 2);
}

// Moves and turns the formation one step on a tick, and on each call places what is drawn between
// the last tick and this one. Only position and heading carry the state; the display values are
// derived from them and may be rebuilt at will.
void CGunzeiFormation::Follow(bool ticked) {
    CGunzeiFunc* a = GetArmy();
    if (a == nullptr) return;
    if (ticked) {
        offset = GetOffset();
        const SIntVector target = FormationAdd(a->Position(), offset);
        SIntVector goal = a->Heading();
        // While hostile armies stand together the army faces them: with an offset of (196, 0) the
        // goal points along -x.
        if ((a->flags & gunzei_flag::kHostileClose) != 0) goal = FormationScaleTo({-offset.x, -offset.z}, kDirectionLength);
        const SIntVector v = FormationSub(target, position);
        const std::int32_t d = IntVectorLength(v);
        // The army's speed is in ten-thousandths: at 5000 an army goes 200 * 5000 / 10000 = 100
        // units and a party 140. The product is taken in 64 bits and divided last, so that it
        // neither overflows nor loses the fraction early.
        const std::int32_t speed = static_cast<std::int32_t>(static_cast<std::int64_t>(FormationStep(a)) * a->speed / 10000);
        previousPosition = position;
        flags &= static_cast<std::uint16_t>(~formation_flag::kArrived);
        if (d == 0) {
            flags |= formation_flag::kArrived;
        } else if (d <= speed) {
            // The last piece goes straight onto the target, as a full step would overshoot and
            // make the formation swing about it.
            position = target;
            flags |= formation_flag::kArrived;
        } else {
            SIntVector step{};
            ScaleIntVector(&step, v, speed, d);
            position = FormationAdd(position, step);
        }

        previousHeading = heading;
        const std::int64_t dot = static_cast<std::int64_t>(heading.x) * goal.x + static_cast<std::int64_t>(heading.z) * goal.z;
        // With heading (32768, 0) and goal (-32768, 0) the dot product is -1073741824, below the
        // limit. Both sides are equally far from the goal then, and the strict comparison picks
        // the right one. A later tick, with the goal no longer behind, turns on toward it.
        if (dot < kFormationTurnAboutDot) {
            // Never about in place: toward the side nearer to the goal first.
            const SIntVector left{-heading.z, heading.x};
            const SIntVector right{heading.z, -heading.x};
            goal = IntVectorLength(FormationSub(left, goal)) < IntVectorLength(FormationSub(right, goal)) ? left : right;
        }
        const SIntVector w = FormationSub(goal, heading);
        // The limit is a distance between the two vectors, not an angle. For a quarter turn from
        // (32768, 0) to (0, 32768) the difference is about 46341 long, so one tick goes to about
        // (26975, 5793), some 12 degrees.
        if (IntVectorLength(w) <= kFormationTurnStep) {
            heading = goal;
        } else {
            heading = FormationAdd(heading, FormationScaleTo(w, kFormationTurnStep));
        }
        // A step along the straight line between two headings shortens the vector, in the example
        // above to about 27590. Without this the turn limit and the dot-product limit would no
        // longer fit the heading's length.
        heading = FormationScaleTo(heading, kDirectionLength);
    }
    const SFigureTime time = GetFigureTime();
    displayPosition = InterpolateFigurePoint(previousPosition, position, time);
    UpdateWorldPosition();
    const std::int32_t turn = (previousHeading.x + previousHeading.z) - (heading.x + heading.z);
    if (turn < -kFormationHeadingSlack || turn > kFormationHeadingSlack) {
        displayHeading = FormationScaleTo(InterpolateFigurePoint(previousHeading, heading, time), kDirectionLength);
        UpdateWorldMatrix();
    }
}

void CGunzeiFormation::UpdateWorldPosition() {
    // displayPosition already holds the offset once; a share of it is added again so that larger
    // figures stand further apart. At scale 1 k is 614, and an offset of 196 puts the figures 117
    // further out; at scale 0.5 k is 0 and nothing is added. It works in 1024ths to stay in whole
    // numbers.
    const auto k = static_cast<std::int32_t>((scale - 0.5f) * 1.2f * 1024.0f);
    const SIntVector p{displayPosition.x + static_cast<std::int32_t>(static_cast<std::int64_t>(offset.x) * k / 1024),
                       displayPosition.z + static_cast<std::int32_t>(static_cast<std::int64_t>(offset.z) * k / 1024)};
    GridToWorldPosition(&worldPosition, SGridPoint{p.x, p.z});
    // A small lift above the height found for the grid point; effects in formation_sounds.cpp add
    // their own on top.
    worldPosition.y += 0.1f;
}

void CGunzeiFormation::UpdateWorldMatrix() {
    const vhgl::S_VECTOR4 direction{static_cast<float>(displayHeading.x), 0.0f, static_cast<float>(displayHeading.z), 0.0f};
    const vhgl::S_VECTOR4 up{0.0f, 1.0f, 0.0f, 0.0f};
    vhgl::MatrixFromDirection(worldMatrix, direction, up);
}

// Puts the formation down without a glide, since the old position is overwritten too, and then
// runs one whole tick so that squads, sounds and effects catch up at once. The offset is added
// here, so point is the army's bare position.
void CGunzeiFormation::Place(SIntVector point, SIntVector facing) {
    offset = GetOffset();
    position = previousPosition = displayPosition = FormationAdd(point, offset);
    heading = displayHeading = facing;
    UpdateWorldPosition();
    UpdateWorldMatrix();
    Update(true);
}

// The formation must already hold its army: GetOffset works on the held one, not on target. The
// facing follows the same rule as in Follow, so the next tick does not turn the figures away
// again.
void CGunzeiFormation::PlaceAtArmy(CGunzeiFunc* target) {
    if (target == nullptr) return;
    SIntVector facing = target->Heading();
    if ((target->flags & gunzei_flag::kHostileClose) != 0) {
        const SIntVector o = GetOffset();
        facing = FormationScaleTo({-o.x, -o.z}, kDirectionLength);
    }
    Place(target->Position(), facing);
}

// Called on each visible update, so it returns at once when the slot already has squads. False
// means that none were assigned; the next update tries again.
bool CGunzeiFormation::AssignSquads() {
    CGunzeiFunc* a = GetArmy();
    if (a == nullptr || a->IsTravellingParty()) return false;
    if (formationSlot == kNoFormationSlot) {
        const std::int32_t id = TakeFormationSlotId();
        if (id < 0) return false;
        formationSlot = static_cast<std::uint16_t>(id);
    } else {
        const SFormationSlot* slot = FormationSlotOf(this);
        if (slot != nullptr && slot->count > 0) return true;
    }
    // Asks the same questions as IsOpenOrder, at the moment the squads are made.
    if (((flags & formation_flag::kAfloat) != 0) || a->HasActiveOpponent() || a->CurrentState() == kStateStandingOrder) {
        flags |= formation_flag::kPlaced;
    }
    // The layout is chosen when squads are assigned and then stays until they are released: 29999
    // troops give 4 squads, 30000 give 6, 99999 still 6, and 100000 give 8.
    const int troops = GetGunzeiTroops(a->GetRecord());
    if (troops < 30000) {
        squadCount = 4;
        shape = 0;
    } else if (troops < 100000) {
        squadCount = 6;
        shape = 1;
    } else {
        squadCount = 8;
        shape = 2;
    }
    for (int i = 0; i < squadCount; ++i) {
        CGunzeiSquad* squad = AcquireSquad(formationSlot);
        // A soldier list is taken only once a squad has been had, so a failure of the first leaves
        // no list id taken for nothing.
        const std::int32_t list = squad != nullptr ? TakeSoldierListId() : -1;
        if (squad == nullptr || list < 0) {
            // All or nothing: the squads already acquired go back with the slot. The base version
            // is called because it does no more than that, while this class's own would also call
            // StopAll.
            CFormationBase::ReleaseSquads(false);
            return false;
        }
        squad->squadPosition = static_cast<std::uint8_t>(std::min(i, 7));
        // The squad's place in the layout is turned into the formation's heading before it is
        // added, so the squads come up in formation and need not walk there.
        const SIntVector point = FormationAdd(position, RotateIntVector(GetSquadOffset(i, shape, false), heading));
        squad->Init(this, point, heading, static_cast<std::uint16_t>(list));
    }
    return true;
}

// Does nothing without a valid army, so an army that has ended needs Detach to give its squads
// back.
void CGunzeiFormation::ReleaseSquads(bool keepCount) {
    if (!HasValidArmy() || formationSlot == kNoFormationSlot) return;
    CFormationBase::ReleaseSquads(keepCount);
    StopAll();
}

void CGunzeiFormation::Detach() {
    if (army == nullptr) return;
    // With army cleared, this class's ReleaseSquads would return at once, which is why the base
    // one is called below.
    army = nullptr;
    StopAll();
    CFormationBase::ReleaseSquads(false);
}

void CGunzeiFormation::StepSquads(bool ticked) {
    if (!ticked) {
        RunSquadScripts(false);
        return;
    }
    const CGunzeiFunc* a = GetArmy();
    const std::int32_t step = a != nullptr ? FormationStep(a) : kFormationArmyStep;
    // Whole steps of the full tick distance, and at least one: a move of 600 at step 200 gives 3
    // runs, one of 350 gives 1, and standing still gives 1.
    const std::int32_t runs = std::max(1, IntVectorLength(FormationSub(previousPosition, position)) / step);
    if (runs == 1) {
        RunSquadScripts(true);
        return;
    }
    // A long move runs the scripts several times; the soldiers then glide over the whole of it.
    std::array<SIntVector, kSoldierFigures> before{};
    const SFormationSlot* slot = FormationSlotOf(this);
    const auto forEachSoldier = [&](auto&& visit) {
        if (slot == nullptr) return;
        for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) {
            int k = 0;
            for (CGunzeiSoldier* soldier = s->FirstSoldier(); soldier != nullptr && k < kSoldiersPerSquad;
                 soldier = soldier->next, ++k) {
                // One place for each soldier: the squad's position times the soldiers per squad,
                // plus his number in the chain. Both passes walk the chains the same way, so a
                // soldier finds his own entry again.
                const int index = std::min<int>(s->squadPosition, 7) * kSoldiersPerSquad + k;
                visit(*soldier, before[static_cast<std::size_t>(index)]);
            }
        }
    };
    forEachSoldier([](const CGunzeiSoldier& soldier, SIntVector& kept) { kept = soldier.position; });
    for (std::int32_t i = 0; i < runs; ++i) RunSquadScripts(true);
    // Each script run may overwrite previousPosition, which would leave only the last run to glide
    // over. Setting it back to the place before the first run spreads the whole way over the tick.
    forEachSoldier([](CGunzeiSoldier& soldier, const SIntVector& kept) { soldier.previousPosition = kept; });
}

void CGunzeiFormation::RunSquadScripts(bool ticked) {
    SFormationSlot* slot = FormationSlotOf(this);
    const CGunzeiFunc* a = GetArmy();
    if (ticked && slot != nullptr) {
        if (a != nullptr && a->CurrentState() == kStateMarch) {
            const std::array<CGunzeiSquad*, 8> byPosition = FormationSquadsByPosition(slot);
            // On the march the rear half follows the front half, each squad the one half a count
            // before it: of 6 squads, 3, 4 and 5 follow 0, 1 and 2. On water, or where the leader
            // is missing, a squad goes to its fixed place instead.
            const int half = squadCount / 2;
            const bool afloat = (flags & formation_flag::kAfloat) != 0;
            for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) {
                const int i = s->squadPosition;
                CGunzeiSquad* leader = i >= half && i - half < 8 ? byPosition[static_cast<std::size_t>(i - half)] : nullptr;
                if (leader != nullptr && !afloat) {
                    s->SetFollowLeader(leader);
                    s->SelectScript(kSquadScriptFollow);
                } else {
                    s->SelectScript(kSquadScriptMoveFixedPosition);
                }
            }
            // From the last position to the first, so a follower's script runs before that of its
            // leader in the same tick. The scripts were all chosen in the loop above, before the
            // first one runs.
            for (int i = 7; i >= 0; --i) {
                if (byPosition[static_cast<std::size_t>(i)] != nullptr) byPosition[static_cast<std::size_t>(i)]->RunScript();
            }
        } else {
            for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) s->SelectScript(kSquadScriptMoveFixedPosition);
            for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) s->RunScript();
        }
    }
    // Reached on frames without a tick too: the scripts run only on ticks, but Step is called each
    // time with the ticked flag.
    if (slot == nullptr) return;
    const bool open = IsOpenOrder();
    for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) s->Step(ticked, open);
}

// Sets each squad at its own slot offset from the point for the given facing; without a slot there
// is nothing to place.
void CGunzeiFormation::PlaceSquads(SIntVector point, SIntVector facing) {
    const SFormationSlot* slot = FormationSlotOf(this);
    if (slot == nullptr) return;
    const bool open = IsOpenOrder();
    for (CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) {
        s->Place(FormationAdd(point, s->GetSlotOffset(facing)), facing, open);
    }
}

bool CGunzeiFormation::HitTest(vhgl::CCamera& camera, const SScreenPoint& point) {
    const CGunzeiFunc* a = GetArmy();
    if (a == nullptr) return false;
    if (a->IsTravellingParty()) {
        // The party's officer rides the mount (or sits in the boat) of its first figure.
        vhgl::S_VECTOR4 origin{0.0f, 0.0f, 0.0f, 1.0f};
        vhgl::S_VECTOR4 direction{0.0f, 0.0f, 1.0f, 0.0f};
        ScreenToWorldRay(&origin, &direction, camera, point);
        vhgl::S_VECTOR4 hit{};
        // A party has no squads to test, so its first figure stands for the whole of it.
        return figures::HitTestFigure(soldierFigures[0], &hit, origin, direction);
    }
    const SFormationSlot* slot = FormationSlotOf(this);
    if (slot == nullptr) return false;
    // The first squad hit is enough; the answer does not say which one it was.
    for (const CGunzeiSquad* s = slot->head; s != nullptr; s = s->next) {
        if (s->HitTest(camera, point.x, point.y)) return true;
    }
    return false;
}

SIntVector GetGunzeiStackOffset(const CGunzeiFunc* army, SIntVector heading) {
    // Without a road graph loaded an army's halt node is left over from the last one: it halts nowhere.
    if (army == nullptr || army->haltNode == nullptr || !GetNodeManager().IsLoaded()) return {};
    // The count is over the node where the army halts; an army alone there needs no room and stays
    // on the point.
    if (CountGunzeiAtNode(army, army->haltNode->id) <= 1) return {};
    const int n = GetGunzeiStackIndex(army);
    // Stack numbers 0 to 3 have a place in the table. The number comes from four bits and can
    // reach 15; from 4 on the army stands on the node itself.
    if (n >= static_cast<int>(kFormationStackOffsets.size())) return {};
    return RotateIntVector(kFormationStackOffsets[static_cast<std::size_t>(n)], heading);
}

// Only the low four bits of haltSlot are the stack number. Null gives 0, which is also a real
// place, so GetGunzeiStackOffset tests for null before it asks.
int GetGunzeiStackIndex(const CGunzeiFunc* army) { return army != nullptr ? (army->haltSlot & 0x0F) : 0; }

// The slots go back first, while their squads are still in the pool, and the pool itself last.
// Slots without squads are passed over.
void ReleaseAllFormationSlots() {
    for (std::uint32_t i = 0; i < kFormationSlotCount; ++i) {
        const SFormationSlot* slot = GetFormationSlotByIndex(i);
        if (slot != nullptr && slot->count > 0) ReleaseFormationSlot(i);
    }
    ReleaseSquadPool();
}

std::uint8_t GetFigureFadeAlpha(const CGunzeiFormation& formation) {
    return GetFigureFadeAlpha((formation.flags & formation_flag::kFading) != 0, formation.fadeTimer, formation.fadeLength);
}
