// The group kinds 3 and 8: the step of their particles (moving frames), the sub-emitters fired at
// them into the child elements, the retirement of idle parents, the path group's spline, and the
// slots that pass down to the children.
#include "engine/effect/group_element.h"

#include <cmath>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/attribute_program.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/continuous_emitter.h"
#include "engine/effect/element_kinds.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/key_spline.h"
#include "engine/effect/motion_terms.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/particle_initialisers.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/self_offset.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_vector.h"
#include "engine/effect/volume_test.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"

namespace vhgl {

using E = S_EFFECT_ELEMENT;
using P = std::uint8_t*;

namespace {

// Slightly above 1, so a particle that rounding leaves just short of its lifetime still dies in
// this step. With lifetime 1 and age + dt = 0.99999 the product is about 1.0000019, which passes
// the test.
constexpr float kLifetimeFactor = 1.0000119f;
// Rates at or below this count as no emission in Idle, and a block faded below it no longer keeps
// its groups alive by their own particles.
constexpr float kIdleRate = 0.0011920929f;
// This is 2/256, the float partner of the path kind's byte test for values under 2.
constexpr float kFadedAlpha = 0.0078125f;
// Applied before the conversion to int, so a huge float count never reaches a cast that cannot
// hold it.
constexpr float kMostAtOnce = 65536.0f;
// The bursts a group fires in one step over all its parents, and at one parent's birth: a rate
// from the data that would stall the step is cut (the parents' carries keep what was due).
constexpr int kMostBurstsAStep = 4096;
constexpr int kMostBurstsAtBirth = 256;
// Values of the builder word in a parent's frame. Children hold a pointer to that frame, and
// DropGroupOrphans reads the word: 0 and 1 keep the child, anything else drops it.
constexpr std::int16_t kParentLives = 1, kParentDropped = 2;
constexpr int kDirectionScaleField = 41;

using trail::Load;
using trail::Store;

std::uint8_t* GroupBytes(const E* e) { return reinterpret_cast<std::uint8_t*>(const_cast<E*>(e)); }
std::uint16_t& State(std::uint8_t* particle) { return reinterpret_cast<S_PAGE_RECORD*>(particle)->state; }

// Where the two kinds keep a particle's fields.
struct S_GROUP_LAYOUT {
    std::uint32_t age, lifetime, placement, frame;
};
// The two kinds order their records differently; in the path kind the lifetime comes before the
// age. Code that handles both has to go through Layout or FrameOf and not through fixed offsets.
constexpr S_GROUP_LAYOUT kGroupLayout{0x140, 0x144, 0x20, 0x60};
constexpr S_GROUP_LAYOUT kPathLayout{0x8C, 0x88, 0x40, 0x90};
template <bool kPath>
constexpr const S_GROUP_LAYOUT& Layout() {
    return kPath ? kPathLayout : kGroupLayout;
}

S_ATTACH_FRAME* FrameOf(std::uint8_t* particle, bool path) {
    return reinterpret_cast<S_ATTACH_FRAME*>(particle + (path ? kPathLayout.frame : kGroupLayout.frame));
}

template <typename Fn>
void ForEachChild(const E* g, Fn fn) {
    // Reaches direct children only. Deeper levels are reached when a child that is a group passes
    // the call on itself.
    const std::uint32_t n = GroupCount(g, kGroupChildren);
    for (std::uint32_t i = 0; i < n; ++i) fn(GroupChild(g, i));
}

// The emission slots a kind-3 particle has: as many as its count says, held to the record and to
// the bytes before its birth frame's reference, whatever wrote the count.
std::uint32_t SlotCount(const E* g, const std::uint8_t* particle) {
    std::int64_t limit = g->RecordSize();
    const std::int32_t frameRef = g->Attribute(kSlotFrameRef);
    // A frame reference that lies at or behind the start of the slots shortens the room, so slot
    // writes cannot run over it. With 40 bytes between the two, 40 / 12 leaves 3 slots, and a
    // stored count of 5 is answered as 3.
    if (frameRef >= static_cast<std::int32_t>(kGroupSlots) && frameRef < limit) limit = frameRef;
    const std::int64_t room = limit > kGroupSlots ? (limit - kGroupSlots) / 12 : 0;
    const std::uint32_t m = Load<std::uint32_t>(particle + kGroupSlotCount);
    return m < room ? m : static_cast<std::uint32_t>(room);
}

S_SUB_EMITTER* SubEmitter(const E* g, std::uint32_t i) {
    return reinterpret_cast<S_SUB_EMITTER*>(GroupEntry(g, kGroupSubEmitters, i));
}

// A path group tells its children which node is firing; only a chain reads the word, which in
// the other kinds is a field of their own.
void SetCurrentNode(const E* g, std::uint8_t* node) {
    if (g->kind != EK_PATH_GROUP) return;
    ForEachChild(g, [node](E* child) {
        if (child->kind == EK_CHAIN) Store(GroupBytes(child) + 0x238, node);
    });
}

void RunSubEmitters(E* g, std::uint8_t* parent, float dt, int* budget) {
    // The node is announced before the sub-emitters run and withdrawn after them, so no chain
    // keeps a current node between parents. The budget shrinks by what each one reports: of 256,
    // after one that used 200, the next may use 56.
    SetCurrentNode(g, parent);
    const std::uint32_t n = GroupCount(g, kGroupSubEmitters);
    for (std::uint32_t i = 0; i < n && *budget > 0; ++i) *budget -= RunSubEmitter(SubEmitter(g, i), parent, dt, *budget);
    SetCurrentNode(g, nullptr);
}

// Chain links keep the address of the node they were born from; a link whose node goes keeps none
// (and draws nothing) rather than one into a record given back or a page freed.
void ForgetNode(const E* g, const std::uint8_t* node) {
    if (g->kind != EK_PATH_GROUP) return;
    ForEachChild(g, [node](E* child) {
        if (child->kind != EK_CHAIN) return;
        // Compares addresses only, so it works on a node that has been killed already as long as
        // its record has not been taken again.
        WalkLiveParticles(child, [node](S_PARTICLE_PAGE*, P link) {
            if (Load<const std::uint8_t*>(link + 0xC8) == node) Store(link + 0xC8, static_cast<std::uint8_t*>(nullptr));
        });
    });
}

// The spline a path group's particles carry for their chains: the template's, whatever an
// operator or field wrote over the slot.
void StampSpline(const E* g, std::uint8_t* particle) {
    if (g->kind == EK_PATH_GROUP) std::memcpy(particle + kPathSpline, g->Template() + kPathSpline, 8);
}

// The path kind keeps alpha as a byte at 0x33, the other kind as a float at an attribute offset. A
// negative offset means the particle has no alpha, and then this rule never kills.
bool KillRule(const E* g, const std::uint8_t* particle) {
    if (g->kind == EK_PATH_GROUP) return particle[0x33] < 2;
    const std::int32_t alpha = g->Attribute(kSlotAlpha);
    return alpha >= 0 && Load<float>(particle + alpha) < kFadedAlpha;
}

// Children born from a parent that is going die with it: their references to its frame would
// outlive the parent's record and its page.
void OrphanChildren(E* g, std::uint8_t* particle) {
    // The mark has to come first: a child's dropOrphans decides by the builder word it reads
    // through its frame pointer.
    FrameOf(particle, g->kind == EK_PATH_GROUP)->builder = kParentDropped;
    ForgetNode(g, particle);
    ForEachChild(g, [](E* child) { ElementFuncs(child).dropOrphans(child); });
}

// Callers inside a page walk pass the page they already have; null picks the kill that takes only
// the particle. The frame is marked after the kill, so the killed record's memory must still be in
// place then.
void DropParent(E* g, S_PARTICLE_PAGE* page, std::uint8_t* particle) {
    if (page != nullptr) {
        KillParticle(g, page, particle);
    } else {
        KillParticle(g, particle);
    }
    OrphanChildren(g, particle);
}

// The step without the birth's extras; false when the particle was killed.
template <bool kPath>
bool StepParent(E* g, std::uint8_t* p, float dt) {
    constexpr const S_GROUP_LAYOUT& l = Layout<kPath>();
    const float age = Load<float>(p + l.age);
    // Only a marked particle ages, runs operators or can die by age or alpha. One not yet marked
    // goes through the rest with dt 0, which places it and sets its frame without moving its age
    // on.
    if ((State(p) & kParticleMarked) != 0) {
        // Looks one step ahead, so a particle dies at the start of the step that would bring it to
        // its lifetime and not one step later.
        if ((g->group.layerFlags & kLayerLifetimeKill) != 0 && (age + dt) * kLifetimeFactor >= Load<float>(p + l.lifetime)) {
            DropParent(g, nullptr, p);
            return false;
        }
        const std::uint32_t count = g->group.operatorCount;
        // The particle is both source and destination, so each operator sees what the ones before
        // it wrote.
        for (std::uint32_t i = 0; i < count; ++i) {
            auto* op = reinterpret_cast<S_PARTICLE_OPERATOR*>(g->Operator(i));
            OperatorOps(op).apply(op, p, p, dt);
        }
        // Tested after the operators, so an alpha they have just faded out counts in this same
        // step.
        if ((g->group.layerFlags & kLayerAlphaKill) != 0 && KillRule(g, p)) {
            DropParent(g, nullptr, p);
            return false;
        }
    } else {
        dt = 0.0f;
    }
    // The no-motion flag stops only the controller; an attachment is still placed at the particle.
    if (std::uint8_t* controller = FollowOffset<std::uint8_t>(g->group.motionController)) {
        if ((State(p) & kParticleNoMotion) == 0) ApplyController(controller, g, p, dt);
        PlaceAttachment(g, p);
    }
    // Has to follow the motion, since the frame takes the placement as it stands now and the
    // sub-emitters and children work from that frame.
    SetAttachMatrix(FrameOf(p, kPath), reinterpret_cast<const S_MATRIX*>(p + l.placement), dt);
    if constexpr (kPath) {
        if (const auto* frames = FollowOffset<const S_TEXTURE_FRAMES>(*reinterpret_cast<const std::int32_t*>(GroupBytes(g) + kPathAnimation))) {
            FrameModeOps(frames).stepFrame(frames, reinterpret_cast<S_FRAME_STATE*>(p + 0x80));
        }
    }
    if (S_VOLUME_TEST* test = g->VolumeTest()) {
        // The test may kill the parent, or restart it (which drops its children itself).
        ApplyVolumeTest(test, g, p);
        // A freed record is the only sign that the test killed the parent, and its children still
        // have to be dropped. A parent that was restarted carries on below.
        if (State(p) == kRecordFree) {
            OrphanChildren(g, p);
            return false;
        }
    }
    // The age is read again and not taken from the local above, because an operator or a restart
    // in the volume test may have written it since.
    Store(p + l.age, Load<float>(p + l.age) + dt);
    return true;
}

// Whether an operator of the group writes into the particle's emission slots.
bool WritesSlots(const E* g, std::uint32_t i, std::int64_t from, std::int64_t to) {
    const auto* op = reinterpret_cast<const S_PARTICLE_OPERATOR*>(g->Operator(i));
    // Judges by where the write begins, with the end of the range excluded.
    return op->dest >= from && op->dest < to;
}

template <bool kPath>
bool Idle(E* g, std::uint8_t* p) {
    // A count above 1 means someone besides the particle holds its frame, such as living children
    // that follow it, so the parent must stay.
    if (FrameOf(p, kPath)->refCount > 1) return false;
    std::int64_t from = kGroupAlternativeSlot, to = kGroupAlternativeSlot + 12;
    if constexpr (kPath) {
        // A slot takes 12 bytes, with the rate at +4 and the carry at +8. The path kind has a
        // single slot.
        if (Load<float>(p + kGroupAlternativeSlot + 4) > kIdleRate) return false;
    } else {
        const std::uint32_t m = SlotCount(g, p);
        for (std::uint32_t i = 0; i < m; ++i) {
            if (Load<float>(p + kGroupSlots + 12 * i + 4) > kIdleRate) return false;
        }
        from = kGroupSlots;
        // With no slots the range is empty, so no operator can match it and the parent is idle
        // once its frame is free.
        to = kGroupSlots + 12 * std::int64_t{m};
    }
    const std::uint32_t count = g->group.operatorCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* op = reinterpret_cast<S_PARTICLE_OPERATOR*>(g->Operator(i));
        // A rate of zero is not enough: an operator that is still live and aimed at the slots may
        // raise it again later, so the parent is kept until then.
        if (WritesSlots(g, i, from, to) && OperatorOps(op).isLive(op, p, p)) return false;
    }
    return true;
}

S_VECTOR4& Row(S_MATRIX& m, int i) { return reinterpret_cast<S_VECTOR4&>(m.m[i][0]); }

// The birth frame of a sub-emitter's events: the shape's placement, its axes made unit length
// when asked for, else identity axes.
S_MATRIX BirthFrame(const S_SUB_EMITTER* s, const S_EMITTER_SHAPE* shape) {
    // Starts from identity, so the rotation and scale of the shape are ignored unless the flag
    // asks for them. The position row is taken over in both cases.
    S_MATRIX f = MatrixIdentity();
    S_MATRIX m = shape->matrix;
    if ((s->flags & kSubOrientByShape) != 0) {
        for (int i = 0; i < 3; ++i) {
            S_VECTOR4 unit;
            Vec3Normalize(unit, Row(m, i));
            // The normalised row gets the shape's own fourth value back, so only x, y and z are
            // changed.
            unit.w = Row(m, i).w;
            Row(f, i) = unit;
        }
    }
    Row(f, 3) = Row(m, 3);
    return f;
}

// Bursts into such an element get neither the parent's velocity nor the shift that spreads births
// along its path. A record without a target counts as not still.
bool KeepsStill(const S_PARTICLE_EMITTER* record) {
    const auto* target = reinterpret_cast<const S_EFFECT_ELEMENT*>(RecordAt(record->target));
    return target != nullptr && (target->elementFlags & 2) != 0;
}

// The velocity is a whole matrix, so the result depends on where the point lies and not only on
// the parent.
S_VECTOR4 TransformByParentVelocity(const S_VECTOR4& point, const S_ATTACH_FRAME* frame) {
    return Vec4Transform(point, frame->velocity);
}

void EmitFromParent(S_PARTICLE_EMITTER* record, const S_VECTOR4& at, const S_VECTOR4& sampled, const S_SUB_EMITTER* s,
                    const S_EMITTER_SHAPE* shape, const S_MATRIX& f, float t) {
    // Direction and velocity come from the sampled point, while the birth uses `at`, which may
    // have been shifted back along the parent's path.
    const S_MATRIX m = OrientTowards(record, sampled, f, shape);
    std::uint8_t* parent = s->parent;
    const S_ATTACH_FRAME* frame = FrameOf(parent, (s->flags & kSubPathParent) != 0);
    S_VECTOR4 v{};
    if ((record->flags & kEmitterInheritVelocity) != 0 && !KeepsStill(record)) {
        v = TransformByParentVelocity(sampled, frame);
        const float k = record->velocityInheritance;
        // Only x, y and z are scaled by the inheritance factor; w is passed on untouched.
        v = {v.x * k, v.y * k, v.z * k, v.w};
    }
    const auto* group = FollowOffset<const E>(s->owner);
    const std::int32_t scale = group != nullptr ? group->Attribute(kDirectionScaleField) : -1;
    // The record serves all the parents in turn, so the factor is written before each burst and
    // falls back to 1; otherwise the value of an earlier parent would stay in it.
    record->directionScale = scale >= 0 ? Load<float>(parent + scale) : 1.0f;
    (void)EmitBurst(record, m, at, v, parent, reinterpret_cast<std::uintptr_t>(frame), t);
}

}  // namespace

