/*
 * Tests a particle's position against a shape and acts on the answer according to the record's
 * kind. InitVolumeTest binds the shape's operations and builds the first world-to-test matrix,
 * StepVolumeTestFrame rebuilds that matrix after the frame has moved, and ApplyVolumeTest carries
 * a particle into test space and calls the action. Init must come first, and the frame step must
 * run before the particles of a step, or they are tested against the old placement.
 */
#include "engine/effect/volume_test.h"

#include <cstring>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_element.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

S_VECTOR4 Position(const S_EFFECT_ELEMENT* e, const std::uint8_t* particle) {
    S_VECTOR4 p{};
    std::memcpy(&p, particle + e->Attribute(kSlotAttachmentPosition), sizeof p);
    return p;
}

std::uint16_t& Flags(std::uint8_t* particle) { return reinterpret_cast<S_PAGE_RECORD*>(particle)->state; }

bool Inside(const S_VOLUME_TEST* t, const S_VECTOR4& local) { return t->shape.ops->contains(&t->shape, &local); }

void KillOutside(S_VOLUME_TEST* t, S_EFFECT_ELEMENT* e, std::uint8_t* particle, const S_VECTOR4& local) {
    if (!Inside(t, local)) KillParticle(e, particle);
}

// The bit is written both ways: a particle that comes back inside regains it, and one found
// outside loses it.
template <std::uint16_t kBit>
void KeepInBit(S_VOLUME_TEST* t, S_EFFECT_ELEMENT*, std::uint8_t* particle, const S_VECTOR4& local) {
    if (Inside(t, local)) {
        Flags(particle) |= kBit;
    } else {
        Flags(particle) &= static_cast<std::uint16_t>(~kBit);
    }
}

// The mark records an earlier test that found the particle inside. A particle that has not entered
// yet is left alone; one that leaves is restarted, and its mark is then cleared.
void RestartLeaving(S_VOLUME_TEST* t, S_EFFECT_ELEMENT* e, std::uint8_t* particle, const S_VECTOR4& local) {
    if (Inside(t, local)) {
        ElementFuncs(e).markParticle(e, particle);
    } else if ((Flags(particle) & kParticleMarked) != 0) {
        ElementFuncs(e).restartParticle(e, particle);
        Flags(particle) &= static_cast<std::uint16_t>(~kParticleMarked);
    }
}

void FoldBack(S_VOLUME_TEST* t, S_EFFECT_ELEMENT* e, std::uint8_t* particle, const S_VECTOR4& local) {
    if (Inside(t, local)) return;
    // wrap works in test space, so the folded point must go back through the inverse matrix before
    // it replaces the stored position.
    S_VECTOR4 folded{};
    t->shape.ops->wrap(&t->shape, &folded, &local);
    const S_VECTOR4 world = Vec4Transform(folded, InvertOrthogonalRows(t->worldToTest));
    std::memcpy(particle + e->Attribute(kSlotAttachmentPosition), &world, sizeof world);
}

}  // namespace

constexpr VolumeTestAction g_VolumeTestActions[kVolumeTestKindCount] = {
    KillOutside, KeepInBit<kParticleMarked>, KeepInBit<kParticleDrawable>, RestartLeaving, FoldBack,
};

S_MATRIX InvertOrthogonalRows(const S_MATRIX& m) {
    S_MATRIX out{};
    for (int i = 0; i < 3; ++i) {
        // Dividing by the squared row length undoes the scale as well as the rotation, so no row
        // may have zero length. With row 0 = (2, 0, 0) and translation x = 6, l2 is 4, giving 0.5
        // and -12 / 4 = -3; x = 1 maps to 8, and 8 * 0.5 - 3 is 1 again.
        const float l2 = m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2];
        for (int j = 0; j < 3; ++j) out.m[j][i] = m.m[i][j] / l2;
        out.m[3][i] = -(m.m[3][0] * m.m[i][0] + m.m[3][1] * m.m[i][1] + m.m[3][2] * m.m[i][2]) / l2;
    }
    out.m[3][3] = 1.0f;
    return out;
}

void InitVolumeTest(S_VOLUME_TEST* test, const CEffectContainer* container) {
    BindShapeOps(&test->shape);
    test->frame.refCount = 1;
    test->frame.distance = 0.0f;
    if (container != nullptr) (void)RefreshAttachHosts(&test->frame, container);
    test->worldToTest = MatrixMultiply(test->frame.inverse, test->frameToTest);
}

void StepVolumeTestFrame(S_VOLUME_TEST* test, const CEffectContainer* container, float dt) {
    if (container != nullptr) (void)RefreshAttachHosts(&test->frame, container);
    UpdateAttachFrame(&test->frame, dt);
    test->worldToTest = MatrixMultiply(test->frame.inverse, test->frameToTest);
}

void ApplyVolumeTest(S_VOLUME_TEST* test, S_EFFECT_ELEMENT* e, std::uint8_t* particle) {
    // Without a step counter in its particles the element's test runs every step.
    const std::int32_t counterOffset = e->Attribute(kSlotShuffle);
    if (test->stepMask != 0 && counterOffset >= 0) {
        std::uint32_t c = 0;
        std::memcpy(&c, particle + counterOffset, sizeof c);
        // The old count decides, and the new one is stored even when the test is skipped. With a
        // mask of 3, counts 0, 4 and 8 are tested.
        const std::uint32_t next = c + 1;
        std::memcpy(particle + counterOffset, &next, sizeof next);
        if ((c & test->stepMask) != 0) return;
    }
    const S_VECTOR4 local = Vec4Transform(Position(e, particle), test->worldToTest);
    g_VolumeTestActions[test->kind](test, e, particle, local);
}

bool CheckVolumeTest(const std::uint8_t* record, std::size_t available) {
    if (available < sizeof(S_VOLUME_TEST) - sizeof(S_EMITTER_SHAPE) + kShapeHeadSize) return false;
    S_VOLUME_TEST head;
    // Only the part ahead of the shape is copied, since a record may be shorter than the full
    // structure.
    std::memcpy(&head, record, offsetof(S_VOLUME_TEST, shape));
    if (head.kind >= kVolumeTestKindCount || head.size > available) return false;
    if (head.frame.builder != 0 || head.frame.hostA != nullptr || head.frame.hostB != nullptr) return false;
    const std::size_t shapeAt = offsetof(S_VOLUME_TEST, shape);
    // The size comparison comes first so that the subtraction cannot wrap around.
    return head.size >= shapeAt && CheckEmitterShape(record + shapeAt, head.size - shapeAt);
}

}  // namespace vhgl
