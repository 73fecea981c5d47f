/*
 * Offers an officer's possible faces by category on fifteen reused buttons and writes the clicked
 * one straight into the edit data. BuildFaceList fills the faces list for a category, and
 * RefreshButtons lays the part of it below the scroll bar's row over the buttons, so a change to
 * either has to be followed by RefreshButtons. Open prepares the owner table, the list and the
 * controls; SetOfficer comes after it, because it works on the switch and scroll bar that Open has
 * set up. RunLoop then polls the activated control through Decide until a face or back is decided
 * or the frame ends. Close releases whatever Open loaded.
 */
#include "editor/face_list_win.h"

#include <algorithm>
#include <cstring>

#include "app/data_archive.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/content_tables.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/edit_anime_win.h"
#include "rules/labels.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kFaceListExtraFirst = 1300;
constexpr int kFaceListExtraLast = 1399;
constexpr int kFaceListFaceLimit = 1400;
constexpr int kFaceListOwnerTable = 3;  // the gallery tables' index of entry 1047
constexpr int kFaceListSmallLabel = 1423;
constexpr int kFaceListLargeLabel = 1424;
constexpr int kFaceListCategoryTexts[kFaceListCategoryCount] = {1425, 1426, 1427, 1049};
constexpr int kFaceListBackKind = 17;
constexpr int kFaceListGlyph = 20;

// Both ends belong to the range.
struct SFaceListRange {
    int first;
    int last;
};
// The faces of new officers: the men's ranges, then the women's.
constexpr SFaceListRange kFaceListNewFaces[] = {{1130, 1179}, {1210, 1219}, {1230, 1240}, {1248, 1258},
                                                {1180, 1209}, {1220, 1229}, {1241, 1247}, {1259, 1265}};
// Faces of the second category named by the custom records whatever their owner.
constexpr int kFaceListCustomNamed[] = {1086, 1089, 1091, 1093, 1095, 1097, 1099};

bool IsFaceListRegistered(int officer) {
    return officer >= CEntryBushou::kFirstRegisteredId &&
           officer < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount;
}

// Leaves out faces that are not allowed, so the resulting list has no gaps. The officer is passed
// on to the availability check; -1 asks without one.
void AddAllowedFaces(std::vector<int>& out, int first, int last, int officer) {
    for (int face = first; face <= last; ++face)
        if (IsKaoIdAvailable(face, officer)) out.push_back(face);
}

// The officer of the first custom record whose face is the face, -1 when none.
int FaceListCustomOwner(int face) {
    EditData& data = GetEditData();
    for (int n = 0; n < CBushouCustom::kCount; ++n) {
        const CBushouCustom* custom = data.GetBushouCustom(n);
        if (custom != nullptr && custom->faceId == face) return n;
    }
    return -1;
}

// Gives an empty string for ids out of range, so the -1 of GetFaceOwner or FaceListCustomOwner can
// be passed in without a check.
const char* FaceListOfficerName(int officer) {
    if (officer < 0 || officer >= CEntryBushou::kIdLimit) return "";
    const char* name = GetBushouName(officer);
    return name != nullptr ? name : "";
}

SPrimPoint FaceListPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

std::vector<int> BuildFaceCategory(int category, int officer) {
    std::vector<int> out;
    switch (category) {
        case 0: AddAllowedFaces(out, 1, 1011, -1); break;
        case 1: AddAllowedFaces(out, 1012, 1099, -1); break;
        case 2:
            AddAllowedFaces(out, 1100, 1129, -1);
            AddAllowedFaces(out, kFaceListExtraFirst, kFaceListExtraLast, officer);
            break;
        case 3:
            // Unlike the other categories this one keeps a place for each face, so the grid does
            // not shift when some are not allowed. The men's ranges hold 82 faces and the women's
            // 54, 136 in all or 28 rows; the first woman's face, 1180, is always at index 82.
            for (const SFaceListRange& range : kFaceListNewFaces)
                for (int face = range.first; face <= range.last; ++face) out.push_back(IsKaoIdAvailable(face, -1) ? face : -1);
            break;
        default: break;
    }
    return out;
}