std::uint32_t GroupCount(const E* g, std::uint32_t countField) { return Load<std::uint32_t>(GroupBytes(g) + countField); }

// A list is a count word with a self-relative table word 0x10 bytes behind it, and each table
// entry counts from its own address. The index is not checked here, so callers compare it with
// GroupCount first.
std::uint8_t* GroupEntry(const E* g, std::uint32_t countField, std::uint32_t i) {
    const auto* tableWord = reinterpret_cast<const std::int32_t*>(GroupBytes(g) + countField + 0x10);
    const auto* table = FollowOffset<const std::int32_t>(*tableWord);
    return FollowOffset<std::uint8_t>(table[i]);
}

int RunSubEmitter(S_SUB_EMITTER* s, std::uint8_t* parent, float dt, int most) {
    // Fires what one sub-emitter owes for one parent and returns the bursts used, at most `most`.
    // The parent is stored because EmitFromParent reads it from the sub-emitter.
    s->parent = parent;
    std::uint8_t* slot = parent + kGroupAlternativeSlot;
    const auto* group = FollowOffset<const E>(s->owner);
    if ((s->flags & kSubPathParent) == 0) {
        // A sub-emitter whose slot the particle does not have emits nothing and leaves the record
        // alone.
        if (s->slotIndex >= SlotCount(group, parent)) return 0;
        slot = parent + kGroupSlots + 12 * std::size_t{s->slotIndex};
    }
    const auto* shape = FollowOffset<const S_EMITTER_SHAPE>(s->shape);
    const float rate = Load<float>(slot + 4);
    float x = rate;
    // Mode 0 takes the rate as a count for each step, mode 1 as a count per unit of time, and mode
    // 2 multiplies that by the shape's measure, so that a larger shape emits more.
    const std::uint32_t mode = s->flags & kSubRateMode;
    if (mode == 1) {
        x = rate * dt;
    } else if (mode == 2) {
        x = rate * dt * shape->ops->getMeasure(shape);
    }
    if ((s->flags & kSubByFade) != 0) {
        if (const S_PARTICLE_BLOCK* block = group->Owner()) x *= block->fadeLevel;
    }
    // As a continuous emitter's count: nothing from a count that is not a number or below 0, and
    // no more than a step can make.
    const float carry = Load<float>(slot + 8);
    // The carry holds the fraction that earlier steps left over. In mode 1 a rate of 30 with dt
    // 0.05 gives x = 1.5; with a carry of 0.7, whole is 2.2, so 2 events are due and 0.2 is left.
    const float whole = x + carry;
    // The comparison is negated so that NaN fails it too. A carry that is not finite is reset, or
    // it would block this slot at each later step; a finite one is kept.
    if (!std::isfinite(whole) || !(x >= 0.0f)) {
        if (!std::isfinite(carry)) Store(slot + 8, 0.0f);
        return 0;
    }
    // At or above the cut the fraction is dropped along with the excess, so an extreme rate does
    // not leave a growing debt.
    const float held = whole < kMostAtOnce ? whole : kMostAtOnce;
    const int due = static_cast<int>(held);
    const float left = whole < kMostAtOnce ? whole - static_cast<float>(due) : 0.0f;
    // What the step's budget cannot take stays in the carry (up to the cut above).
    const int cost = s->recordCount > 0 ? static_cast<int>(s->recordCount) : 1;
    // One event costs a burst for each record, and events are not split. With 3 records and 4
    // bursts allowed, 4 / 3 = 1 of 2 due events fires, the other joins the carry (0.2 becomes
    // 1.2), and 3 is returned.
    const int n = due < most / cost ? due : most / cost;
    Store(slot + 8, left + static_cast<float>(due - n));
    if (n < 1) return 0;
    const S_MATRIX f = BirthFrame(s, shape);
    const float b = (s->flags & kSubStepTime) != 0 ? dt : 0.0f;
    const S_ATTACH_FRAME* frame = FrameOf(parent, (s->flags & kSubPathParent) != 0);
    const auto* table = FollowOffset<const std::int32_t>(s->records);
    // Without the flag the events of a step all happen at one moment. The tests on dt and x also
    // keep the division below from a zero divisor.
    const bool spread = (s->flags & kSubSpread) != 0 && dt > 0.0f && x > 0.0f;
    const float step = spread ? dt / x : 0.0f;
    // Places the last event where the running count crossed a whole number. With dt 0.1, x 2 and
    // carry 0.5, left is 0.5 and step 0.05, so o is 0.025 and the two events lie 0.075 and 0.025
    // before the end of the step.
    const float o = step * left;
    for (int i = 0; i < n; ++i) {
        // The shape is sampled once for each event, so the bursts of one event share a point.
        S_VECTOR4 point{};
        shape->ops->samplePoint(shape, &point);
        const float ti = spread ? static_cast<float>(n - i - 1) * step + o : 0.0f;
        for (std::uint32_t k = 0; k < s->recordCount; ++k) {
            auto* record = FollowOffset<S_PARTICLE_EMITTER>(table[k]);
            // Copied afresh for each record, because the shift below applies to some targets and
            // not to others.
            S_VECTOR4 at = point;
            if (spread && !KeepsStill(record)) {
                const S_VECTOR4 moved = TransformByParentVelocity(point, frame);
                // Moves the point back to about where the parent was at the event's moment, so a
                // fast parent leaves an even trail and not clumps at each step.
                at = {point.x - moved.x * ti, point.y - moved.y * ti, point.z - moved.z * ti, point.w - moved.w * ti};
            }
            EmitFromParent(record, at, point, s, shape, f, ti + b);
        }
    }
    return n * cost;
}

