// The play record: what the player has finished, unlocked and seen over all games. It is kept
// in the system data file, not in a game.
#pragma once

#include <array>
#include <cstdint>

class CArchive;

class CPlayRecord {
public:
    static constexpr std::uint32_t kSize = 3000;
    static constexpr std::uint32_t kScenarioCount = 100;
    static constexpr std::uint32_t kBushouCount = 1300;
    static constexpr std::uint32_t kUnlockCount = 43;
    static constexpr std::uint32_t kExtraBushouCount = 49;
    // The first additional-content officer.
    static constexpr int kExtraBushouBase = 850;

    // Every byte to 0.
    void Clear();
    // The 3000 bytes in order, the two words little-endian. True when the archive has not
    // failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

    // Scenario n (0-99) has been finished; false above.
    [[nodiscard]] bool IsFinished(unsigned n) const;
    void SetFinished(unsigned n);
    // Officer n's encyclopaedia state (n 0-1299); 0 above.
    [[nodiscard]] int GetBushouFlag(unsigned n) const;
    // Unlock flag n (0-42); 0 above.
    [[nodiscard]] int GetUnlocked(unsigned n) const;
    // Sets unlock flag n once, and flag 0 when flags 1-42 are then all set. False when n is 43 or
    // more or the flag was set already.
    bool SetUnlocked(unsigned n);
    // The flag of additional-content officer 850 + i. Some of them are always there; for the
    // others the stored flag (i 0-48), 0 above.
    [[nodiscard]] int GetExtraBushouFlag(unsigned i) const;
    // Whether additional-content officer 850 + i is available: always for the content-pack set,
    // for the other officers 850-898 once their unlock byte is set; false for any other i.
    [[nodiscard]] bool IsExtraBushouUnlocked(unsigned i) const;

    std::array<std::uint8_t, kScenarioCount> finished{};
    std::array<std::uint8_t, kBushouCount> bushouFlag{};
    std::array<std::uint8_t, kScenarioCount> scenarioBytes{};
    std::array<std::uint8_t, 100> recordBytesA{};
    std::uint8_t recordCode = 0;
    std::array<std::uint8_t, kUnlockCount> unlocked{};
    std::array<std::uint8_t, kUnlockCount> secondFlags{};
    std::array<std::uint8_t, kExtraBushouCount> extraBushouFlag{};
    std::array<std::uint8_t, 30> recordBytesB{};
    std::array<std::uint8_t, 12> recordBytesC{};
    std::array<std::uint8_t, 100> recordBytesD{};
    std::uint16_t recordWordA = 0;
    std::uint16_t recordWordB = 0;
    std::array<std::uint8_t, 35> recordBytesE{};
    std::array<std::uint8_t, 1083> recordBytesF{};
};