// Adding 4 before the division by 5 rounds up: 11 faces give 15 / 5 = 3 rows, 10 give 2, and an
// empty list gives 0.
int FaceListRowCount(std::size_t faces) {
    return static_cast<int>((faces + kFaceListColumns - 1) / kFaceListColumns);
}

int GetFaceListCurrentFace(int officer) {
    EditData& data = GetEditData();
    if (IsFaceListRegistered(officer)) {
        const CEntryBushou* e = data.GetEntryBushou(officer);
        return e != nullptr ? e->GetFaceId() : CEntryBushou::kFallbackFaceId;
    }
    if (officer < 0 || officer >= CEntryBushou::kIdLimit) return -1;
    // A custom face wins over the face set; a negative one means that none is chosen, and the
    // search goes on to the set.
    if (officer < CBushouCustom::kCount) {
        const CBushouCustom* custom = data.GetBushouCustom(officer);
        if (custom != nullptr && custom->GetFaceId() >= 0) return custom->GetFaceId();
    }
    const CGame& game = GetGameData();
    // The set number comes from the game data and is checked before it indexes kaoSets; an officer
    // without a valid set has no current face, so no button gets marked.
    const int set = game.bushous[static_cast<std::size_t>(officer)].faceSetId;
    if (set < 0 || set >= CKaoSet::kCount) return -1;
    return game.kaoSets[static_cast<std::size_t>(set)].GetPortraitId(1);
}

void StoreFaceListChoice(int officer, int face) {
    // The range is tested before the narrowing to 16 bits: 1399 is stored as it is, while 1400 and
    // negative faces become -1.
    const auto stored = static_cast<std::int16_t>(face >= 0 && face < kFaceListFaceLimit ? face : -1);
    EditData& data = GetEditData();
    // This test has to come first: registered ids 700 to 849 also lie below 1000 and would
    // otherwise be written into the custom records.
    if (IsFaceListRegistered(officer)) {
        if (CEntryBushou* e = data.GetEntryBushou(officer)) e->faceId = stored;
        return;
    }
    // Custom records exist below 1000 only.
    if (officer < 0 || officer >= CBushouCustom::kCount) return;
    if (CBushouCustom* custom = data.GetBushouCustom(officer)) custom->faceId = stored;
}

int GetFaceOwner(const void* table, std::size_t size, int face) {
    if (table == nullptr || face < 1) return -1;
    // Two bytes per face, counted from face 1: face 1 is at offset 0, face 1011 at 2020. The check
    // that follows demands both bytes inside the table, so a short or odd-sized table gives -1 and
    // is not read past its end.
    const std::size_t at = static_cast<std::size_t>(face - 1) * 2;
    if (at + 2 > size) return -1;
    const auto* bytes = static_cast<const std::uint8_t*>(table);
    // Put together low byte first, so the table needs no alignment. The signed type turns 0xFFFF
    // into -1, which the range check then reports as no owner.
    const auto id = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    return id >= 0 && id < CEntryBushou::kIdLimit ? id : -1;
}

// ---------------------------------------------------------------------------------------------
// The face buttons and frames

void CBushouFaceCGButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // The button of the current face keeps the pressed look whatever the pointer does.
    SetBushouButtonBack(&back, FaceListPoint(at.x, at.y), {104.0f, 132.0f}, selected ? kButtonPressed : GetVisualState(), 1.0f);
    QueueControlPrims(&back.face, sizeof back);
    // The back is already queued here, so a gap in the new officers' list shows as an empty plate
    // without picture or name.
    if (face < 0) return;
    if (DrawBushouFace(&facePrim, face, FaceListPoint(at.x + 4, at.y + 4), {96.0f, 96.0f})) QueueControlPrims(&facePrim);
    const int visual = GetVisualState();
    name.glyphSize = static_cast<float>(kFaceListGlyph);
    name.colourSlot = selected || visual != kButtonNormal ? 15 : 9;
    name.Draw(0, kDrawKeyDefault, at.x + 12, at.y + 107, 80, 20);
    if (selected) {
        SetBushouButtonFrame(&marker, FaceListPoint(at.x, at.y - 4), 1.0f, 1.0f);
        QueueControlPrims(&marker);
    }
    const bool pointed = visual == kButtonHovered || visual == kButtonPressed || visual == kButtonPressedHovered;
    // Captions exist for the extra faces, numbered from 0 in the content pack: face 1305 asks for
    // caption 5. The tip flag is set by SelectCategory for category 2 and cleared by Decide once a
    // face is chosen.
    if (tip && pointed && face >= kFaceListExtraFirst && face <= kFaceListExtraLast) {
        if (const ContentPackTables* tables = CurrentContentPackTables()) {
            const char* caption = tables->GetKaoCaption(face - kFaceListExtraFirst);
            if (caption != nullptr && *caption != '\0') GetActiveFrame().narration.Ask(caption);
        }
    }
}

void CBushouFaceFrame::Draw() {
    if (!IsVisible() || face < 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPlateSprite(&plate, FaceListPoint(at.x, at.y), {194.0f, small ? 130.0f : 304.0f});
    QueueControlPrims(&plate);
    // The picture starts below the label and leaves a border of 4 at the right and bottom: 36 + 90
    // = 126 of 130 for the small frame, 36 + 264 = 300 of 304 for the large one.
    const SPrimPoint position = FaceListPoint(at.x + 4, at.y + 36);
    const SPrimPoint size = small ? SPrimPoint{186.0f, 90.0f} : SPrimPoint{186.0f, 264.0f};
    const bool drawn = small ? DrawBushouFaceMedium(&facePrim, face, &position, &size, 8)
                             : DrawBushouFaceLarge(&facePrim, face, &position, &size);
    if (drawn) QueueControlPrims(&facePrim);
    label.glyphSize = static_cast<float>(kFaceListGlyph);
    label.SetText(GetSystemText(small ? kFaceListSmallLabel : kFaceListLargeLabel));
    label.Draw(0, kDrawKeyDefault, at.x + 58, at.y + 8, 80, 20);
}

// ---------------------------------------------------------------------------------------------
// The category switch

void CFaceSwitchButton::SetupButtons(CBushouFaceListWindow* window) {
    owner = window;
    // The group is emptied before the buttons are added, so opening the window again does not list
    // them twice.
    group.members.clear();
    group.selected = nullptr;
    group.owner = this;
    group.SetId(412);
    group.x = group.y = group.width = group.height = 0;
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        CListTabButton& button = buttons[n];
        // The ids follow the category index, 2937 to 2940, and four widths of 154 fill the 616
        // that the window gives the switch.
        button.SetId(kFaceListFirstCategory + static_cast<int>(n));
        button.x = 154 * static_cast<int>(n);
        button.y = 0;
        button.width = 154;
        button.height = 32;
        group.AddButton(&button, false);
    }
    group.SetClickHandler(this, &CFaceSwitchButton::OnSwitch);
    group.Select(nullptr);
    group.selected = nullptr;
    selected = kFaceListNoCategory;
    group.AddToFrame();
}

void CFaceSwitchButton::SetLabels() {
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        const char* text = GetSystemText(kFaceListCategoryTexts[n]);
        buttons[n].SetText(text != nullptr ? text : "");
        buttons[n].SetVisible(true);
        buttons[n].SetEnabled(true);
    }
}

// Keeps the group's button and the index in step; an index outside 0 to 3 clears the choice and is
// held as 4. The list is not rebuilt here, which is why SetOfficer calls SelectCategory as well.
void CFaceSwitchButton::Select(int n) {
    group.Select(n >= 0 && n < kFaceListCategoryCount ? &buttons[static_cast<std::size_t>(n)] : nullptr);
    selected = n >= 0 && n < kFaceListCategoryCount ? n : kFaceListNoCategory;
}

