// Two small pieces the mission-letter windows share: the row of up to three text buttons under
// a pop-up window's contents (the letter details and the quest confirmation each own one), and
// the reference that pairs a mission-letter id with its record. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit/buttons.h"

class CCmnWindow;
class CNinmujou;

// A letter id with its record: after Resolve either the id is 0-3159 and the record is that
// letter, or the id is -1 and the record null.
struct SNinmujouRef {
    // Ids below 3160 point at that letter of the game data; any other id becomes none.
    void Resolve();

    std::int32_t id = -1;
    CNinmujou* record = nullptr;
};

inline constexpr int kNinmujouButtonSetMax = 3;
inline constexpr int kNinmujouButtonSetWidth = 260;
inline constexpr int kNinmujouButtonSetHeight = 28;

class CCmnNinmujouButtonSet : public CCmnControl {
public:
    // The count (0-3, others clamped) and the set's rectangle (x, y in the parent window's
    // coordinates, 260 x 28); the buttons in use get id base + 1 + index, their place in the
    // row for that count, text size 20 at the top centre, and are shown; the others are hidden.
    void SetButtons(int idBase, int count, int px, int py);
    // The window becomes the parent of the set and its three buttons, which join its layer
    // (when 18 or less) of the current frame. Nothing without a window.
    void Attach(CCmnWindow* window);
    // Off the window and off the layers: each button forgotten as hovered, pressed and captured.
    void Detach(CCmnWindow* window);
    // Each caption copied (at most 64 bytes, cut between characters); null leaves none.
    void SetTexts(const char* text0, const char* text1, const char* text2);
    // The per-button operations ignore an index outside the buttons in use.
    template <class Owner>
    void SetClickHandler(int index, Owner* owner, void (Owner::*member)()) {
        if (CStringButton* button = GetButton(index)) button->SetClickHandler(owner, member);
    }
    void SetButtonEnabled(int index, bool enabled);
    [[nodiscard]] CStringButton* GetButton(int index);

    std::array<CStringButton, kNinmujouButtonSetMax> buttons{};
    std::int32_t count = 0;
};