template <bool kPath>
void StepGroupParticle(E* g, P p, float dt) {
    // A particle still at age 0 gets its frame set from its birth placement, with dt 0, before the
    // step moves it.
    if (Load<float>(p + Layout<kPath>().age) == 0.0f) {
        SetAttachMatrix(FrameOf(p, kPath), reinterpret_cast<const S_MATRIX*>(p + Layout<kPath>().placement), 0.0f);
    }
    // After a false answer the parent is gone and its record must not be touched again.
    if (!StepParent<kPath>(g, p, dt)) return;
    StampSpline(g, p);
    // The birth has a budget of its own, apart from the one StepAllGroup shares among the parents.
    int budget = kMostBurstsAtBirth;
    if ((State(p) & kParticleMarked) != 0) RunSubEmitters(g, p, dt, &budget);
}

template <bool kPath>
void StepAllGroup(E* g, float dt, int frameFlag) {
    // Idle parents go first, so no step is spent on them.
    if ((g->group.layerFlags & kGroupRetireIdle) != 0) {
        WalkLiveParticles(g, [&](S_PARTICLE_PAGE* page, P p) {
            if (Idle<kPath>(g, p)) DropParent(g, page, p);
        });
    }
    if (S_VOLUME_TEST* test = g->VolumeTest(); test != nullptr && frameFlag != 0) {
        StepVolumeTestFrame(test, g->Container(), dt);
    }
    // A parent's children die with it (DropParent), so a record taken again starts with none.
    WalkLiveParticles(g, [&](S_PARTICLE_PAGE* page, P p) {
        // A particle without the alive flag is dropped here and not stepped, and its children go
        // with it.
        if ((State(p) & kParticleAlive) != 0) {
            (void)StepParent<kPath>(g, p, dt);
        } else {
            DropParent(g, page, p);
        }
    });
    // Children are updated after their parents have moved, and before the sub-emitters fire, so a
    // particle born below is not carried forward a second time by this step's update.
    ForEachChild(g, [&](E* child) { UpdateElement(child, dt, frameFlag); });
    // Shared by all parents in walk order, so the first ones are served first when it runs short.
    // The spline is still stamped on each parent.
    int budget = kMostBurstsAStep;
    WalkLiveParticles(g, [&](S_PARTICLE_PAGE*, P p) {
        StampSpline(g, p);
        if ((State(p) & kParticleMarked) != 0 && budget > 0) RunSubEmitters(g, p, dt, &budget);
    });
    if constexpr (kPath) {
        // Null until CreateGroupPool has made it. The spline is rebuilt from the live nodes in
        // each step, in the order of the walk.
        void* spline = Load<void*>(g->Template() + kPathSpline);
        if (spline == nullptr) return;
        const std::uint32_t room = static_cast<const S_KEY_SPLINE*>(spline)->keyCount;
        std::uint32_t keys = 0;
        WalkLiveParticles(g, [&](S_PARTICLE_PAGE*, P p) {
            // Keys stop at the room the spline was made with: with 8 keys and 10 live nodes, the
            // last two in the walk add nothing.
            if (keys >= room) return;
            // The node's position and, as its fourth value, the position row's last float (the
            // width factor the chain's pieces take).
            float key[4];
            std::memcpy(key, p + kPathLayout.placement + 0x30, sizeof key);
            SetKey(spline, keys++, key);
        });
        // The number of keys really filled, as against keyCount, the room. With fewer than two
        // there is no curve to solve, so the solve is skipped.
        static_cast<S_KEY_SPLINE*>(spline)->keyCount2 = keys;
        if (keys >= 2) SolveKeySpline(spline);
    }
}

