/*
 * Turns sprite numbers of the set-up atlas into placed, visible prims for the dialogs, the start
 * menu and the city markers. The painters look the rectangle up through GetSetupSprite, take the
 * texture from the shared SetupAtlas at the moment of the call, and hide the prim when no
 * rectangle exists. They only fill prims: queuing is left to the caller, and the two button
 * classes at the end do it in their own Draw after asking for their visual state. Tints go on
 * after placement, and force colours pass through SetupColorIndex first.
 */
#include "setup/setup_paint.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/force_color.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/force_names.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/rsc_station.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window_layers.h"

vhgl::CDX9TexContext* SetupAtlas = nullptr;

namespace {

constexpr int kDialogWidth = 1000;
constexpr int kDialogHeight = 542;
constexpr int kDialogLift = 11;
// Serves both as the highest colour index SetupColorIndex lets through and as its answer for
// anything out of range.
constexpr int kNoForceColour = 69;
constexpr int kFilmThumbnailBase = 79;
constexpr int kFilmPlaceholder = 80;
// Films 0 to 33 have a thumbnail of their own on the atlas (sprites 79 to 112).
constexpr int kLastThumbnailFilm = kSetupSpriteCount - 1 - kFilmThumbnailBase;
constexpr std::uint8_t kDisabledAlpha = 64;

// Each row carries its sprite number and the full atlas size beside the rectangle, so one row is
// enough for the sprite helpers that receive it.
std::array<SRscSpriteRect, kSetupSpriteCount> BuildTable() {
    std::array<SRscSpriteRect, kSetupSpriteCount> rows{};
    for (int n = 0; n < kSetupSpriteCount; ++n) {
        const SSetupSpritePlace& p = kSetupSpritePlaces[static_cast<std::size_t>(n)];
        rows[static_cast<std::size_t>(n)] = {0, static_cast<std::uint16_t>(n), p.x, p.y, p.width, p.height,
                                             kSetupAtlasWidth, kSetupAtlasHeight};
    }
    return rows;
}

// Built on the first call and kept for the rest of the program, so the row pointers that
// GetSetupSprite hands out stay valid.
const std::array<SRscSpriteRect, kSetupSpriteCount>& Table() {
    static const std::array<SRscSpriteRect, kSetupSpriteCount> rows = BuildTable();
    return rows;
}

// The sprite on the prim at the box, shown; hidden when the row does not exist.
bool Put(CPrimSprt* prim, int sprite, const SPrimPoint& at, const SPrimPoint& size) {
    const SRscSpriteRect* row = GetSetupSprite(sprite);
    if (row == nullptr) {
        prim->SetHidden(true);
        return false;
    }
    SetSprtFromRectSized(prim, *row, SetupAtlas, at, size);
    // The same prim may have been hidden by an earlier call, so it has to be shown again
    // explicitly. Put sets no tint itself; painters that need one assign it after Put returns
    // true.
    prim->SetHidden(false);
    return true;
}

// A missing sprite gives an empty size, which does no harm because Put hides the prim for the same
// number.
SPrimPoint OwnSize(int sprite) {
    const SRscSpriteRect* row = GetSetupSprite(sprite);
    return row == nullptr ? SPrimPoint{} : SPrimPoint{static_cast<float>(row->width), static_cast<float>(row->height)};
}

std::uint32_t White(std::uint8_t alpha) {
    UiColor colour;
    MakeLinearColor(colour, 255, 255, 255, alpha);
    return PrimColourOf(colour);
}

// The index is brought into 0 to 69 before the cast; a negative one would otherwise turn into a
// huge unsigned number.
std::uint32_t ForceMainColour(int colorIndex) {
    return PrimColourOf(GetForceColor(static_cast<unsigned>(SetupColorIndex(colorIndex)), 255));
}

}  // namespace

const SRscSpriteRect* GetSetupSprite(int n) {
    if (n < 0 || n >= kSetupSpriteCount) return nullptr;
    return &Table()[static_cast<std::size_t>(n)];
}

