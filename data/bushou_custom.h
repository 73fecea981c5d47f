// The officer editor's edit of one historical officer: record i edits officer i.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CBushouCustom : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 1000;
    // The records' ids are officer ids.
    static constexpr std::uint16_t kIdLimit = 1300;
    static constexpr std::uint32_t kBodySize = 16;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    // The face, then the 14 edited bytes: 16 bytes.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // The chosen face when it is below 1400 and may be shown, else -1.
    [[nodiscard]] int GetFaceId() const;

    std::int16_t id = -1;
    std::int16_t faceId = -1;
    std::array<std::uint8_t, 14> customByte{};
};
