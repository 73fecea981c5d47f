// A town: tied to the city it belongs to, it shares its yield among up to four cities.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CTown : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 300;
    static constexpr std::uint32_t kBodySize = 12;
    static constexpr std::uint32_t kRowSize = 13;
    static constexpr std::uint8_t kShareMax = 100;

    // Every field at its default, without an id.
    CTown() { CTown::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 300 and the town has a name.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 300 or more becomes none.
    void Clear() override;
    // The save body: the sharing cities, the code, the city, the shares, the value (12 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 13-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // City slot i (0-3); -1 when none or i above 3.
    [[nodiscard]] int GetShareCityId(unsigned i) const;
    // For i below 4: c when it names a city, else none.
    void SetShareCityId(unsigned i, int c);
    // Share i (0-3), at most 100; 0 for i above 3.
    [[nodiscard]] int GetShare(unsigned i) const;
    // The town's texts from the game text table (empty for an id out of range), and the name in
    // the map's place colours, in one 32-byte buffer.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetText2() const;
    [[nodiscard]] const char* GetColoredName() const;

    std::uint16_t id = kNoId16;
    std::uint8_t scenarioCode = kNoId8;     // not saved
    std::uint16_t scenarioWord = kNoId16;   // not saved
    std::array<std::uint8_t, 4> scenarioCityId{};  // the city slots as the scenario gives them; not saved
    std::array<std::uint8_t, 4> shareCityId{};     // the cities the yield is shared with
    std::uint8_t townCode = kNoId8;
    std::uint8_t cityId = kNoId8;           // the city the town belongs to
    std::array<std::uint8_t, 4> share{};    // 0-100 per city slot
    std::uint16_t townValue = 0;
    // 1 only while the record's own body is written.
    std::uint8_t writing = 0;
};