// The group knows its choice as a pointer, so the index is found by comparing addresses. With no
// button chosen the owner is told 4, for which BuildFaceCategory gives an empty list.
void CFaceSwitchButton::OnSwitch() {
    selected = kFaceListNoCategory;
    for (std::size_t n = 0; n < buttons.size(); ++n)
        if (group.selected == &buttons[n]) selected = static_cast<int>(n);
    if (owner != nullptr) owner->SelectCategory(selected);
}

// Undoes SetupButtons' AddToFrame; the window calls it before closing the switch.
void CFaceSwitchButton::Release() {
    group.RemoveFromFrame();
    group.members.clear();
    group.selected = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The window

void CBushouFaceListWindow::Open() {
    std::uint32_t size = 0;
    ownerTable = GetKakoKaoTable(kFaceListOwnerTable, &size);
    // Without the gallery's tables loaded the window reads the owners itself.
    if (ownerTable == nullptr && ArchiveEntryExists(kFaceOwnerEntry)) {
        ownTable_ = LoadArchiveData(kFaceOwnerEntry, &size);
        // ownTable_ is set only for a block loaded here, which Close must free. A table from the
        // gallery is borrowed and reaches ownerTable alone.
        ownerTable = ownTable_;
    }
    ownerTableSize = ownerTable != nullptr ? size : 0;
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    backButton.Setup(kFaceListBack, kFaceListBackKind, 438, 568, 1.0f);
    backButton.SetPressSound(2);
    AddChild(&backButton, kWindowLayerCount);
    // The list must exist before the scroll bar is set up, since its row count comes from
    // faces.size(). When run through RunBushouFaceList the officer is still -1 here, and
    // SetOfficer follows.
    BuildFaceList(0);
    topRow = 0;
    scroll.Setup(kFaceListScroll, this, 922, 71, 16, 444, static_cast<std::uint32_t>(FaceListRowCount(faces.size())),
                 kFaceListVisibleRows, 0);
    AddChild(&scroll, kWindowLayerCount);
    categorySwitch.SetIdAndRect(kFaceListSwitch, {296, 20, 616, 32});
    categorySwitch.parent = this;
    categorySwitch.layer = layer;
    categorySwitch.Open();
    categorySwitch.SetActive(false);
    categorySwitch.SetVisible(true);
    categorySwitch.SetupButtons(this);
    categorySwitch.SetLabels();
    categorySwitch.Select(categoryIndex <= 3 ? categoryIndex : kFaceListNoCategory);
    for (int k = 0; k < kFaceListButtonCount; ++k) {
        CBushouFaceCGButton& button = faceButtons[static_cast<std::size_t>(k)];
        button.SetId(kFaceListFirstButton + k);
        // Five columns 128 apart and three rows 156 apart: button 7 is column 2 of row 1, at x =
        // 296 + 256 = 552 and y = 72 + 156 = 228.
        button.x = 296 + 128 * (k % kFaceListColumns);
        button.y = 72 + 156 * (k / kFaceListColumns);
        button.width = 104;
        button.height = 132;
        button.selected = false;
        button.SetVisible(true);
        AddChild(&button, kWindowLayerCount);
    }
    smallFrame.SetIdAndRect(-1, {62, 24, 194, 130});
    largeFrame.SetIdAndRect(-1, {62, 214, 194, 304});
    for (CBushouFaceFrame* frame : {&smallFrame, &largeFrame}) {
        frame->parent = this;
        frame->layer = layer;
        frame->Open();
        frame->SetActive(false);
        frame->SetVisible(true);
    }
    RefreshButtons();
}

void CBushouFaceListWindow::Close() {
    faces.clear();
    CWindowLayerSet& layers = GetActiveFrame().layers;
    layers.RemoveView(&scroll);
    for (CBushouFaceCGButton& button : faceButtons) layers.RemoveView(&button);
    smallFrame.Close();
    largeFrame.Close();
    layers.RemoveView(&backButton);
    categorySwitch.Release();
    categorySwitch.Close();
    CCmnWindow::Close();
    // ownerTable may point into this block, so it is cleared along with it. GetFaceOwner answers
    // -1 for a null table.
    if (ownTable_ != nullptr) GameHeapFree(ownTable_);
    ownTable_ = nullptr;
    ownerTable = nullptr;
    ownerTableSize = 0;
}

void CBushouFaceListWindow::SetOfficer(int officerId) {
    officer = officerId;
    currentFace = GetFaceListCurrentFace(officerId);
    smallFrame.face = currentFace;
    smallFrame.small = true;
    largeFrame.face = currentFace;
    largeFrame.small = false;
    // A registered officer is taken to the new officers' faces, and SelectCategory refreshes the
    // buttons after building that list. For others the list from Open stays, and a refresh is
    // enough to mark the current face.
    if (IsFaceListRegistered(officerId)) {
        categoryIndex = 3;
        categorySwitch.Select(3);
        SelectCategory(3);
    } else {
        RefreshButtons();
    }
}

void CBushouFaceListWindow::SelectCategory(int index) {
    // Choosing the shown category again keeps the list and its scroll position.
    if (index == currentCategory) return;
    BuildFaceList(index);
    topRow = 0;
    // RefreshButtons reads its top row from the bar, so the bar must have the new range before the
    // refresh.
    scroll.SetRange(static_cast<std::uint32_t>(FaceListRowCount(faces.size())), kFaceListVisibleRows, 0);
    RefreshButtons();
    for (CBushouFaceCGButton& button : faceButtons) button.tip = index == 2;
}

void CBushouFaceListWindow::BuildFaceList(int category) {
    faces = BuildFaceCategory(category, officer);
    currentCategory = category;
}

void CBushouFaceListWindow::RefreshButtons() {
    topRow = static_cast<int>(scroll.position);
    for (int k = 0; k < kFaceListButtonCount; ++k) {
        CBushouFaceCGButton& button = faceButtons[static_cast<std::size_t>(k)];
        // With row 2 on top, button 7 shows entry 5 * 2 + 7 = 17. Buttons beyond the end of the
        // list are hidden, whereas a -1 inside it stays visible but disabled.
        const std::size_t at = static_cast<std::size_t>(kFaceListColumns * topRow + k);
        const bool shown = at < faces.size();
        button.face = shown ? faces[at] : -1;
        button.SetVisible(shown);
        button.name.SetText(GetFaceOwnerName(button.face));
        // The test for 0 or more is needed because currentFace can itself be -1, which would
        // otherwise mark each gap as chosen.
        button.selected = button.face >= 0 && button.face == currentFace;
        // Extra faces are checked against the officer and the rest without one, the same way
        // BuildFaceCategory checked them.
        const bool extra = button.face >= kFaceListExtraFirst && button.face <= kFaceListExtraLast;
        button.SetEnabled(button.face >= 0 && IsKaoIdAvailable(button.face, extra ? officer : -1));
    }
}

const char* CBushouFaceListWindow::GetFaceOwnerName(int face) const {
    if (face < 0) return "";
    // Extra faces take their names from the content pack, again counted from 1300, so this comes
    // before any lookup of an officer.
    if (face >= kFaceListExtraFirst && face <= kFaceListExtraLast) {
        const ContentPackTables* tables = CurrentContentPackTables();
        const char* name = tables != nullptr ? tables->GetKaoName(face - kFaceListExtraFirst) : nullptr;
        return name != nullptr ? name : "";
    }
    const int owner = GetFaceOwner(ownerTable, ownerTableSize, face);
    if (currentCategory == 0 || currentCategory == 2) return FaceListOfficerName(owner);
    if (currentCategory == 1) {
        if (std::find(std::begin(kFaceListCustomNamed), std::end(kFaceListCustomNamed), face) != std::end(kFaceListCustomNamed))
            return FaceListOfficerName(FaceListCustomOwner(face));
        // The owner indexes the officers on the next line, so -1 has to leave first.
        if (owner < 0) return "";
        const int kind = GetGameData().bushous[static_cast<std::size_t>(owner)].kind;
        if (kind == 7) return FaceListOfficerName(owner);
        // For this kind the table's owner is named only for faces 1019 to 1067 that are available;
        // other kinds besides 7 fall through to the custom records.
        if (kind == 5) return face >= 1019 && face <= 1067 && IsKaoIdAvailable(face, -1) ? FaceListOfficerName(owner) : "";
        return FaceListOfficerName(FaceListCustomOwner(face));
    }
    // New officers' faces do not use the owner table. A custom record naming the face wins; after
    // that the lowest officer id whose face set has it as first or second portrait is taken.
    const int custom = FaceListCustomOwner(face);
    if (custom >= 0) return FaceListOfficerName(custom);
    const CGame& game = GetGameData();
    for (int id = 0; id < CEntryBushou::kIdLimit; ++id) {
        const int set = game.bushous[static_cast<std::size_t>(id)].faceSetId;
        if (set < 0 || set >= CKaoSet::kCount) continue;
        const CKaoSet& kao = game.kaoSets[static_cast<std::size_t>(set)];
        if (kao.GetPortraitId(0) == face || kao.GetPortraitId(1) == face) return FaceListOfficerName(id);
    }
    return "";
}

void CBushouFaceListWindow::Update() {
    CCmnWindow::Update();
    // The names are looked up again only when the top row has moved, not on each update.
    if (static_cast<int>(scroll.position) != topRow) RefreshButtons();
}

void CBushouFaceListWindow::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&back, FaceListPoint(at.x + 34, at.y + 4), {932.0f, 532.0f}, true);
    QueueControlPrims(&back.glass, sizeof back);
}

