// A reference to something on the map: an officer, a place, an army or a force (graph nodes and
// road links come with the road graph). This is the least the game needs until the march logic
// lands: places and armies are held by pointer to their map object, officers and forces by their
// record id. A save holds the kind as 32 bits, then a 16-bit index (0xFFFF for none).
#pragma once

#include <cstdint>

class CArchive;
class CGunzeiFunc;
class CPlaceFunc;
class CTargetFunc;

enum class TargetKind : std::uint8_t {
    None = 0,
    Officer = 1,
    Place = 2,
    Army = 3,
    Force = 4,
    GraphNode = 5,
    RoadLink = 6,
};

class STargetRef {
public:
    static constexpr std::uint16_t kNoIndex = 0xFFFF;
    // Kinds 0-6; a save naming any other kind is damaged.
    static constexpr std::uint32_t kKindCount = 7;

    // None.
    constexpr STargetRef() = default;
    // Each gives none for a null object or an id of 0xFFFF.
    [[nodiscard]] static STargetRef Officer(std::uint16_t officerId);
    [[nodiscard]] static STargetRef Force(std::uint16_t forceId);
    [[nodiscard]] static STargetRef Place(CPlaceFunc* place);
    [[nodiscard]] static STargetRef Army(CGunzeiFunc* army);

    [[nodiscard]] TargetKind Kind() const { return kind_; }
    [[nodiscard]] bool IsNone() const { return kind_ == TargetKind::None; }
    // The place or army map object named; null for the other kinds.
    [[nodiscard]] CTargetFunc* Object() const { return object_; }
    // What a save holds: the record id of an officer or force, the map-object index of a place
    // or army, 0xFFFF for none.
    [[nodiscard]] std::uint16_t Index() const;

    void Clear() { *this = STargetRef(); }

    // The kind (32-bit) and the index. Reading resolves the pointer; a graph node or road link
    // reads as none. A kind above 6, or a place or army index outside its array, fails the
    // archive and leaves the reference none. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);
    // The same with the kind as one byte: the form an army record keeps its own target in.
    [[nodiscard]] bool SerializeWithKindByte(CArchive& archive);

    friend bool operator==(const STargetRef&, const STargetRef&) = default;

private:
    // Reading: the reference of a kind and an index just read, as Serialize describes.
    [[nodiscard]] bool Resolve(CArchive& archive, std::uint32_t kind, std::uint16_t index);

    CTargetFunc* object_ = nullptr;
    std::uint16_t recordId_ = kNoIndex;
    TargetKind kind_ = TargetKind::None;
};
