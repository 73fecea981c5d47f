// An algorithm type: two parameters of the computer forces' campaign decision, read from the
// scenario tables. The game holds four.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CAlgoType : public CDataObject {
public:
    static constexpr std::uint8_t kCount = 4;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is 0-3.
    [[nodiscard]] bool IsValid() const override;
    // Both values to 0xFF; an id outside 0-3 becomes none.
    void Clear() override;
    // valueA, then valueB, one byte each; the id does not travel.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    std::uint8_t id = kNoId8;
    std::uint8_t valueA = 0xFF;
    std::uint8_t valueB = 0xFF;
};
