// The persistent state of the story events: which events have occurred, 64 day counters with
// their switches, 32 byte values and 32 byte marks. The rules of reading and changing them are the
// story events' own (events/story/event_state.h).
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CScenarioFlow : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;
    static constexpr std::uint32_t kBodySize = 384;

    [[nodiscard]] RecordKind GetKind() const override;
    // Always in use.
    [[nodiscard]] bool IsValid() const override;
    // Every value to 0.
    void Clear() override;
    // The save body: the five arrays in the order above (384 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    std::uint16_t id = kNoId16;  // unused: the game holds one flow record
    static constexpr int kCounters = 64;
    static constexpr int kValues = 32;
    static constexpr int kEvents = 1024;

    // While nonzero, the counter of the same index advances once a day.
    std::array<std::uint8_t, kCounters> switches{};
    // Day counters 0..65535.
    std::array<std::uint16_t, kCounters> counters{};
    // Event values 0..255.
    std::array<std::uint8_t, kValues> values{};
    // Event marks: any byte.
    std::array<std::uint8_t, kValues> marks{};
    // Bit N (bit N % 8 of byte N / 8, least significant first) set once event N has started.
    std::array<std::uint8_t, kEvents / 8> occurred{};
};
