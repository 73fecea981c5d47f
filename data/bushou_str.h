// An officer text (bushou str) record.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CBushouStr : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 150;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Index in the game's array; none until the scenario read gives it.
    std::uint16_t id = kNoId16;

    // The registered officer's name texts, each NUL-terminated code page 950 text.
    char familyName[5] = {};
    char givenName[5] = {};
    char nameReading[25] = {};
    char secondName[5] = {};
    char secondNameReading[13] = {};
};