template <bool kPath>
void RestartGroupParticle(E* g, P p) {
    // The record stays but its old children must go, so the frame is marked dropped just long
    // enough for them to see it. It has to read as living again before the restart program runs,
    // or children born from then on would be taken for orphans.
    FrameOf(p, kPath)->builder = kParentDropped;
    ForEachChild(g, [](E* child) { ElementFuncs(child).dropOrphans(child); });
    FrameOf(p, kPath)->builder = kParentLives;
    RunRestartProgram(AttributeProgramOf(g), g, p);
}

template <bool kPath>
void MarkGroupParticle(E*, P p) {
    // From here on the particle ages, runs its operators, can be killed by age or alpha, and may
    // fire its sub-emitters.
    State(p) |= kParticleMarked;
    FrameOf(p, kPath)->builder = kParentLives;
}

int HandleGroupMessage(E* g, std::uint32_t code, EffectArgument argument, int extra) {
    if ((code & 0xFF) != 7) return HandleGroupValueMessage(g, code, argument, extra);
    // A nested message {code, -, argument, extra} to one item of a list, or to all of it.
    const auto* nested = reinterpret_cast<const std::uint8_t*>(argument);
    // An empty argument answers 0 and reaches no item.
    if (nested == nullptr) return 0;
    const auto inner = Load<std::uint32_t>(nested);
    const auto innerArgument = Load<EffectArgument>(nested + 8);
    const int innerExtra = Load<std::int32_t>(nested + 16);
    // Bits 8-15 name the list and bits 24-31 the item, with 0xFF for all of them. An inner code of
    // 0x02009301, for example, sends operation 1 to item 2 of the children.
    const std::uint32_t list = inner >> 8 & 0xFF;
    const std::uint32_t index = inner >> 24;
    std::uint32_t field = 0;
    switch (list) {
        case 0x92: field = kGroupBursts; break;
        case 0x93: case 0x95: field = kGroupChildren; break;
        case 0x94: field = kGroupFields; break;
        default: return 0;
    }
    const std::uint32_t n = GroupCount(g, field);
    // When several items are reached, the answer is that of the last one; an index past the end
    // reaches none and answers 0.
    int answer = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (index != 0xFF && index != i) continue;
        std::uint8_t* item = GroupEntry(g, field, i);
        if (field == kGroupChildren) {
            auto* child = reinterpret_cast<E*>(item);
            answer = ElementFuncs(child).handleElementMessage(child, inner, innerArgument, innerExtra);
        } else if (field == kGroupBursts) {
            answer = HandleEmitterMessage(reinterpret_cast<S_PARTICLE_EMITTER*>(item), inner, innerArgument);
        }
    }
    return answer;
}

