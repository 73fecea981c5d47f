// The balloons that pop up beside the hovered row of a list and tell more about that row: the
// officer balloon of the officer lists (his force's flag, his name and four of his figures), the
// same with his closeness to the player's officer, and the skill balloon (a skill's name and what
// it does). Each is a member of its list: set up hidden when the list opens, shown for the hovered
// row, hidden when the hover ends. A balloon near the screen's edge is drawn moved inside it.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/hscroll_button.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kListBushouBalloonWidth = 328;
inline constexpr int kListBushouBalloonHeight = 60;
inline constexpr int kListShinkinkanFrameWidth = 370;
inline constexpr int kTokugiBalloonWidth = 416;
inline constexpr int kTokugiBalloonHeight = 60;
// The gap a balloon keeps from the right and bottom edges of the screen.
inline constexpr int kListBalloonEdgeGap = 4;
// Skills with an id below this are drawn.
inline constexpr int kTokugiBalloonSkills = 30;

// The top-left point a balloon of the size is drawn at for its absolute point: moved left and up
// so that it ends 4 units inside the screen's right and bottom edges.
[[nodiscard]] SViewPoint ClampListBalloonPoint(SViewPoint at, int width, int height);

class CListBushouBalloon : public CListBalloon {
public:
    // Hides the balloon; it stays on its layer.
    void Close() override { SetVisible(false); }
    // On its layer at (0, 0) with its size, hidden and not active, so that it never blocks the
    // layers below; the four figure columns 30-33.
    void OpenOnFrame() override;
    void CloseOnFrame() override { CCmnWindow::Close(); }
    // Stores the officer, shows the balloon and moves it to the point.
    void ShowAt(int key, int px, int py) override;
    [[nodiscard]] SViewSize GetSize() const override {
        return SViewSize{kListBushouBalloonWidth, kListBushouBalloonHeight};
    }
    // The frame, the flag, the name line and the four figures; nothing while hidden or for an
    // officer id outside the records.
    void Draw() override;

    int bushouId = -1;
    std::array<int, 4> columns{-1, -1, -1, -1};

protected:
    // Where the header and value of figure i stand (x offsets from the balloon's left edge).
    struct SFigureColumns {
        std::array<int, 4> headerX;
        std::array<int, 4> valueRight;
    };
    // The shared part of both officer drawings: frame of the width, flag, icon at iconX, the
    // name, column 112 at detailX, the four figures; returns false when nothing is to be drawn.
    bool DrawOfficer(int frameWidth, int iconX, int detailX, const SFigureColumns& figures);
    // Frame and sprites first, the texts after them.
    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        CPrimSprt icon;
    } prims_;
    std::array<CTextLabel, 12> texts_;
    SViewPoint drawnAt_{};
};

// The officer balloon with the closeness to the player's officer (column 106) added; the frame is
// wider than the window, whose size stays the officer balloon's.
class CListBushouShinkinkanBalloon : public CListBushouBalloon {
public:
    void Draw() override;
};

class CBushouInfoTokugiBalloon : public CListBalloon {
public:
    // Hides the balloon and takes it off its layer.
    void Close() override {
        SetVisible(false);
        CCmnWindow::Close();
    }
    // On its layer at (0, 0), 416 x 60, hidden and not active.
    void OpenOnFrame() override;
    void CloseOnFrame() override { CCmnWindow::Close(); }
    // The owner stores the skill and shows the balloon itself.
    void ShowAt(int /*key*/, int /*px*/, int /*py*/) override {}
    [[nodiscard]] SViewSize GetSize() const override {
        return SViewSize{kListBushouBalloonWidth, kListBushouBalloonHeight};
    }
    // The frame, the caption, the skill's name and its description; nothing while hidden or for
    // a skill id outside 0-29.
    void Draw() override;

    int skillId = -1;

private:
    CPrimStretch9 frame_;
    std::array<CTextLabel, 3> texts_;
};