void CBushouFaceListWindow::Input() {
    if (takesCancel) PressSetupBackWhenAsked(GetActiveFrame().layers, backButton);
}

// Returns 1 for a stored face, 0 for back and -1 to go on. Control 2926 is button 7; back, 2934,
// gives 15 and so falls just outside the buttons.
int CBushouFaceListWindow::Decide(int controlId) {
    const int k = controlId - kFaceListFirstButton;
    if (k >= 0 && k < kFaceListButtonCount) {
        const int face = faceButtons[static_cast<std::size_t>(k)].face;
        if (face < 0) return -1;
        currentFace = face;
        largeFrame.face = face;
        // The choice goes into the edit data at once, and this window keeps no copy of the old
        // face to restore.
        StoreFaceListChoice(officer, face);
        for (CBushouFaceCGButton& button : faceButtons) button.tip = false;
        return 1;
    }
    return controlId == kFaceListBack ? 0 : -1;
}

bool CBushouFaceListWindow::RunLoop() {
    bool chosen = false;
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        // Reset on each pass, so the large picture returns to the current face when the pointer
        // leaves the buttons. Disabled buttons do not change it.
        largeFrame.face = currentFace;
        for (const CBushouFaceCGButton& button : faceButtons)
            if (layers.hovered == &button && button.face >= 0 && button.IsEnabled()) largeFrame.face = button.face;
        const int decided = Decide(layers.GetActivatedControlId());
        if (decided >= 0) {
            chosen = decided == 1;
            break;
        }
        // A nonzero result ends the loop with chosen still false, as back does.
        if (RunFrame() != 0) break;
    }
    GetActiveFrame().layers.ClearFocus();
    chosenFace = chosen;
    return chosen;
}

bool RunBushouFaceList(int officerId) {
    CBushouEditAnimeWin<CBushouFaceListWindow> window;
    window.Open();
    window.SetOfficer(officerId);
    (void)window.RunModal();
    window.Close();
    // RunLoop left the answer in chosenFace, and Close does not touch it, so it can be read after
    // closing.
    return window.chosenFace;
}
