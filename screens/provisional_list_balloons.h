// Stand-in until the map information windows are built.
// The officer balloon of the scroll lists, until the map information windows come.
// It keeps the officer and the place it is shown at and draws nothing.
#pragma once

#include "dialogs/hscroll_button.h"

inline constexpr int kListBushouBalloonWidth = 328;
inline constexpr int kListBushouBalloonHeight = 60;

class CListBushouBalloon : public CListBalloon {
public:
    // Hides the balloon; it stays on its layer.
    void Close() override { SetVisible(false); }
    // On its layer, hidden and not active, so that it never blocks the layers below.
    void OpenOnFrame() override;
    void CloseOnFrame() override { CCmnWindow::Close(); }
    void ShowAt(int key, int px, int py) override;
    [[nodiscard]] SViewSize GetSize() const override {
        return SViewSize{kListBushouBalloonWidth, kListBushouBalloonHeight};
    }

    int bushouId = -1;
};
