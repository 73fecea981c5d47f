// The load check of elements and their operators: everything the element code reads or writes
// through offsets of the file lies inside the block or inside the particle record.
#include <cstddef>
#include <cstring>

#include "engine/effect/attribute_program.h"
#include "engine/effect/chain_element.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/group_element.h"
#include "engine/effect/mesh_element.h"
#include "engine/effect/motion_check.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_element.h"
#include "engine/effect/value_animator.h"
#include "engine/effect/volume_test.h"

namespace vhgl {

namespace {

constexpr int kMaxOperatorNesting = 16;
constexpr std::uint32_t kMaxPageCapacity = 0xFFFF;

std::uint32_t ReadU32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}
std::int32_t ReadI32(const std::uint8_t* at) {
    std::int32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A field of `width` bytes at `offset` inside a record of `bytes`, aligned to `align`.
bool Inside(std::int64_t offset, std::int64_t width, std::int64_t bytes, std::int64_t align = 4) {
    return offset >= 0 && offset + width <= bytes && offset % align == 0;
}

bool Overlaps(std::int64_t a, std::int64_t aWidth, std::int64_t b, std::int64_t bWidth) {
    return a < b + bWidth && b < a + aWidth;
}

enum class Shape { kAnimator, kAnimatorOverLife, kScaled, kScaledOverLife, kScalar, kPulses, kScaledPulses,
                   kByteWrapper, kAngleWrapper, kLooping, kLoopingOverLife, kRelative, kRelativeOverLife,
                   kLoopingPulses, kScaledLoopingPulses, kVector, kMatrix, kMatrixRate, kMoveWrapper, kSubRecord,
                   kVectorFlow, kFadedAlpha, kLinked };

constexpr Shape kShapes[kOperatorKindCount] = {
    Shape::kAnimator,     Shape::kAnimatorOverLife, Shape::kScaled,         Shape::kScaledOverLife,
    Shape::kScalar,       Shape::kPulses,           Shape::kScalar,         Shape::kByteWrapper,
    Shape::kByteWrapper,  Shape::kLooping,          Shape::kLoopingOverLife, Shape::kRelative,
    Shape::kRelativeOverLife, Shape::kAngleWrapper, Shape::kScaledPulses,   Shape::kLoopingPulses,
    Shape::kScaledLoopingPulses, Shape::kVector,    Shape::kVector,         Shape::kMatrix,
    Shape::kMatrixRate,   Shape::kMoveWrapper,      Shape::kMoveWrapper,    Shape::kMoveWrapper,
    Shape::kSubRecord,    Shape::kSubRecord,        Shape::kVectorFlow,     Shape::kFadedAlpha,
    Shape::kLinked,
};

bool CheckOperatorAt(const std::uint8_t* op, std::size_t available, const S_OPERATOR_SCOPE& scope, int depth);

bool CheckNested(const std::uint8_t* op, std::size_t size, const S_OPERATOR_SCOPE& scope, int depth,
                 bool valueRead) {
    if (size < 32) return false;
    const std::uint8_t* nested = op + 16;
    if (!CheckOperatorAt(nested, size - 16, scope, depth + 1)) return false;
    // The wrappers that read the nested operator's value read it as a float of the record.
    return !valueRead || Inside(ReadI32(nested + 8), 4, scope.destBytes);
}

bool CheckOperatorAt(const std::uint8_t* op, std::size_t available, const S_OPERATOR_SCOPE& scope, int depth) {
    if (depth > kMaxOperatorNesting || available < 16) return false;
    const std::uint32_t size = ReadU32(op);
    const std::uint32_t kind = ReadU32(op + 4);
    if (size < 16 || size > available || size % 4 != 0 || kind >= kOperatorKindCount) return false;
    const std::int64_t dest = ReadI32(op + 8);
    const std::int64_t d = scope.destBytes;
    const Shape shape = kShapes[kind];
    // The bytes the operator writes lie inside the destination and off the guarded reference.
    const auto writes = [&](std::int64_t width, std::int64_t align) {
        return Inside(dest, width, d, align) && dest >= scope.firstWritable &&
               (scope.guardedOffset < 0 || !Overlaps(dest, width, scope.guardedOffset, 8));
    };
    const bool wrapper = shape == Shape::kByteWrapper || shape == Shape::kAngleWrapper ||
                         shape == Shape::kMoveWrapper || shape == Shape::kSubRecord || shape == Shape::kLinked;
    if ((shape == Shape::kSubRecord || shape == Shape::kLinked) && !scope.links) return false;
    if (wrapper) {
        switch (shape) {
            case Shape::kByteWrapper:
                return writes(1, 1) && CheckNested(op, size, scope, depth, true);
            case Shape::kAngleWrapper:
                return CheckNested(op, size, scope, depth, true);
            case Shape::kMoveWrapper:
                return writes(64, 4) && CheckNested(op, size, scope, depth, true);
            case Shape::kSubRecord:
                // The sub-record is found at run time; its operator is held to the record's bounds.
                return Inside(dest, 4, d) && CheckNested(op, size, scope, depth, false);
            default:
                return Inside(dest, 8, d, 8) && CheckNested(op, size, scope, depth, false);
        }
    }
    if (size < 32) return false;
    const std::int64_t source = ReadI32(op + 16);
    const std::int64_t life = ReadI32(op + 20);
    const std::int64_t extra = ReadI32(op + 24);
    const bool time = Inside(source, 4, scope.sourceBytes);
    const auto animator = [&] {
        if (size < 32 + sizeof(S_VALUE_ANIMATOR)) return false;
        return op[32 + 4] < kValueAnimatorKinds;
    };
    const auto pulses = [&] {
        const std::uint64_t count = ReadU32(op + 28);
        return 32 + 8 * count <= size;
    };
    const auto expression = [&](ExprType type) {
        return CheckExpression(type, op, op + size, op + 28, nullptr, scope.sourceBytes);
    };
    const bool value = writes(4, 4);
    switch (shape) {
        case Shape::kAnimator:
        case Shape::kLooping:
            return value && time && animator();
        case Shape::kAnimatorOverLife:
        case Shape::kLoopingOverLife:
            return value && time && Inside(life, 4, d) && animator();
        case Shape::kScaled:
        case Shape::kRelative:
            return value && time && Inside(extra, 4, d) && animator();
        case Shape::kScaledOverLife:
        case Shape::kRelativeOverLife:
            return value && time && Inside(life, 4, d) && Inside(extra, 4, d) && animator();
        case Shape::kScalar:
            return value && expression(ExprType::kScalar);
        case Shape::kPulses:
        case Shape::kLoopingPulses:
            return value && time && pulses();
        case Shape::kScaledPulses:
        case Shape::kScaledLoopingPulses:
            return value && time && Inside(life, 4, d) && pulses();
        case Shape::kVector:
            return writes(16, 4) && expression(ExprType::kVector);
        case Shape::kMatrix:
        case Shape::kMatrixRate:
            return writes(64, 4) && expression(ExprType::kMatrix);
        case Shape::kVectorFlow:
            return writes(16, 4) && expression(ExprType::kMatrix);
        case Shape::kFadedAlpha:
            return writes(1, 1) && Inside(scope.alphaOffset, 4, d);
        default:
            return false;
    }
}

// The table of `count` self-relative offsets at `field`, each item 8-aligned inside the block.
bool TableInside(const std::uint8_t* block, std::uint32_t size, std::int64_t field, std::uint32_t count,
                 std::int64_t* table) {
    if (count == 0) return true;
    *table = field + ReadI32(block + field);
    return *table >= 0 && *table % 4 == 0 && *table + 4 * std::int64_t{count} <= size;
}

// The slots whose fields are wider than a float: matrices and vectors.
std::int64_t AttributeWidth(int slot) {
    switch (slot) {
        case 5: case 7: case 8: case 12: case 13: case 18: case 19:
            return 64;
        case 6: case 9: case 10: case 11: case 14: case 15: case 16: case 17:
        case 20: case 21: case 22: case 23: case 24: case 25: case 26:
            return 16;
        case kSlotFrameRef:
            return 8;
        default:
            return 4;
    }
}

// The smallest template of each kind the element code reads.
std::uint32_t TemplateNeeds(std::uint32_t kind) {
    switch (kind) {
        case EK_BILLBOARD:
        case EK_ROTATED_BILLBOARD:
            return 0x70;
        case EK_ORIENTED_QUAD:
            return 0xA0;
        case EK_MESH:
            return kMeshParticleSize;
        case EK_CHAIN:
            return kChainParticleSize;
        case EK_FACING_TRAIL:
        case EK_LINE_TRAIL:
        case EK_RIBBON_TRAIL:
            return TrailRecordSize(kind, 1);
        case EK_PARAMETER_A:
            return 0x4C;
        case EK_GROUP:
            return kGroupParticleSize;
        case EK_PATH_GROUP:
            return kPathParticleSize;
        default:
            return 0x64;
    }
}

// The draw item of a billboard, quad or mesh template names a primitive that lies inside the
// record and carries no count or address of its own: a vertex list, callback or instance would
// be read out of particle bytes, a mesh record is chosen only by the mesh element, and the
// matrix kinds are drawn only through an instance.
bool CheckLayerDrawItem(std::uint32_t element, const std::uint8_t* item, std::uint32_t recordSize) {
    std::uint16_t kind = 0;
    std::memcpy(&kind, item, sizeof kind);
    switch (kind) {
        case 0:
        case 1:
            return kParticleHead + offsetof(S_PRIM_BILLBOARD, framePosition) + sizeof(float) <= recordSize;
        case 2:
            return kParticleHead + offsetof(S_PRIM_QUAD, framePosition) + sizeof(float) <= recordSize;
        case 6:
            return element == EK_MESH;
        case 7:
            return true;
        default:
            // Kinds 16 and 17 draw nothing, and one past the table is not drawn.
            return kind >= 16;
    }
}

}  // namespace

bool CheckOperator(const std::uint8_t* op, std::size_t available, const S_OPERATOR_SCOPE& scope) {
    return CheckOperatorAt(op, available, scope, 0);
}

namespace {

// The bytes of a group particle the group code writes (its frame, and for kind 3 the slots its
// template's count names), which no reference of the particle may share.
bool GroupFieldsClear(const std::uint8_t* tmpl, std::uint32_t kind, std::int32_t frameRef) {
    if (frameRef < 0) return true;
    if (kind == EK_PATH_GROUP) return frameRef >= static_cast<std::int32_t>(kPathParticleSize);
    if (frameRef < static_cast<std::int32_t>(kGroupSlots)) return false;
    return frameRef >= static_cast<std::int64_t>(kGroupSlots) + 12 * std::int64_t{ReadU32(tmpl + kGroupSlotCount)};
}

bool CheckTest(const std::uint8_t* block, std::uint32_t size, std::int64_t at, const std::uint8_t* e,
               std::int64_t* testStart, std::int64_t* testEnd) {
    // The test reads the particle's position.
    if (at < 0 || at % 8 != 0 || at >= size || !CheckVolumeTest(block + at, size - at) ||
        ReadI32(e + 0x20 + 4 * kSlotAttachmentPosition) < 0) {
        return false;
    }
    *testStart = at;
    *testEnd = at + ReadU32(block + at);
    return true;
}

}  // namespace

bool CheckElement(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, int depth) {
    const std::uint8_t* e = block + item;
    const std::uint32_t elementSize = ReadU32(e);
    const std::uint32_t kind = ReadU32(e + 4);
    const bool trail = kind >= EK_FACING_TRAIL && kind <= EK_RIBBON_TRAIL;
    const bool drawing = kind <= EK_ORIENTED_QUAD || kind == EK_MESH || trail || kind == EK_CHAIN;
    const bool parameter = kind == EK_PARAMETER_A || kind == EK_PARAMETER_B;
    const bool group = kind == EK_GROUP || kind == EK_PATH_GROUP;
    if (!drawing && !parameter && !group) return false;
    const std::uint32_t head = drawing     ? kLayerElementSize
                               : parameter ? kParameterElementSize
                               : kind == EK_GROUP ? kGroupElementSize
                                                  : kPathGroupElementSize;
    if (elementSize < head || std::uint64_t{item} + elementSize > size) return false;
    if (kind == EK_MESH && !CheckMeshTail(block, size, item)) return false;
    // The run-time words must come zero from the file.
    for (std::uint32_t at = 0x158; at < 0x200 && at < elementSize; at += 4) {
        if (ReadU32(e + at) != 0 && at != 0x158) return false;
    }
    // The owner is the block itself.
    if (std::int64_t{item} + 0x18 + ReadI32(e + 0x18) != 0) return false;
    // The template and the record size.
    const std::int64_t tmpl = std::int64_t{item} + 0x14 + ReadI32(e + 0x14);
    if (ReadI32(e + 0x14) == 0 || tmpl < 0 || tmpl % 8 != 0 || tmpl + 4 > size) return false;
    const std::uint32_t recordSize = ReadU32(block + tmpl);
    if (recordSize < TemplateNeeds(kind) || recordSize % 8 != 0 || tmpl + recordSize > size) return false;
    if (trail && !CheckTrailTail(block, size, item, tmpl, recordSize)) return false;
    if (kind == EK_CHAIN && !CheckChainTail(block, size, item, tmpl, recordSize)) return false;
    if ((kind <= EK_ORIENTED_QUAD || kind == EK_MESH) && !CheckLayerDrawItem(kind, block + tmpl + kParticleHead, recordSize)) {
        return false;
    }
    // Pages.
    const std::uint32_t rows = ReadU32(e + 0x0C);
    const std::uint32_t columns = ReadU32(e + 0x10);
    if (rows > kMaxPageCapacity || columns > kMaxPageCapacity || std::uint64_t{rows} * columns > kMaxPageCapacity) {
        return false;
    }
    if (std::uint64_t{rows} * columns * recordSize + 64 > (1u << 30)) return false;
    // The attribute program: its count and entries inside the block.
    if (const std::int32_t program = ReadI32(e + 0x1C); program != 0) {
        const std::int64_t at = std::int64_t{item} + 0x1C + program;
        if (at < 0 || at % 4 != 0 || at + 4 > size || at + 4 + 4 * std::int64_t{ReadU32(block + at)} > size) return false;
    }
    // Attribute offsets inside the record or -1. The particle's reference to its birth frame is a
    // pointer the kill follows: no other field lies on it and the template holds none.
    const std::int32_t frameRef = ReadI32(e + 0x20 + 4 * kSlotFrameRef);
    if (frameRef >= 0 && frameRef < static_cast<std::int32_t>(kParticleHead)) return false;  // the pool's bytes
    for (int slot = 0; slot < kAttributeSlotCount; ++slot) {
        const std::int32_t offset = ReadI32(e + 0x20 + 4 * slot);
        if (offset == -1) continue;
        const std::int64_t width = AttributeWidth(slot);
        if (!Inside(offset, width, recordSize, width == 8 ? 8 : 4)) return false;
        if (slot != kSlotFrameRef && frameRef >= 0 && Overlaps(offset, width, frameRef, 8)) return false;
        // The draw item's kind word is the template's alone: the draw dispatches on it.
        if (drawing && Overlaps(offset, width, kParticleHead, 2)) return false;
        // A path group's spline slot is an address its chains follow.
        if (kind == EK_PATH_GROUP && Overlaps(offset, width, kPathSpline, 8)) return false;
    }
    if (group && !GroupFieldsClear(block + tmpl, kind, frameRef)) return false;
    if (frameRef >= 0) {
        for (int i = 0; i < 8; ++i) {
            if (block[tmpl + frameRef + i] != 0) return false;
        }
    }
    // The program's entries, against the fields they write.
    if (const std::int32_t program = ReadI32(e + 0x1C); program != 0) {
        const std::int64_t at = std::int64_t{item} + 0x1C + program;
        std::int32_t offsets[kAttributeSlotCount];
        std::memcpy(offsets, e + 0x20, sizeof offsets);
        if (!CheckAttributeProgram(block + at + 4, ReadU32(block + at), offsets, recordSize, ReadU32(e), kind)) {
            return false;
        }
    }
    // The tail.
    const std::int64_t tail = std::int64_t{item} + 0x200;
    std::uint32_t operatorCount = 0;
    std::int64_t operatorField = 0;
    std::int64_t testStart = 0, testEnd = 0;  // the volume test's bytes, empty without one
    if (drawing) {
        const std::int32_t frames = ReadI32(e + 0x200);
        if (frames != 0) {
            const std::int64_t at = tail + frames;
            if (at < 0 || at % 4 != 0 || at >= size || !CheckTextureFrames(block + at, size - at)) return false;
        }
        // Attachment descriptors come with their own part.
        if (ReadI32(e + 0x220) != 0) return false;
        if (const std::int32_t controller = ReadI32(e + 0x204); controller != 0) {
            std::int32_t offsets[kAttributeSlotCount];
            std::memcpy(offsets, e + 0x20, sizeof offsets);
            if (!CheckMotionController(block, size, tail + 4 + controller, offsets, recordSize, ReadU32(e + 8))) {
                return false;
            }
        }
        if (const std::int32_t test = ReadI32(e + 0x21C); test != 0) {
            if (!CheckTest(block, size, tail + 0x1C + test, e, &testStart, &testEnd)) return false;
        }
        std::int64_t hooks = 0;
        if (!TableInside(block, size, tail + 0x18, ReadU32(e + 0x214), &hooks)) return false;
        operatorCount = ReadU32(e + 0x208);
        operatorField = tail + 0x0C;
    } else if (group) {
        if (const std::int32_t controller = ReadI32(e + 0x200); controller != 0) {
            std::int32_t offsets[kAttributeSlotCount];
            std::memcpy(offsets, e + 0x20, sizeof offsets);
            if (!CheckMotionController(block, size, tail + controller, offsets, recordSize, ReadU32(e + 8))) return false;
        }
        if (const std::int32_t test = ReadI32(e + 0x210); test != 0) {
            if (!CheckTest(block, size, tail + 0x10 + test, e, &testStart, &testEnd)) return false;
        }
        if (!CheckGroupTail(block, size, item, recordSize, depth)) return false;
        operatorCount = ReadU32(e + 0x204);
        operatorField = tail + 0x08;
    } else {
        if (ReadI32(e + 0x200) != 0) return false;
        operatorCount = ReadU32(e + 0x204);
        operatorField = tail + 0x08;
    }
    std::int64_t table = 0;
    if (!TableInside(block, size, operatorField, operatorCount, &table)) return false;
    // A particle's first bytes are the pool's links, then a drawing kind's primitive kind: no
    // operator writes there.
    const S_OPERATOR_SCOPE scope{recordSize, recordSize, ReadI32(e + 0x20 + 4 * kSlotAlpha), false, frameRef,
                                 static_cast<std::int32_t>(kParticleHead + (drawing ? 2 : 0))};
    for (std::uint32_t i = 0; i < operatorCount; ++i) {
        const std::int64_t entry = table + 4 * std::int64_t{i};
        const std::int64_t op = entry + ReadI32(block + entry);
        if (op < 0 || op % 8 != 0 || op + 16 > size) return false;
        if (!CheckOperator(block + op, size - op, scope)) return false;
        // The test's frame is stepped in place each update: an operator lying over it would have
        // its offsets rewritten at run time.
        if (op < testEnd && testStart < op + std::int64_t{ReadU32(block + op)}) return false;
    }
    return true;
}

}  // namespace vhgl