void BindGroup(E* g) {
    // Prepares the frame in the template and not in a particle, at the offset that belongs to the
    // group's kind.
    InitEmbeddedFrame(g->Template() + (g->kind == EK_PATH_GROUP ? kPathLayout.frame : kGroupLayout.frame));
    if (std::uint8_t* controller = FollowOffset<std::uint8_t>(g->group.motionController)) {
        ResetFrameOperator(controller);
        SelectFrameOperatorRow(controller, g->motionControllerMode != 0);
    }
    if (S_VOLUME_TEST* test = g->VolumeTest()) InitVolumeTest(test, g->Container());
    const std::uint32_t operators = g->group.operatorCount;
    for (std::uint32_t i = 0; i < operators; ++i) {
        auto* op = reinterpret_cast<S_PARTICLE_OPERATOR*>(g->Operator(i));
        // Each operator is prepared before the element is attached to it.
        PrepareOperator(op);
        OperatorOps(op).attachElement(op, g);
    }
    const std::uint32_t subs = GroupCount(g, kGroupSubEmitters);
    for (std::uint32_t i = 0; i < subs; ++i) {
        S_SUB_EMITTER* s = SubEmitter(g, i);
        s->flags |= kSubBound;
        s->parent = nullptr;
        // RunSubEmitter calls the shape through these functions, so they must be bound before the
        // first step; the file leaves the pointer empty.
        BindShapeOps(FollowOffset<S_EMITTER_SHAPE>(s->shape));
    }
    const std::uint32_t bursts = GroupCount(g, kGroupBursts);
    for (std::uint32_t i = 0; i < bursts; ++i) {
        RestartEmitter(reinterpret_cast<S_PARTICLE_EMITTER*>(GroupEntry(g, kGroupBursts, i)));
    }
    // Children that are groups bind their own lists in turn through their restart.
    ForEachChild(g, [](E* child) { RestartElement(child); });
}

