// The face choice window: the pictures of one face category as a grid of 15 face buttons (3 rows
// of 5) with a scroll bar, a four-way category switch above, the face the officer had when the
// window opened and, larger, the face under the pointer. A click on an available face stores it
// at once (a historical officer's custom face, or a registered officer's face) and closes the
// window; back, a right click or Escape close it without a change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "setup/setup_paint.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kFaceListFirstButton = 2919;
inline constexpr int kFaceListButtonCount = 15;
inline constexpr int kFaceListColumns = 5;
inline constexpr int kFaceListVisibleRows = 3;
inline constexpr int kFaceListBack = 2934;
inline constexpr int kFaceListScroll = 2935;
inline constexpr int kFaceListSwitch = 2936;
inline constexpr int kFaceListFirstCategory = 2937;
inline constexpr int kFaceListCategoryCount = 4;
inline constexpr int kFaceListNoCategory = 4;
inline constexpr int kFaceOwnerEntry = 1047;

// The faces of a category in display order: 0 1-1011, 1 1012-1099, 2 1100-1129 then the extra
// faces 1300-1399 allowed for the officer (each only when allowed), 3 the faces of new officers,
// every position listed with -1 where a face is not allowed. Empty for any other category.
[[nodiscard]] std::vector<int> BuildFaceCategory(int category, int officer);
// Rows of five, rounded up.
[[nodiscard]] int FaceListRowCount(std::size_t faces);
// The face an officer shows when the window opens: a registered officer's own face (1130 when it
// may not be shown); another officer's custom face, else his face set's second face.
[[nodiscard]] int GetFaceListCurrentFace(int officer);
// Stores the chosen face (-1 at 1400 or above): the registered record for 700-849, the custom
// record for another officer below 1000; nothing for any other id.
void StoreFaceListChoice(int officer, int face);
// The officer of the face-owner table (archive entry 1047, a 16-bit id per face at face - 1):
// -1 when none (1300 or above) or without a table.
[[nodiscard]] int GetFaceOwner(const void* table, std::size_t size, int face);

class CBushouFaceCGButton : public CCmnButton {
public:
    void Draw() override;

    SFace9Prims back;
    CPrimSprt facePrim;
    CPrimSprt marker;
    CTextLabel name;
    bool selected = false;
    int face = -1;
    bool tip = false;
};

class CBushouFaceFrame : public CCmnWindow {
public:
    void Draw() override;

    CPrimStretch9 plate;
    CPrimSprt facePrim;
    CTextLabel label;
    int face = -1;
    bool small = true;
};

class CBushouFaceListWindow;

// The category switch: four buttons in one group; the owner hears of the chosen index.
class CFaceSwitchButton : public CCmnWindow {
public:
    void SetupButtons(CBushouFaceListWindow* window);
    void SetLabels();
    void Select(int n);
    void OnSwitch();
    void Release();

    CSwitchControl group;
    std::array<CListTabButton, kFaceListCategoryCount> buttons;
    int selected = kFaceListNoCategory;
    CBushouFaceListWindow* owner = nullptr;
};

class CBushouFaceListWindow : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    // A right click or Escape presses back.
    void Input() override;
    // Until a face is chosen (true) or back (false), or the end of the frame.
    bool RunLoop();

    void SetOfficer(int officerId);
    // The switch's change: another category's list from its top.
    void SelectCategory(int index);
    void BuildFaceList(int category);
    void RefreshButtons();
    // The name under a face.
    [[nodiscard]] const char* GetFaceOwnerName(int face) const;
    // The decided control: a face button with a face stores it (true), back ends without one
    // (false); any other id goes on (-1).
    int Decide(int controlId);

    SWinBack9 back;
    CPrimSprt picture;
    std::array<CBushouFaceCGButton, kFaceListButtonCount> faceButtons;
    CFaceSwitchButton categorySwitch;
    CBushouFaceFrame smallFrame;
    CBushouFaceFrame largeFrame;
    CImageButton backButton;
    CVScrollBar scroll;
    std::vector<int> faces;
    bool takesCancel = true;
    bool chosenFace = false;
    int topRow = 0;
    int currentFace = -1;
    int currentCategory = -1;
    int officer = -1;
    int categoryIndex = 0;
    const void* ownerTable = nullptr;
    std::uint32_t ownerTableSize = 0;

private:
    void* ownTable_ = nullptr;
};

// Runs the window for the officer (Open, SetOfficer, the run, Close); true when a face was chosen.
bool RunBushouFaceList(int officerId);
