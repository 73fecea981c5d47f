// Writes the elements of a particle block and what they hold: the element record with its
// particle template, attribute offsets, operators and texture frames, as one item of the block's
// element list (the block writer fills in the owner reference, also of a group's children, and
// the words that name burst items).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

inline constexpr int kElementAttributeSlots = 76;

// How the mesh kind (7) chooses its particles' meshes: the meshes' half extents, the mode, n + 1
// thresholds (the last the period of the time modes) and n mesh numbers.
struct MeshChoice {
    std::array<float, 3> extent{};
    std::uint16_t mode = 0;
    std::vector<float> thresholds;
    std::vector<std::uint32_t> numbers;
};

// The ring of the trail kinds (4-6): flags, points, seconds between them, fade rate, curve
// stiffness and the second frame animation (a texture frame record, empty for none).
struct TrailRing {
    std::uint16_t flags = 0;
    std::uint16_t length = 8;
    float segmentTime = 0.1f;
    float widthFade = 0.0f;
    float stiffness = 1.0f;
    std::string frames;
};

// The chain kind (9): its flags (the subdivisions in the high byte), the repeat and the frame
// animation (a texture frame record, empty for none).
struct ChainLinks {
    std::uint16_t flags = 0;
    std::uint16_t repeat = 0;
    std::string frames;
};

struct ElementItem;

// A group's sub-emitter: its flags (rate mode in bits 0-2), the parent's emission slot, its shape
// record (ShapeRecord) and the bursts it fires, by their index in the block's burst list. The
// bursts aim at children of the group: a burst's target word holds (child index + 1) << 16 |
// (the group's element index + 1).
struct SubEmitterItem {
    std::uint32_t flags = 1;
    std::uint32_t slotIndex = 0;
    std::string shape;
    std::vector<std::uint32_t> bursts;
};

// The group kinds (3 and 8): sub-emitters, the group's own burst items (burst list indices), the
// children (written inside the group's item) and kind 8's spline flags, key count and animation.
struct GroupParts {
    std::vector<SubEmitterItem> subEmitters;
    std::vector<std::uint32_t> bursts;
    std::vector<ElementItem> children;
    std::uint16_t pathFlags = 0;
    std::uint16_t keyCount = 0;
    std::string frames;
};

struct ElementItem {
    std::uint32_t kind = 0;
    std::uint32_t flags = 0x20;  // enabled
    std::uint32_t rows = 4;
    std::uint32_t columns = 4;
    // The particle template; its first word is overwritten with its size (a multiple of 8).
    std::string particleTemplate;
    std::array<std::int32_t, kElementAttributeSlots> attributes = [] {
        std::array<std::int32_t, kElementAttributeSlots> a{};
        a.fill(-1);
        return a;
    }();
    std::uint32_t layerFlags = 0;
    std::vector<std::string> operators;  // each a whole operator (see the helpers below)
    std::string frames;                  // a texture frame record, empty for none
    std::string volumeTest;              // a volume test record, empty for none (drawing kinds)
    std::string motionController;        // a motion controller record, empty for none (drawing kinds)
    std::vector<std::pair<std::int16_t, std::int16_t>> program;  // the attribute program's entries
    MeshChoice mesh;                                              // kind 7 only
    TrailRing trail;                                              // kinds 4-6 only
    ChainLinks chain;                                             // kind 9 only
    GroupParts group;                                             // kinds 3 and 8 only
};

// The item bytes; false for a template shorter than 32 bytes.
[[nodiscard]] bool WriteElementItem(const ElementItem& element, std::string* out);

// Operators. An animator is the 44-byte value animator record.
[[nodiscard]] std::string AnimatorBytes(std::uint8_t kind, const std::vector<float>& parameters);
[[nodiscard]] std::string AnimatorOperator(std::uint32_t kind, std::int32_t dest, std::int32_t source,
                                           std::int32_t life, std::int32_t extra, float loopPeriod,
                                           const std::string& animator);
[[nodiscard]] std::string PulseOperator(std::uint32_t kind, std::int32_t dest, std::int32_t source, std::int32_t life,
                                        float period, const std::vector<std::pair<float, float>>& pulses);
// An expression kind: the three header words and the stream with its inline data.
[[nodiscard]] std::string ExpressionOperator(std::uint32_t kind, std::int32_t dest, std::uint32_t valueKind,
                                             const std::vector<std::uint32_t>& words);
[[nodiscard]] std::string WrapperOperator(std::uint32_t kind, std::int32_t dest, const std::string& nested);
[[nodiscard]] std::string FadedAlphaOperator(std::int32_t dest);

// A texture frame record: mode, speed (or the two scroll speeds for mode 4) and the frames.
[[nodiscard]] std::string TextureFrames(std::uint32_t mode, float speed, const std::vector<std::array<float, 4>>& frames,
                                        std::int16_t scrollU = 0, std::int16_t scrollV = 0);

// An emitter shape: its kind, its matrix and the author's parameters (the derived ones are zero
// until the engine computes them); kind 11 gets its sources' record, empty.
[[nodiscard]] std::string ShapeRecord(std::uint32_t kind, const std::array<float, 16>& matrix,
                                      const std::vector<float>& parameters);
// A volume test of a kind with its step mask, a two-node frame of the given mode word, host slots
// and nodes, the frame-to-test matrix and the shape.
struct VolumeTestFrame {
    std::uint16_t modeWord = 0;
    std::int32_t hostSlotA = -1, nodeA = 0, hostSlotB = -1, nodeB = 0;
};
[[nodiscard]] std::string VolumeTestRecord(std::uint32_t kind, std::uint32_t stepMask, const VolumeTestFrame& frame,
                                           const std::array<float, 16>& frameToTest, const std::string& shape);

}  // namespace databuild
