// An item (treasure): its fixed data from the scenario and who holds it, which is game state.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CItem : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 400;
    static constexpr std::uint32_t kBodySize = 7;
    static constexpr std::uint32_t kRowSize = 24;

    // Every field at its default, without an id.
    CItem() { CItem::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 400.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 400 or more becomes none.
    void Clear() override;
    // The save body: where the item is and who holds it (7 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 24-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The holder's officer id; -1 when none.
    [[nodiscard]] int GetOwnerId() const;
    // The item's texts from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetText2() const;
    [[nodiscard]] const char* GetText3() const;

    std::uint16_t id = kNoId16;
    std::uint8_t itemKind = kNoId8;   // below 24
    std::uint8_t gearA = kNoId8;      // first figure gear of the holder, 0-10
    std::uint8_t gearB = kNoId8;      // second figure gear of the holder, 0-7
    std::uint8_t codeD = 0;
    std::uint8_t itemType = kNoId8;   // effect type 0-6
    std::int16_t itemValue = 0;       // effect value, read as -1..9999
    std::uint8_t skillId = kNoId8;    // skill carried, below 30
    std::uint8_t skillLevel = 0;      // read capped at 9
    std::uint8_t codeE = 0;
    std::uint16_t valueA = 0;
    std::uint8_t codeF = 0;
    std::uint8_t codeG = 0;
    std::uint8_t codeH = 0;
    std::uint16_t valueB = kNoId16;
    std::uint8_t holderPlace = kNoId8;  // where the item lies when no officer holds it
    std::uint16_t ownerId = kNoId16;
    std::uint16_t prevOwnerId = kNoId16;
    std::uint8_t codeI = kNoId8;
    std::uint8_t holdState = 0;       // 1 in play, 0 hidden with its owner, 2 never changes hands
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
};
