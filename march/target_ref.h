// A reference to something on the map: an officer, a place, a marching army, a force, a node of
// the road graph or a road link. It holds the kind and the index of the thing in its fixed table
// (officer and force ids, place, army and route indexes, the node's element index), so it is
// copied, stored in records and saved without pointers; every operation dispatches on the kind
// through a table of seven entries. A save holds the kind as 32 bits, then a 16-bit index
// (0xFFFF for none).
#pragma once

#include <cstdint>

class CArchive;
class CBushou;
class CCity;
class CForce;
class CGate;
class CGunzei;
class CGunzeiFunc;
class CNode;
class CPlaceFunc;
class CRouteData;
class CTargetFunc;
class CTown;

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
    // A reference as a save holds it: the kind with an index into its table. An index outside
    // the table (or any index with kind none) names nothing: the reference is written with
    // 0xFFFF and its object is null.
    constexpr STargetRef(TargetKind kind, std::uint16_t index) : index_(kind == TargetKind::None ? kNoIndex : index), kind_(kind) {}

    // Each gives none for a null object or an id outside its table.
    [[nodiscard]] static STargetRef Officer(std::uint16_t officerId);
    [[nodiscard]] static STargetRef Force(std::uint16_t forceId);
    [[nodiscard]] static STargetRef Place(const CPlaceFunc* place);
    [[nodiscard]] static STargetRef Army(const CGunzeiFunc* army);
    [[nodiscard]] static STargetRef Node(const CNode* node);
    [[nodiscard]] static STargetRef RoadLink(const CRouteData* route);

    // Setters: each first makes the reference none; a null argument leaves it none.
    void Clear() { *this = STargetRef(); }
    void SetPlace(const CPlaceFunc* place) { *this = Place(place); }
    void SetArmy(const CGunzeiFunc* army) { *this = Army(army); }
    void SetNode(const CNode* node) { *this = Node(node); }
    // The place of the city (none for a city id of 60 or more), of the town's place index (none
    // at 2500 or more), of gate 360 + id (none for 20 or more), and the army of the record.
    void SetCity(const CCity* city);
    void SetTown(const CTown* town);
    void SetGate(const CGate* gate);
    void SetGunzei(const CGunzei* gunzei);
    // A place or an army by the target's kind; a null target leaves the reference unchanged.
    void SetTarget(const CTargetFunc* target);

    [[nodiscard]] TargetKind Kind() const { return kind_; }
    [[nodiscard]] bool IsNone() const { return kind_ == TargetKind::None; }
    // The index in the kind's table as a save holds it; 0xFFFF when it names nothing (0 is
    // written for kind none).
    [[nodiscard]] std::uint16_t Index() const;

    // Direct getters, without the validity test.
    [[nodiscard]] CPlaceFunc* GetPlace() const;
    [[nodiscard]] CGunzeiFunc* GetArmy() const;
    [[nodiscard]] CNode* GetNodePtr() const;
    [[nodiscard]] CForce* GetForcePtr() const;
    [[nodiscard]] CBushou* GetOfficerPtr() const;
    [[nodiscard]] CRouteData* GetRoutePtr() const;
    // The place or army of kinds 2 and 3, the place a graph node carries, else null.
    [[nodiscard]] CTargetFunc* GetMapTarget() const;
    // The same as GetMapTarget for places and armies.
    [[nodiscard]] CTargetFunc* Object() const { return GetMapTarget(); }

    // Dispatched operations.
    [[nodiscard]] bool IsValid() const;
    // The place the reference stands for; null when not valid (an army gives none).
    [[nodiscard]] CTargetFunc* GetTargetFunc() const;
    // The graph node of the reference; null when not valid.
    [[nodiscard]] CNode* GetNode() const;
    [[nodiscard]] CForce* GetForce() const;
    // An army's next node along its path (its current node at the end of it); GetNode otherwise.
    [[nodiscard]] CNode* GetNextNode() const;
    [[nodiscard]] CCity* GetCity() const;
    [[nodiscard]] CTown* GetTown() const;
    [[nodiscard]] CGate* GetGate() const;
    // Same kind and the same object (two none references are equal).
    [[nodiscard]] bool Equals(const STargetRef& other) const;
    [[nodiscard]] bool NotEqual(const STargetRef& other) const { return !Equals(other); }

    // The kind (32-bit) and the index. Reading resolves the index through the kind's table: an
    // index that names nothing reads as none; a kind above 6 fails the archive and leaves the
    // reference none. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);
    // The same with the kind as one byte: the form an army record keeps its own target in.
    [[nodiscard]] bool SerializeWithKindByte(CArchive& archive);
    // The 6 bytes Serialize reads, taken where they lie in a reading archive's buffer in the
    // machine's byte order (CArchive::TakeInPlace): the same reference, or false with the archive
    // failed for a kind outside 0-6.
    [[nodiscard]] bool ReadInPlace(CArchive& archive, const std::uint8_t* bytes);
    static constexpr std::uint32_t kSavedBytes = 4 + 2;

    friend bool operator==(const STargetRef& a, const STargetRef& b) { return a.Equals(b); }

private:
    // Reading: the reference of a kind and an index just read, as Serialize describes.
    [[nodiscard]] bool Resolve(CArchive& archive, std::uint32_t kind, std::uint16_t index);

    std::uint16_t index_ = kNoIndex;
    TargetKind kind_ = TargetKind::None;
};
