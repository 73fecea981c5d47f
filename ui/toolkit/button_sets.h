// Button sets: controls that lay out a fixed group of buttons as their children and move and
// show them together (the OK/cancel pair, a row of three dialog buttons, the list-view switch
// pair, the list settings' "initialise" button) and the page switches (previous, page text,
// next). The sets draw nothing themselves but the page switches' plate and text; owners read
// clicks through the buttons' ids.
#pragma once

#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/buttons.h"

// A system-list button: the face with its disabled glass, and a label.
class CStringButtonListSys : public CStringButtonBase {
public:
    void Draw() override;

    SSystemListFacePrims face;
    std::int32_t pulseCounter = 0;
};

// Adds the set and then each button to their layers, or takes them all off.
void AddButtonSetToFrame(CCmnControl* set, CCmnControl* const* buttons, int count);
void RemoveButtonSetFromFrame(CCmnControl* set, CCmnControl* const* buttons, int count);

class CCmnButtonSet : public CCmnControl {
public:
    // 272 x 52 with two valid kinds (0-209), else 140 x 52; the valid ones get ids base + 1, + 2
    // in order, at (8, 8) and (140, 8), or (8, 8) alone; an invalid one is hidden.
    void Setup(int baseId, int kindA, int kindB, int px, int py);
    void AddToFrame();
    void RemoveFromFrame();

    CDlgButton buttons[2];
};

// A dialog's button set handed to the event layer: the set and the two controls that follow it
// go on the input list of their window layer, and come off it again.
void RegisterDialogButtons(CCmnButtonSet& set);
void UnregisterDialogButtons(CCmnButtonSet& set);

class CCmnTripleButtonSet : public CCmnControl {
public:
    void AddToFrame();
    void RemoveFromFrame();

    CDlgButton buttons[3];
};

class CCmnIchiranKirikaeButtonSet : public CCmnControl {
public:
    void Setup(int baseId, int kindA, int kindB, int px, int py);
    void AddToFrame();
    void RemoveFromFrame();

    CImageButton buttons[2];
};

inline constexpr int kInitializeButtonId = 799;

class CCmnIchiranKirikaeInitializeButtonSet : public CCmnControl {
public:
    void Setup(const char* text, int px, int py);
    void AddToFrame();
    void RemoveFromFrame();

    CStringButtonListSys button;
};

// Previous, the page text and next over a plate. The two kinds differ in ids, size and places.
class CPageKirikaeButtonSet : public CCmnControl {
public:
    CPageKirikaeButtonSet() = default;
    // Nothing without a text renderer.
    void Setup(int pageCount, int px, int py);
    void SetPage(int page);
    void Update() override;
    void Draw() override;
    void AddToFrame();
    void RemoveFromFrame();

    CPrimStretch9 plate;
    CPrimFont textPrim;
    CImageButton previous;
    CImageButton next;
    std::int32_t setupX = 0;
    std::int32_t setupY = 0;
    const char* pageText = nullptr;
    std::int32_t currentPage = 0;
    std::int32_t lastPage = 0;
    char pageTextBuffer[16] = {};

protected:
    struct SLook {
        int previousId, nextId, width, nextX, textLeft;
        bool countText;  // "1/%d" with the page count, else an empty text
    };
    explicit CPageKirikaeButtonSet(const SLook& look) : look_(look) {}

private:
    SLook look_{3076, 3077, 146, 113, 53 + 20, true};
};

class CCLPageKirikaeButtonSet : public CPageKirikaeButtonSet {
public:
    CCLPageKirikaeButtonSet() : CPageKirikaeButtonSet(SLook{3030, 3031, 219, 186, 38 + 72, false}) {}
};
