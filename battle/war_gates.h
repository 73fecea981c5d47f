// The gate of the battle field: up to four gate parts (a city's walls-and-gates parts 0-3, or a
// pass gate's one gate), where each lies on the cell grid, which way it faces, the durability it
// has left (kept in the city or gate record, so the gate's state outlives the battle), whether
// its stage object stands open, and what happens when a part breaks.
#pragma once

#include <array>
#include <cstdint>

struct SWarVec4;

// One gate part: its cell rectangle (both ends included), the middle of its outer face
// (w = 1) and the outward unit normal along x or z (w = 0).
struct SWarGatePart {
    std::int32_t minX = 0;
    std::int32_t minZ = 0;
    std::int32_t maxX = 0;
    std::int32_t maxZ = 0;
    std::array<float, 4> position{};
    std::array<float, 4> facing{};
    std::uint8_t active = 0;
};

class CWarGateManager {
public:
    static constexpr int kParts = 4;
    // Stage cell kinds 26-29 are gate parts 0-3.
    static constexpr int kFirstCellKind = 26;

    // Battle begin: the parts from the stage's central cells, their faces away from side 0's
    // main camp, and the city or pass gate fought at.
    void Build();
    // Each active part's stage object shown down (durability gone, or a defender standing on
    // it on a siege stage).
    void Update();
    // The part's durability and maximum; 0 for a part above 3 (a pass gate's parts 1-3 have
    // no durability, its maximum is the gate's for any part).
    [[nodiscard]] int GetDurability(int part) const;
    [[nodiscard]] int GetMaxDurability(int part) const;
    // Lowers the city's part or the pass gate (any part index 0-3); the blow that brings the
    // part to 0 breaks it.
    void Damage(int part, int amount);
    // Index above 3, not active, or durability below 1.
    [[nodiscard]] bool IsPartDown(int part) const;
    [[nodiscard]] int CountStandingParts() const;
    // The cell of the world position lies in the active part's rectangle.
    [[nodiscard]] bool IsPointOnPart(int part, float x, float z) const;
    [[nodiscard]] bool IsPartCell(int part, int cx, int cz) const;
    // The cell touches a side of an active part with durability above 0: that side's outward
    // facing angle (a facing a points along (sin a, 0, cos a)).
    bool GetAdjacentPartFacing(int cx, int cz, float* facing) const;
    // The first active part the cell touches, whatever its durability; -1 none.
    [[nodiscard]] int FindAdjacentPart(int cx, int cz) const;
    // Both outputs zeroed, then filled from an active part; false for another.
    bool GetPartBounds(int part, std::array<float, 4>* position, std::array<float, 4>* facing) const;

    std::array<SWarGatePart, kParts> parts{};
    // The city (0-59) or pass gate (0-19) fought at; -1 none.
    std::int32_t cityIndex = -1;
    std::int32_t gateId = -1;

private:
    void OnPartBroken();
};
