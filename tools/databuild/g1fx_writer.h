// Writes G1FX effect files and the particle blocks inside them: the 24-byte header, the container
// records and their effect records, each effect's particle block assembled from its header
// fields and its four item lists, with every reference resolved to a self-relative offset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::uint32_t kG1fxHeaderSize = 24;
inline constexpr std::uint32_t kG1fxContainerHead = 84;  // matrix, timing block, effect count
inline constexpr std::uint32_t kG1fxEffectHead = 84;     // kind, matrix, timing block
inline constexpr std::uint32_t kParticleHeaderSize = 72;

using Matrix16 = std::array<float, 16>;
inline constexpr Matrix16 kIdentity16 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct G1fxTiming {
    float time = 0.0f;
    float startDelay = 0.0f;
    float endTime = -1.0f;
    std::uint32_t state = 1;
};

struct G1fxEffect {
    std::int32_t kind = 1;  // written as given
    Matrix16 matrix = kIdentity16;
    G1fxTiming timing;
    // The particle block from its size word on, written as given (see WriteParticleBlock).
    std::string block;
};

struct G1fxContainer {
    Matrix16 matrix = kIdentity16;
    G1fxTiming timing;
    std::vector<G1fxEffect> effects;
};

struct G1fxFile {
    std::string version = "5200";  // four characters, written as given
    std::uint32_t word8 = 0;       // not read by the game
    std::uint16_t word12 = 0;      // not read by the game
    std::uint16_t flags = 0;
    std::uint32_t dataOffset = kG1fxHeaderSize;  // the bytes up to it are zeros
    std::vector<G1fxContainer> containers;
};

// Where the parts of a written file lie.
struct G1fxLayout {
    std::vector<std::size_t> containers;              // each container record
    std::vector<std::vector<std::size_t>> effects;    // each effect record, by container
    std::vector<std::vector<std::size_t>> blocks;     // each particle block, by container
};

// False for a version that is not four characters or a data offset below 24.
[[nodiscard]] bool WriteG1fx(const G1fxFile& file, std::string* out, G1fxLayout* layout = nullptr);

// Lays out bytes with labels: a 32-bit reference to a label becomes the offset from the
// reference's own place to the label's (0 stays for a reference to nothing).
class BlockAssembler {
public:
    using Label = int;
    [[nodiscard]] Label NewLabel();
    // The label stands at the current end.
    void Place(Label label);
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void F32(float v);
    void Bytes(const std::string& bytes);
    void AlignTo(std::size_t alignment);
    // A self-relative reference to the label.
    void OffsetTo(Label label);
    [[nodiscard]] std::size_t Size() const { return bytes_.size(); }
    // The bytes with every reference filled in; false when a referenced label was never placed.
    [[nodiscard]] bool Finish(std::string* out) const;

private:
    std::string bytes_;
    std::vector<std::ptrdiff_t> labels_;  // -1 until placed
    std::vector<std::pair<std::size_t, Label>> references_;
};

// The header fields of a particle block and the bytes of its items, list by list (continuous
// emitters, burst emitters, elements, force-field instances).
struct ParticleBlock {
    std::uint32_t word4 = 0;
    std::uint16_t fading = 0;
    std::uint16_t fadeMode = 0;  // 0 none, 1 linear, 2 exponential
    float fadeDuration = 0.0f;
    float fadeTime = 0.0f;
    float fadeLevel = 1.0f;
    std::uint32_t warmUpSteps = 0;
    float warmUpStep = 0.0f;
    std::array<std::vector<std::string>, 4> lists;
};

// The block: the 72-byte header (its size word the block's size, the owner's eight bytes 0), the
// four item tables, then the items, each aligned to 8 bytes. A burst emitter's word at 32, when it
// holds an element's index plus one, becomes the record word to that element.
[[nodiscard]] bool WriteParticleBlock(const ParticleBlock& block, std::string* out);

}  // namespace databuild
