// An entry of the event history (jishou): its day, the colour and label of the force it
// concerns, its text and a few values. The entries form a ring of 2000.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CJishou : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 2000;
    static constexpr std::uint32_t kBodySize = 80;
    static constexpr std::size_t kTitleSize = 4;
    static constexpr std::size_t kTextSize = 63;

    // Every field at its default, without an id.
    CJishou() { CJishou::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // Always in use.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; the id is kept.
    void Clear() override;
    // The save body (80 bytes). The title and the text end at their last byte at the latest.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // A title of at most 3 bytes replaces the old one (null leaves it empty); a longer one
    // changes nothing.
    void SetTitle(const char* s);
    // A text of at most 62 bytes replaces the old one (null leaves it empty); a longer one
    // changes nothing.
    void SetText(const char* s);

    std::uint16_t id = kNoId16;
    std::uint16_t day = 0;          // day count of the entry
    std::uint8_t colorId = kNoId8;  // force colour below 70
    std::array<char, kTitleSize> title{};
    std::array<char, kTextSize> text{};
    std::uint8_t entryCode = kNoId8;
    std::int32_t entryValueA = 0;
    std::int32_t entryValueB = 0;
    std::uint8_t entryFlag = 0;
};
