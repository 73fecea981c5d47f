// An officer's scheduled action: what the taking-part officers do, from which day to which.
// A kind of 50 or more marks a free record.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CBushouBehavior : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 1000;
    static constexpr std::uint32_t kBodySize = 18;
    // Kinds of action; this and above mark a free record.
    static constexpr std::uint8_t kKindCount = 50;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    // 18 bytes; the id does not travel.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Store the start day / the due day when the value is 0..65535.
    void SetValueA(int value);
    void SetValueB(int value);
    // Officer n (0-2; 0 leads) when below 1300, else -1.
    [[nodiscard]] int GetBushouId(int n) const;

    std::uint16_t id = kNoId16;
    std::uint8_t kind = 255;
    std::uint16_t startDay = 0;
    std::uint16_t dueDay = 0;
    std::array<std::uint8_t, 2> paramByte{255, 255};
    std::array<std::int16_t, 3> bushouId{-1, -1, -1};
    std::array<std::int16_t, 2> paramWord{-1, -1};
    std::uint8_t paramFlag = 255;
};
