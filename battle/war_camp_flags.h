// The flags planted round a camp while a battle unit is taking it: five flag points of three
// figures each for every camp of the battle base, planted the frame a unit starts taking the camp
// and taken down the first frame nobody takes it. A camp that is gone keeps the flags it had until
// the battle's reset. Main thread only.
#pragma once

#include <array>
#include <cstdint>

class CWarCampFlags {
public:
    static constexpr int kCamps = 8;
    static constexpr int kPoints = 5;
    static constexpr int kFiguresPerPoint = 3;
    // A camp's state: none (or gone), present without flags, flags planted.
    static constexpr int kNone = 0;
    static constexpr int kPresent = 1;
    static constexpr int kPlanted = 2;

    CWarCampFlags();
    // The battle's begin: each camp of the battle base that stands is present, no flag stands.
    void Setup();
    void Step();
    void PlantFlags(int camp);
    void RemoveFlags(int camp);
    // Where a flag stands: the camp's point (point + 3) of the battle base and the flag's offset;
    // (0, 0, 0, 0) for a camp above 7, without state or a point above 4.
    [[nodiscard]] std::array<float, 4> FlagPosition(int camp, int point, int figure) const;
    // The battle's reset: every flag taken down.
    void Clear();
    [[nodiscard]] int CountFlags(int camp) const;

    std::array<std::int32_t, kCamps> states{};
    std::array<std::array<float, 4>, kCamps> positions{};
    std::array<std::array<std::array<std::int32_t, kFiguresPerPoint>, kPoints>, kCamps> flags{};
};