// On a 1920 x 1080 screen this gives x = 460 and y = 269 - 11 = 258. On a screen narrower than
// 1000 the x becomes negative, so the dialog hangs over both sides equally.
void InitCenteredDialogRect(SViewRect* rect) {
    rect->width = kDialogWidth;
    rect->height = kDialogHeight;
    rect->x = (GetScreenWidth() - kDialogWidth) / 2;
    rect->y = (GetScreenHeight() - kDialogHeight) / 2 - kDialogLift;
}

bool IsSetupBackAsked() {
    const CMouseState* mouse = GetMouseState();
    // Without a mouse state the Escape key alone still counts.
    return (mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape);
}

void PressSetupBackWhenAsked(CWindowLayerSet& layers, CCmnControl& back) {
    if (!IsSetupBackAsked()) return;
    PlaySystemSe2();
    layers.PressControl(&back);
}

// Indices 0 to 69 pass unchanged; -1 and 70 both become 69.
int SetupColorIndex(int colorIndex) { return colorIndex >= 0 && colorIndex < kNoForceColour + 1 ? colorIndex : kNoForceColour; }

void PaintStartMenuPanel(CPrimSprt* prim, const SPrimPoint& at) {
    const SRscSpriteRect* row = GetSetupSprite(56);
    if (row == nullptr) {
        prim->SetHidden(true);
        return;
    }
    // Only the middle two rows of the strip, stretched down the whole screen.
    SRscSpriteRect middle = *row;
    // Sprite 56 is 4 rows high, so starting one row down with a height of 2 leaves out its top and
    // bottom rows. The change is made on a copy because the table row is shared by later calls.
    middle.y = static_cast<std::uint16_t>(row->y + 1);
    middle.height = 2;
    SetSprtFromRectSized(prim, middle, SetupAtlas, at,
                         {static_cast<float>(row->width), static_cast<float>(GetScreenHeight())});
    prim->SetHidden(false);
}

// Each kind owns three sprites in a row: plain, hovered, pressed. Kind 2 starts at 19, so hovered
// gives 20 and pressed 21, while pressed and hovered together shows the hovered face. Kinds 6 and
// 7 share the run at 16. There is no disabled sprite: those states use the plain or hovered one
// and PaintStartMenuButton dims it.
int StartMenuButtonSprite(int imageKind, int visualState) {
    static constexpr int kFirst[9] = {13, 25, 19, 7, 10, 28, 16, 16, 31};
    const int first = kFirst[imageKind >= 0 && imageKind <= 8 ? imageKind : 0];
    switch (visualState) {
        case kButtonHovered:
        case kButtonPressedHovered:
        case kButtonDisabledHovered:
            return first + 1;
        case kButtonPressed:
            return first + 2;
        default:
            return first;
    }
}

void PaintStartMenuButton(CPrimSprt* prim, int imageKind, int visualState, const SPrimPoint& at, int alpha) {
    const int sprite = StartMenuButtonSprite(imageKind, visualState);
    if (!Put(prim, sprite, at, OwnSize(sprite))) return;
    const int a = std::clamp(alpha, 0, 255);
    const bool disabled = visualState == kButtonDisabled || visualState == kButtonDisabledHovered;
    // The disabled dimming multiplies the caller's alpha instead of replacing it, so a disabled
    // button still fades with the menu: 255 gives 64, 128 gives 32 and 0 stays 0.
    prim->colour = White(static_cast<std::uint8_t>(disabled ? a * kDisabledAlpha / 255 : a));
}

void PaintSetupCmdButtonFrame(CPrimStretch3* prim, int visualState, const SPrimPoint& at, const SPrimPoint& size) {
    // The command button's frames are sprites 0 to 5 in the order of the visual states, so the
    // state is the sprite number. Changing either order breaks the match. A state outside the
    // range is drawn as disabled.
    const int sprite = visualState >= 0 && visualState <= 5 ? visualState : kButtonDisabled;
    const SRscSpriteRect* row = GetSetupSprite(sprite);
    if (row == nullptr) {
        prim->SetHidden(true);
        return;
    }
    SetStretchFromRect(prim, *row, SetupAtlas);
    // The three slice widths add up to the sprite's full 128 pixels (100 + 4 + 24); a resized
    // sprite needs new ones.
    SetStretch3Slices(prim, *row, 100.0f, 4.0f, 24.0f, true);
    prim->SetBox(at, size);
    prim->SetHidden(false);
}

