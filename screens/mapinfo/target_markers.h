// The two target markers of the strategic map: the muster marker (its picture with a small
// button that runs the marker's own click) and the sortie marker (its picture alone). The map
// screen holds them, places them over the figures they follow and shows and hides them. Main
// thread only.
#pragma once

#include "ui/prims/prim.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kMusterMarkerId = 309;
inline constexpr int kMusterMarkerButtonId = 310;
inline constexpr int kMusterMarkerWidth = 68;
inline constexpr int kMusterMarkerHeight = 32;
inline constexpr int kMusterMarkerSprite = 698;
inline constexpr int kSortieMarkerSprite = 697;
inline constexpr int kMusterMarkerButtonKind = 117;
inline constexpr int kMarkerLayer = 2;

class CTargetShuuketsuWinBase : public CCmnWindow {
public:
    CTargetShuuketsuWinBase() { layer = kMarkerLayer; }
    using CCmnWindow::Setup;
    // On its layer, taking no input of its own, with its button; hidden. Always true.
    bool Setup();
    bool Init() { return Setup(); }
    // The button's click: the frame's marks cleared, then the marker's own click when it was the
    // marker's button that was clicked.
    void OnButton();
    void Draw() override;

    CPrimSprt sprite;
    CImageButton button;
};

class CTargetShutsujinWinBase : public CCmnWindow {
public:
    CTargetShutsujinWinBase() { layer = kMarkerLayer; }
    bool Init();
    void Draw() override;

    CPrimSprt sprite;
};