void CullGroup(E* g, IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    // The group submits nothing for itself; only its children are drawn.
    ForEachChild(g, [&](E* child) { ElementFuncs(child).cullAndSubmit(child, displayList, camera); });
}

void DropGroupOrphans(E* g) {
    // Looks at this group as a child: each particle may hold a pointer to the frame of the parent
    // it was born from. A negative offset means it holds none.
    const std::int32_t offset = g->Attribute(kSlotFrameRef);
    bool dropped = false;
    if (offset >= 0) {
        const bool path = g->kind == EK_PATH_GROUP;
        WalkLiveParticles(g, [&](S_PARTICLE_PAGE* page, P p) {
            const S_ATTACH_FRAME* frame = Load<const S_ATTACH_FRAME*>(p + offset);
            // A particle with no parent frame is kept. Builder values 0 and 1 are those of a
            // living parent.
            if (frame == nullptr || (frame->builder >= 0 && frame->builder < 2)) return;
            // Marked for the next level down, whose particles point at this frame.
            FrameOf(p, path)->builder = kParentDropped;
            KillParticle(g, page, p);
            dropped = true;
        });
    }
    // One pass over the children after the walk covers all the particles dropped in it.
    if (dropped) ForEachChild(g, [](E* child) { ElementFuncs(child).dropOrphans(child); });
}