// Each set is a run of four: plain, hovered, pressed, disabled. Set 1 covers 43 to 46 and set 0
// covers 48 to 51, so set 1 disabled gives 46. Sprite 47 between them belongs to neither.
int SetupSmallButtonSprite(int set, int visualState) {
    if (set != 0 && set != 1) return -1;
    const int first = set == 0 ? 48 : 43;
    switch (visualState) {
        case kButtonHovered:
        case kButtonPressedHovered:
            return first + 1;
        case kButtonPressed:
            return first + 2;
        case kButtonDisabled:
        case kButtonDisabledHovered:
            return first + 3;
        default:
            return first;
    }
}

void PaintSetupSmallButton(CPrimSprt* prim, int set, int visualState, const SPrimPoint& at) {
    const int sprite = SetupSmallButtonSprite(set, visualState);
    if (sprite < 0) {
        prim->SetHidden(true);
        return;
    }
    (void)Put(prim, sprite, at, {56.0f, 24.0f});
}

void PaintForceColorSwatch(CPrimSprt* swatch, CPrimSprt* frame, int colorIndex, const SPrimPoint& at) {
    // Only the swatch is tinted; sprite 59 goes over the same 12 x 12 box in a prim of its own and
    // keeps its colour.
    if (Put(swatch, 58, at, {12.0f, 12.0f})) swatch->colour = ForceMainColour(colorIndex);
    (void)Put(frame, 59, at, {12.0f, 12.0f});
}

void PaintScenarioTitleBanner(CPrimStretch3* prim, const SPrimPoint& at, float width) {
    const SRscSpriteRect* row = GetSetupSprite(61);
    if (row == nullptr) {
        prim->SetHidden(true);
        return;
    }
    SetStretchFromRect(prim, *row, SetupAtlas);
    // Here too the slices cover the whole sprite: 100 + 8 + 100 = 208.
    SetStretch3Slices(prim, *row, 100.0f, 8.0f, 100.0f, true);
    prim->SetBox(at, {width, 32.0f});
    prim->SetHidden(false);
}

void PaintColorChip(CPrimSprt* prim, int colorIndex, bool selected, const SPrimPoint& at, const SPrimPoint& size) {
    // The two sprites differ in shape (54 is 40 x 40, 53 is 60 x 20), so the caller has to choose
    // the size together with the selected flag.
    if (Put(prim, selected ? 54 : 53, at, size)) prim->colour = ForceMainColour(colorIndex);
}

void PaintForceFlag(CPrimSprt* flag, CTextLabel* initial, int forceId, const SPrimPoint& at, const SPrimPoint& size) {
    // An id outside the force table is allowed: the flag then takes colour 69 and the label
    // becomes empty. Passing no label paints the flag alone.
    const bool valid = forceId >= 0 && forceId < CForce::kCount;
    const CForce* force = valid ? &GetGameData().forces[static_cast<std::size_t>(forceId)] : nullptr;
    const int colour = force != nullptr ? force->colorId : kNoForceColour;
    if (Put(flag, 42, at, size)) flag->colour = ForceMainColour(colour);
    if (initial == nullptr) return;
    char name[32] = {};
    if (force != nullptr) GetForceNameById(name, sizeof(name), forceId);
    const auto lead = static_cast<unsigned char>(name[0]);
    // Names are Big5, where a lead byte from 0xA1 to 0xFA starts a two-byte character. Such a lead
    // with a second byte copies 2, a plain letter copies 1 and an empty name copies 0. The zeroed
    // three-byte buffer leaves room for the terminator in each case.
    const std::size_t length = lead >= 0xA1 && lead <= 0xFA && name[1] != '\0' ? 2 : lead != 0 ? 1 : 0;
    char first[3] = {};
    std::memcpy(first, name, length);
    initial->SetText(first);
    // A box 36 wide gives a glyph of about 21.
    initial->glyphSize = size.x * 0.583f;
    initial->anchor = 4;
}

