// The small 2-D popups that float over a point of the battle field: a number, an icon, an icon with
// a number, or a tactic's name. Each follows its point on the screen as the camera moves and, in
// most forms, rises 60 px over its life before it goes idle. The popup manager of the battle
// (damage_numbers.h) owns 64 of them. Lives count timer units, 2 a frame. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/view.h"

class C2DEffectAnimeUI : public CCmnControl {
public:
    enum : std::int32_t { kIdle = -1, kDigits = 0, kIcon = 1, kTacticName = 2, kIconDigits = 3 };

    C2DEffectAnimeUI();
    // Each show makes the popup live at the world point.
    void ShowNumberA(int value, const std::array<float, 4>& world);
    void ShowNumberB(int value, const std::array<float, 4>& world);
    void ShowNumberC(int value, const std::array<float, 4>& world);
    void ShowIconNumber(int value, const std::array<float, 4>& world);
    // Stays 10 px below the point for 120 units without rising; the sign icon light blue for a
    // value of 0 or more, red otherwise.
    void ShowFixedIconNumber(int value, const std::array<float, 4>& world);
    void ShowIcon(const std::array<float, 4>& world);
    // A tactic id of 300 or more leaves the popup as it was.
    void ShowTacticName(int tactic, const std::array<float, 4>& world);
    void Update() override;
    void Draw() override;
    // Back to idle.
    void Reset();

    // The world point through the main view's world-to-pixel matrix, with the offset kind's shift.
    [[nodiscard]] std::array<float, 2> ScreenPosition() const;
    // The rise of this moment: 0 at the start, -60 after 60 units (moving popups only).
    [[nodiscard]] float Rise() const;
    [[nodiscard]] int VisibleDigits() const;
    // Whether the popup has risen by the height of what it shows (its tallest visible sprite), so
    // that a number started under it now stands clear of it.
    [[nodiscard]] bool HasRisenClear() const;
    [[nodiscard]] bool IsLive() const { return mode != kIdle; }

    std::int32_t moving = -1;
    std::int32_t mode = kIdle;
    std::int32_t offsetKind = 0;
    std::array<CPrimSprt, 5> digits{};
    CPrimSprt icon;
    CPrimFont font;
    std::array<float, 4> world{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t timer = 0;
    std::array<std::int32_t, 2> textSize{};
    std::int32_t tactic = -1;
    // The rise's base (the screen point at the start or as the popup follows its point).
    std::array<float, 2> base{};

private:
    void Live(int liveMoving, int liveMode, int liveOffset, const std::array<float, 4>& at);
    void LayoutFrom(float x, float y, bool withIcon);
};
