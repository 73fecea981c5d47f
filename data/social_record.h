// Three sets of officers (one bit per officer id) kept for the relationship screen.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CSocialRecord : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;
    static constexpr std::uint32_t kBodySize = 489;
    static constexpr std::size_t kSetBytes = 163;

    [[nodiscard]] RecordKind GetKind() const override;
    // Always in use.
    [[nodiscard]] bool IsValid() const override;
    // Every set emptied; the id stays 0 when it is 0 and becomes none otherwise.
    void Clear() override;
    // The save body: the three sets in order (489 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Puts officer n (at most 1299) into the third set.
    void MarkBushou(unsigned n);
    // Officer n (at most 1299) in set 0-2; false for anything outside.
    [[nodiscard]] bool HasBushou(int set, unsigned n) const;
    // Puts officer n into set 0-2; anything outside is ignored.
    void SetBushou(int set, unsigned n);

    std::uint8_t id = kNoId8;
    std::array<std::array<std::uint8_t, kSetBytes>, 3> bushouSet{};
};