bool IsGroupAlive(E* g) {
    const S_PARTICLE_BLOCK* block = g->Owner();
    // Once the block has faded out, the group's own particles no longer count, but children can
    // still keep it alive.
    if (block == nullptr || block->fadeLevel >= kIdleRate) {
        for (S_PARTICLE_PAGE* page = g->pages; page != nullptr; page = page->NextPage()) {
            if (page->liveCount != 0) return true;
        }
    }
    bool alive = false;
    ForEachChild(g, [&](E* child) { alive = alive || ElementFuncs(child).isAlive(child); });
    return alive;
}

bool CreateGroupPool(E* g, IMemoryAllocator* allocator) {
    // Multiplied in 64 bits so that large rows and columns cannot wrap around. The page takes at
    // most 65535 records: 300 by 300 is 90000 and is cut to that.
    const std::uint64_t capacity = std::uint64_t{g->pageRows} * g->pageColumns;
    // Pages that already exist are kept, so a second call does not replace them.
    if (g->pages == nullptr && capacity != 0 && (g->elementFlags & kElementNoPool) == 0) {
        g->pages = CreatePage(allocator, g, static_cast<std::uint32_t>(capacity > 0xFFFF ? 0xFFFF : capacity));
        if (g->pages == nullptr) return false;
    }
    bool made = true;
    ForEachChild(g, [&](E* child) {
        // After the first failure the remaining children are passed over. What was made before it
        // stays in place for DestroyGroupPool to free.
        if (!made) return;
        // Handed down before the child's own createPool, so that a nested group can pass it on to
        // its children.
        child->poolManager = g->poolManager;
        made = ElementFuncs(child).createPool(child, allocator);
    });
    if (!made) return false;
    // Made once, and only for a path group whose flags ask for a kept spline. It is stored in the
    // template, from where StampSpline copies the pointer into the particles, so the template is
    // the owner.
    if (g->kind == EK_PATH_GROUP && (Load<std::uint16_t>(GroupBytes(g) + kPathFlags) & kPathKeepsSpline) != 0 &&
        Load<void*>(g->Template() + kPathSpline) == nullptr) {
        const std::uint16_t n = Load<std::uint16_t>(GroupBytes(g) + kPathKeyCount);
        void* spline = allocator->AllocZero(static_cast<std::int32_t>(KeySplineSize(n)), kEffectTag);
        if (spline == nullptr) return false;
        InitKeySpline(spline, n);
        Store(g->Template() + kPathSpline, spline);
    }
    return true;
}

