// An army (gunzei) that marches on the map: its leader and ten units, its road path, its stack
// of states, its target and its further waypoints. The march logic drives it through the army
// map object at the same index.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"
#include "march/state_stack.h"
#include "march/node_path.h"
#include "march/target_ref.h"
#include "march/target_ref_list.h"

class CCity;

class CGunzei : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1000;
    static constexpr std::uint16_t kPlaceCount = 2500;
    static constexpr std::uint8_t kStateCodeLimit = 8;

    // Every field at its default, without an id.
    CGunzei() { CGunzei::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 1000.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 1000 or more becomes none. The path goes back to the
    // path finder and the states, the target and the waypoints are emptied.
    void Clear() override;
    // The save body. Its size follows the path, the states and the waypoints; the player flag
    // is missing from streams before version 13. A path, state or reference that the stream
    // cannot give back fails the body.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    [[nodiscard]] int GetLeaderId() const;
    // Unit i (0-9); -1 when none or i above 9.
    [[nodiscard]] int GetButaiId(unsigned i) const;
    // The map place index; -1 when 2500 or more.
    [[nodiscard]] int GetPlaceIndex() const;
    // 0-7; -1 when 8 or more.
    [[nodiscard]] int GetStateCode() const;
    // The target becomes the map place of the city; none for a null city or one without a place.
    void SetTarget(const CCity* city);
    void SetTargetRef(const STargetRef& ref);

    // An army of units: the leader's name with the army suffix. An army that is its leader
    // alone: the leader's full name. The empty text without a leader. The coloured forms wrap
    // the name in markup; each form uses one 32-byte buffer.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetColoredName() const;

    std::uint16_t id = kNoId16;
    std::uint8_t mode = 0;             // 0 an army of units, else the leader alone
    std::uint8_t orderPost = kNoId8;   // post in the command chain the army takes orders from
    std::uint16_t leaderId = kNoId16;
    std::array<std::uint16_t, 10> butaiId{};
    std::array<std::uint32_t, 4> marchValue{};
    std::uint16_t marchWordA = 0;
    std::uint16_t marchWordB = kNoId16;
    CNodePath path;
    std::uint8_t marchCodeA = kNoId8;
    std::uint8_t marchCodeB = kNoId8;
    std::uint16_t placeWordA = kNoId16;
    std::uint16_t placeIndex = kNoId16;  // map place below 2500
    std::uint16_t placeWordB = kNoId16;
    CGunzeiStateStack states;
    std::uint8_t stateCode = 0;          // 0-7
    STargetRef target;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    std::uint8_t playerFlag = 0;         // read by the test of whether the player commands it
    TargetRefList targets;
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
};
