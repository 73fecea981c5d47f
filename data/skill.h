// A skill of the master tables: an id and its four texts.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CSkill : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 30;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 30 and the skill has a name.
    [[nodiscard]] bool IsValid() const override;
    // An id of 30 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // The skill's texts from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetText2() const;
    [[nodiscard]] const char* GetText3() const;
    [[nodiscard]] const char* GetText4() const;

    std::uint8_t id = kNoId8;
};
