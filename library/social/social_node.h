// One officer's node on the relationship screen: a round portrait plate on the graph plane,
// joined by a line to its link officer. The screen object owns all 1300 (node i shows officer
// i, control id 1531 + i), lays them out and sets their flags; the node animates its hover,
// pulse and marks every frame, tests the pointer against its projected circle, fills its
// primitive sets when the screen paints it, and tells whether its officer has newly become
// someone the player can act on. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit/buttons.h"

class CEffectSlot;
struct SSocialNodePrims;
class CPrimQuad;

inline constexpr int kSocialNodeIdBase = 1531;

// Node flags.
inline constexpr std::uint32_t kSocNodeMarkBits = 0xFu;
inline constexpr std::uint32_t kSocNodeAnnounced = 0x10u;
inline constexpr std::uint32_t kSocNodePair = 0x20u;
inline constexpr std::uint32_t kSocNodeKnown = 0x40u;
inline constexpr std::uint32_t kSocNodeLetterTarget = 0x80u;
inline constexpr std::uint32_t kSocNodeNewlyActionable = 0x100u;
inline constexpr std::uint32_t kSocNodeOuterRing = 0x200u;
inline constexpr std::uint32_t kSocNodePulse = 0x400u;
inline constexpr std::uint32_t kSocNodePulseRepeats = 0x800u;
inline constexpr std::uint32_t kSocNodeLit = 0x1000u;
inline constexpr std::uint32_t kSocNodeHoverTarget = 0x2000u;
inline constexpr std::uint32_t kSocNodePlaced = 0x4000u;
inline constexpr std::uint32_t kSocNodeCustomAlpha = 0x8000u;
inline constexpr std::uint32_t kSocNodeFading = 0x10000u;
inline constexpr std::uint32_t kSocNodeWasActionable = 0x20000u;
inline constexpr std::uint32_t kSocNodeLeafOnly = 0x40000u;

// A rectangle of one view slot, in graph-plane pixels.
struct SSocialSlot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const SSocialSlot&, const SSocialSlot&) = default;
};

// What a plate paint decided (kept for the screen's balloons and for tests).
struct SSocialPlateLook {
    bool drawn = false;
    bool small = false;
    bool labelShown = false;
    bool grey = false;
    float scale = 1.0f;
    float radius = 0.0f;
};

// What a line paint decided.
struct SSocialLinkLook {
    bool drawn = false;
    bool cool = false;
    bool close = false;
    bool grey = false;
    int kind = -1;
};

class CSocialButton : public CCmnButton {
public:
    CSocialButton();

    [[nodiscard]] int OfficerId() const { return id - kSocialNodeIdBase; }
    // The node's own rectangle.
    void SetRect(const SSocialSlot& r) {
        x = r.x;
        y = r.y;
        width = r.width;
        height = r.height;
    }

    // Id 1531 + index, sounds 3, 0 and 2, no link, branch or root, no flags, cleared slots.
    void InitNode(int index);
    // Out of the graph: the pulse-repeat and no-line bits cleared, enabled, hidden, no counted
    // children, the bond effect stopped.
    void RetireNode();
    void StopBondEffect();

    // The hover, pulse, announcement blink and mark steps of one frame.
    void Update() override;
    // Within the node's circle as the graph-to-screen matrix projects it.
    [[nodiscard]] bool HitTest(int px, int py) const override;
    // Fill the primitive sets at the index with the plate or the line; false (touching
    // nothing) for an index above 1299.
    bool DrawNode(int set);
    bool DrawLinkLine(int set);
    // The bond effect along the drawn link: started, moved or stopped as the link and its bond
    // kind ask.
    void UpdateBondEffect(const SPrimPoint& from, const SPrimPoint& to);
    // The four rings of a running pulse over a drawn plate (hidden otherwise).
    void PaintPulseRings(SSocialNodePrims& prims, const SPrimPoint& centre, const SPrimPoint& half,
                         std::uint32_t colour) const;
    // Raises (or clears) the newly-actionable and pulse bits by the three tests against the
    // social record's snapshot.
    void MarkIfNewlyActionable();

    // The projected circle: centre and radii in screen pixels.
    void ProjectCircle(float* cx, float* cy, float* rx, float* ry) const;

    std::uint32_t flags = 0;
    std::int32_t shownHover = 0;
    std::array<SSocialSlot, 2> slot{};
    std::array<std::int32_t, 2> slotLevel{};
    std::int32_t hoverStep = 20;
    std::int32_t pulsePhase = 0;
    std::int32_t blinkPhase = 0;
    std::int32_t pulseAge = 0;
    std::int32_t countedChildren = 0;
    std::uint8_t customAlpha = 255;
    std::int32_t link = -1;
    std::int32_t branch = -1;
    std::int32_t root = -1;
    std::int32_t markIndex = -1;
    CEffectSlot* bondEffect = nullptr;

    SSocialPlateLook plateLook;
    SSocialLinkLook linkLook;
};

// The first `count` primitive sets of the nodes, of the link lines and of the links' bond icons,
// each family queued as one batch of the 2-D draw list.
void QueueSocialNodeSets(int count);
void QueueSocialLinkLines(int count);
void QueueSocialLinkBonds(int count);

// The node plate and the link line segments at a set index; null above 1299.
[[nodiscard]] SSocialNodePrims* GetSocialNodePrimSet(int set);
[[nodiscard]] CPrimQuad* GetSocialLinkQuads(int set);

// Ring k (2, 4, 6 or 8) of a running pulse at the phase: false while the phase is below k, else
// its size as a multiple of the plate's and its alpha.
[[nodiscard]] bool GetSocialPulseRing(int phase, int k, float* scale, std::uint32_t* alpha);
// The alpha of a pair officer's link while the bond-change counter (0-48) runs: rising from 0 to
// 255 over the first 24 steps, falling back to 0 over the last 24.
[[nodiscard]] std::uint32_t GetSocialBondChangeAlpha(int counter);

// The bond effect a link of the bond kind shows (260-263), or -1 for none.
[[nodiscard]] int GetSocialBondEffectKind(int bondId);

// The line a node would draw to its link officer: its kind, cool and close flags, or none.
[[nodiscard]] SSocialLinkLook GetSocialLinkLook(const CSocialButton& node);
// The plate's hover scale for the hover state and step.
[[nodiscard]] float GetSocialHoverScale(bool hovered, int step);

// A point of the graph plane in screen pixels through the screen's matrix of this frame.
void ProjectSocialPoint(float x, float y, float* sx, float* sy);
