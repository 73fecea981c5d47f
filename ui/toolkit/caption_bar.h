// The caption bar across the top of the screen that names the window in front (a title image
// and a caption text), and the three system buttons at its right end that open, from any screen
// that shows them, the information window over all cities, the list-view menu and the
// relationship screen.
#pragma once

#include <cstdint>

#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"

inline constexpr int kCaptionTextBytes = 64;
inline constexpr int kCaptionImageLast = 138;

class CCmnCaptionWin : public CCmnControl {
public:
    // Draws nothing for a caption image id outside 0-138.
    void Draw() override;
    void SetCaption(const char* text);
    // Where the caption text starts for the configured screen width.
    [[nodiscard]] static float GetTextX(float x);

    struct SPrims {
        SWinBack3 back;
        CPrimSprt title;
        CPrimFont text;
    };

    char caption[kCaptionTextBytes] = {};
    SPrims prims;
    std::int32_t captionImage = -1;
    std::uint8_t glass = 0;
    std::uint8_t longBar = 0;
};

inline constexpr int kSystemButtonInfo = 408;
inline constexpr int kSystemButtonLists = 409;
inline constexpr int kSystemButtonRelations = 410;

class CCmnSystemButtonSet : public CCmnControl {
public:
    static constexpr int kRememberedCount = 4;

    // Placed at the anchor, 186 x 48; the buttons hidden until the owner shows them.
    void Setup();
    void Relayout() override;
    // The hovered system button's guide text goes into the frame's key-guide line.
    void Update() override;
    void AddToFrame();
    void RemoveFromFrame();
    // Every button shown or hidden with the set.
    void ShowButtons(bool on);
    // The remembered values back to -1, and each button hidden.
    void ClearState();
    // The remembered values of the other set; each button shown exactly when the other set's
    // same button is.
    void CopyState(const CCmnSystemButtonSet& other);

    void OnInformation();
    void OnLists();
    void OnRelationships();
    // The relationship screen's decision: it closes the screen.
    void OnRelationshipsDecided();

    CImageButton buttons[3];
    std::int32_t remembered[kRememberedCount] = {-1, -1, -1, -1};
};

// The guide text of a system button id (system texts 35, 22 and 11); null for other ids.
[[nodiscard]] const char* GetSystemButtonGuide(int id);