void DestroyGroupPool(E* g, IMemoryAllocator* allocator) {
    FreePageChain(g->pages);
    g->pages = nullptr;
    g->pageCursor = nullptr;
    ForEachChild(g, [&](E* child) {
        // The child's attachments are detached while its particles still exist, before the pool
        // under them goes.
        DetachAll(child, true);
        ElementFuncs(child).destroyPool(child, allocator);
        child->poolManager = nullptr;
    });
    if (g->kind == EK_PATH_GROUP) {
        // Must be the allocator that CreateGroupPool was given. The slot is cleared afterwards, so
        // a second call finds nothing to free.
        if (void* spline = Load<void*>(g->Template() + kPathSpline)) allocator->Free(spline);
        Store(g->Template() + kPathSpline, static_cast<void*>(nullptr));
    }
}

void ReleaseIdleChildPages(E* g, S_PARTICLE_PAGE* first) {
    const bool path = g->kind == EK_PATH_GROUP;
    bool any = false;
    for (S_PARTICLE_PAGE* page = first; page != nullptr; page = page->NextPage()) {
        // No record is killed or unlinked in this walk; it only marks the frames, so following
        // next is enough.
        for (S_PAGE_RECORD* record = page->LiveHead(); record != nullptr; record = record->next) {
            FrameOf(reinterpret_cast<P>(record), path)->builder = kParentDropped;
            ForgetNode(g, reinterpret_cast<P>(record));
            any = true;
        }
    }
    ForEachChild(g, [any](E* child) {
        // Orphans go before the pages are released, so that pages they alone kept in use can be
        // given back by the same call. The drop is left out when these pages held no live parent.
        if (any) ElementFuncs(child).dropOrphans(child);
        ReleaseIdlePages(child);
    });
}

void UpdateGroupVolumeTestFrame(E* g, float dt) {
    // The group's own test frame moves first, then the call goes down to the children with the
    // same dt.
    if (S_VOLUME_TEST* test = g->VolumeTest()) StepVolumeTestFrame(test, g->Container(), dt);
    ForEachChild(g, [dt](E* child) { ElementFuncs(child).updateVolumeTestFrame(child, dt); });
}

void SetGroupMeshes(E* g, CEffectMeshContainer* meshes) {
    // A path group keeps the mesh container from its children.
    if (g->kind == EK_PATH_GROUP) return;
    ForEachChild(g, [meshes](E* child) { ElementFuncs(child).setMeshContainer(child, meshes); });
}

void ClearGroupRuntime(E* g) {
    ClearElementRuntime(g);
    // The pointer is only forgotten here and not freed; freeing is left to DestroyGroupPool, which
    // has to run first if the spline was made.
    if (g->kind == EK_PATH_GROUP) Store(g->Template() + kPathSpline, static_cast<void*>(nullptr));
    const std::uint32_t subs = GroupCount(g, kGroupSubEmitters);
    // Drops the last parent RunSubEmitter stored, which would otherwise point at a record of an
    // earlier run.
    for (std::uint32_t i = 0; i < subs; ++i) SubEmitter(g, i)->parent = nullptr;
    ForEachChild(g, [](E* child) { ElementFuncs(child).clearRuntime(child); });
}

void SetGroupAttachmentHost(E* g, IAttachmentHost* host) {
    DetachAll(g, true);
    // The new reference is taken before the old one is given up, so setting the same host again
    // cannot let its count reach zero in between. Particles are detached first, while the old host
    // is still held.
    if (host != nullptr) host->AddRef();
    if (g->attachmentHost != nullptr) (void)g->attachmentHost->Release();
    g->attachmentHost = host;
    ForEachChild(g, [host](E* child) { ElementFuncs(child).setAttachmentHost(child, host); });
}

bool GroupHasAttachments(E* g) {
    // A host alone is not enough; the group also needs a descriptor of what to attach. Failing
    // that, one child with attachments is enough for a yes.
    if (g->attachmentHost != nullptr && ElementFuncs(g).getAttachmentDescriptor(g) != nullptr) return true;
    bool any = false;
    ForEachChild(g, [&](E* child) { any = any || ElementFuncs(child).hasAttachments(child); });
    return any;
}

void SetGroupAttachmentVolume(E* g, std::uint32_t value) {
    g->attachmentVolume = value;
    // Kept on the group as well as passed down, so each level holds the value for its own
    // attachments.
    ForEachChild(g, [value](E* child) { ElementFuncs(child).setAttachmentVolume(child, value); });
}

void SetGroupAttachmentPitch(E* g, std::uint32_t value) {
    g->attachmentPitch = value;
    ForEachChild(g, [value](E* child) { ElementFuncs(child).setAttachmentPitch(child, value); });
}

// The template bodies are in this file only, so both kinds are instantiated here for other files
// to link against.
template void StepGroupParticle<false>(E*, P, float);
template void StepGroupParticle<true>(E*, P, float);
template void StepAllGroup<false>(E*, float, int);
template void StepAllGroup<true>(E*, float, int);
template void RestartGroupParticle<false>(E*, P);
template void RestartGroupParticle<true>(E*, P);
template void MarkGroupParticle<false>(E*, P);
template void MarkGroupParticle<true>(E*, P);

}  // namespace vhgl
