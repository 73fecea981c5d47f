// The battle's 2-D feedback over the field: the pool of 64 popups that the battle core starts over
// a unit, a camp, a gate part or a siege weapon (each follows its unit while that still has
// soldiers), and the small rising numbers that the camp, gate and siege-weapon plates hold. Time
// counts frames of 1/60 s. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/effect_popups.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/window.h"

class CWarUnit;

// What the plates' rising numbers share: the value, which starts the number, and the counter it
// rises by. Values of 1000 or more show 999, which is all the digit prims can hold.
class CBattleRisingNumber : public CCmnControl {
public:
    static constexpr int kMaxShown = 999;
    // The number starts (0 leaves it idle).
    void Start(int shown);
    void Update() override;
    // The top edge of the number at the origin's y of this moment.
    [[nodiscard]] float TopAt(float originY) const { return originY - static_cast<float>(counter + 28); }
    [[nodiscard]] int DigitCount() const;

    std::int32_t counter = 0;
    std::int32_t value = 0;

protected:
    // The three digits and the prefix, right-aligned on right.
    void PaintDigits(std::array<CPrimSprt, 4>& prims, float right, float top) const;
};

// A rising number of a gate or siege-weapon plate: three digits and the prefix.
class CBattleDamage : public CBattleRisingNumber {
public:
    void Draw() override;
    // The right end of the number at the origin's x.
    [[nodiscard]] float RightAt(float originX) const;
    std::array<CPrimSprt, 4> prims{};
};

// The camp plate's number: the same with the camp icon before it. The icon follows the digits
// so that the five prims go to the draw list as one range.
class CBattleJinDamage : public CBattleRisingNumber {
public:
    void Draw() override;
    [[nodiscard]] float RightAt(float originX) const;
    std::array<CPrimSprt, 4> prims{};
    CPrimSprt campIcon;
};

// The number controls of a plate are drawn oldest first (the highest counter first).
template <class T, std::size_t N>
void DrawRisingNumbers(std::array<T, N>& numbers) {
    std::array<T*, N> order{};
    std::size_t n = 0;
    for (T& number : numbers)
        if (number.value != 0) order[n++] = &number;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && order[j - 1]->counter < order[j]->counter; --j) std::swap(order[j - 1], order[j]);
    for (std::size_t i = 0; i < n; ++i) order[i]->Draw();
}

// The height a siege weapon's popup or plate stands above it, by its troop kind.
[[nodiscard]] constexpr float GetHeikiAnchorHeight(int troopKind) {
    switch (troopKind) {
        case 18: return 1200.0f;
        case 19:
        case 27:
        case 28: return 400.0f;
        case 20: return 1250.0f;
        case 21: return 610.0f;
        case 22: return 270.0f;
        default: return 330.0f;
    }
}

class CBattleEffectAnimeUIManager : public CCmnWindow {
public:
    static constexpr int kPool = 64;

    CBattleEffectAnimeUIManager();
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;

    // Each start takes the first free entry; with all 64 in use nothing starts. The unit starts
    // need a unit and (where a value is named) a nonzero value. A camp, gate part or siege weapon
    // is struck every combat cycle, sooner than its last number rises clear of the point they all
    // start from: while that number has not, the new value is added to it instead (it shows the
    // sum), so that the numbers over one place stand one above another and never over each other.
    bool StartOnUnit(int value, const CWarUnit* unit);
    bool StartOnUnit2(int value, const CWarUnit* unit);
    // The signed change applied to the unit; shown as value / 100 with the sign icon.
    bool StartNumber(int value, const CWarUnit* unit);
    bool StartMark(const CWarUnit* unit);
    bool StartTacticName(int tactic, const CWarUnit* unit);
    bool StartOnCamp(int value, int camp);
    bool StartOnGate(int value, int part);
    bool StartOnHeiki(int value, int weapon);
    [[nodiscard]] int CountInUse() const;

    struct SEntry {
        std::uint8_t inUse = 0;
        std::array<float, 4> anchor{0.0f, 0.0f, 0.0f, 1.0f};
        const CWarUnit* unit = nullptr;
        std::int32_t camp = -1;
        std::int32_t gate = -1;
        std::int32_t weapon = -1;
        // The value a camp's, gate part's or weapon's number shows.
        std::int32_t shown = 0;
    };
    std::array<C2DEffectAnimeUI, kPool> popups{};
    std::array<SEntry, kPool> entries{};

private:
    // The first free entry, reset; -1 when all are in use.
    int TakeFree();
    void Release(int i);
    // The number over the place (the entries' camp, gate or weapon field equal to index) that has
    // not yet risen clear of where a new one would start, the value added to what it shows: false
    // when there is none.
    bool AddToRisingNumber(std::int32_t SEntry::*place, int index, int value);
};
