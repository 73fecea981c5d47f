// The texts of a registered officer: record i belongs to officer 700 + i, whose names do not
// come from the game text table. Every text is NUL-terminated within its field.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CBushouStr : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 150;
    // The officer id of record 0.
    static constexpr int kFirstOfficerId = 700;
    static constexpr std::uint32_t kBodySize = 1054;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    // Every text emptied; an id of 150 or more becomes none.
    void Clear() override;
    // The six texts at their full widths, 1054 bytes.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Cleared with the id, as the scenario read leaves the text records.
    void ClearWithId(int newId);

    std::int16_t id = -1;
    char familyName[5] = {};
    char givenName[5] = {};
    char nameReading[25] = {};
    char secondName[5] = {};
    char secondNameReading[13] = {};
    char profileText[1001] = {};
};