void PaintPictureFrame(CPrimSprt* prim, const SPrimPoint& at, const SPrimPoint& size) { (void)Put(prim, 63, at, size); }

int FilmThumbnailSprite(int film) {
    if (film < 0 || film > kLastThumbnailFilm) return kFilmPlaceholder;
    const CPlayRecord& record = GetPlayRecord();
    // The record's array has its own length, so the film number is checked against it before it is
    // used as an index.
    if (static_cast<std::size_t>(film) >= record.recordBytesE.size()) return kFilmPlaceholder;
    return record.recordBytesE[static_cast<std::size_t>(film)] != 0 ? kFilmThumbnailBase + film : kFilmPlaceholder;
}

void PaintFilmThumbnail(CPrimSprt* prim, int film, const SPrimPoint& at, const SPrimPoint& size) {
    (void)Put(prim, FilmThumbnailSprite(film), at, size);
}

// Pressed wins over hovered here, unlike on the start-menu and small buttons, where pressed and
// hovered together shows the hovered face.
void PaintBgmSelectButton(CPrimSprt* prim, int visualState, const SPrimPoint& at) {
    int sprite = 34;
    switch (visualState) {
        case kButtonHovered: sprite = 35; break;
        case kButtonPressed:
        case kButtonPressedHovered: sprite = 36; break;
        case kButtonDisabled:
        case kButtonDisabledHovered: sprite = 37; break;
        default: break;
    }
    (void)Put(prim, sprite, at, OwnSize(sprite));
}

// ---------------------------------------------------------------------------------------------
// Buttons

CSetupCmdButton::CSetupCmdButton() {
    width = kSetupCmdButtonWidth;
    height = kSetupCmdButtonHeight;
    padFrame.SetHidden(true);
}

void CSetupCmdButton::SetLabel(const char* text) {
    // Clearing the whole buffer first leaves nothing of a longer earlier label. It also means the
    // text passed in must not point into this label.
    std::memset(label, 0, sizeof(label));
    (void)CopyBig5Text(label, sizeof(label), text, kSetupLabelBytes - 1);
}

// Grows by 2 per update while the button is hovered or pressed, and drops to 0 on the first update
// after that.
void CSetupCmdButton::Update() { pulse = IsHovered() || IsPressed() ? pulse + 2 : 0; }

void CSetupCmdButton::Draw() {
    if (!IsVisible()) return;
    // The size is put back on each visible draw, so a width or height set from outside does not
    // last.
    width = kSetupCmdButtonWidth;
    height = kSetupCmdButtonHeight;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int state = GetVisualState();
    PaintSetupCmdButtonFrame(&frame, state, {static_cast<float>(at.x), static_cast<float>(at.y)},
                             {static_cast<float>(kSetupCmdButtonWidth), static_cast<float>(kSetupCmdButtonHeight)});
    QueueRange(&frame, sizeof(frame));
    // The colour is chosen from the same state as the frame, with disabled tested first: a
    // disabled button under the mouse keeps colour 16 rather than 15.
    if (state == kButtonDisabled || state == kButtonDisabledHovered) {
        labelColour = 16;
    } else {
        labelColour = IsHovered() || IsPressed() ? 15 : 14;
    }
    text.text = label;
    text.glyphSize = 18.0f;
    text.anchor = 4;
    // The colour is the interface's slot itself (light on the plain face, dark on the light
    // hovered and pressed faces), not a row of the state colour map.
    text.colourSlot = labelColour;
    // Centred on the button, at most 240 wide.
    text.Draw(0, kDrawKeyDefault, at.x + kSetupCmdButtonWidth / 2 - 120, at.y, 240, kSetupCmdButtonHeight);
}

void CSetupBgmSelectButton::Update() { pulse = IsHovered() || IsPressed() ? pulse + 2 : 0; }

void CSetupBgmSelectButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    PaintBgmSelectButton(&sprite, GetVisualState(), {static_cast<float>(at.x), static_cast<float>(at.y)});
    second.SetHidden(true);
    // One byte range covers both prims, so second must stay directly behind sprite in the class.
    // It is hidden beforehand because it is queued along with sprite.
    QueueRange(&sprite, sizeof(sprite) + sizeof(second));
}
