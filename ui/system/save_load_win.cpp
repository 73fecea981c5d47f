/*
 * Lists save headers four to a page, summarises the one under the mouse and returns the slot the
 * player picks. SetSlotList keeps the caller's pointers, FindLatestSlot derives the count and
 * start index from them, and Open needs both to place the page, so the three run in that order
 * before RunSaveSlotWindow loops over frames. Each line holds a copy of its header; the Build
 * functions turn that copy into texts, and the Draw methods call them again on each draw. The
 * methods share top for the scroll position, chosen and detailLine for the summary's source, and
 * closeRequested_ to carry a cancel from Input into the loop.
 */
#include "ui/system/save_load_win.h"

#include <algorithm>
#include <cstdio>

#include "data/force_color.h"
#include "data/game.h"
#include "rules/history.h"
#include "app/run_frame.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/image_buttons.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kNoneText = 648;
constexpr int kDateText = 1210;
constexpr int kFileTimeText = 1211;
constexpr int kVersionNoticeText = 1221;
constexpr int kLatestText = 1203;
constexpr int kHistoricalModeText = 1204;
constexpr int kHeroModeText = 1205;
constexpr int kInBattleText = 1208;
constexpr int kNotInBattleText = 1699;
constexpr int kCloseImageKind = 17;
constexpr int kKeyGuide = 0;
// Exclusive upper bound: faces 0 to 1399 are shown, anything else becomes -1 and no portrait is
// drawn.
constexpr int kFaceLimit = 1400;

// Rows of the summary pane: label text ids.
constexpr std::array<int, kSaveLoadDetailRows> kDetailLabels = {1212, 1213, 520,  1215, 1216, 1217, 1218,
                                                                1222, 1223, 1224, 1225, 1226, 1227, 1228};
// Offsets from the window's top-left corner; Draw adds the window's position and gives each row a
// height of 24.
struct SDetailBox {
    int labelX, valueX, y, labelWidth, valueWidth, valueAnchor;
};
// Rows 0-6 stand at the upper right, 28 apart; rows 7-10 and 11-13 form two columns below, 26
// apart. Row 8 and row 12 both get y = 417 + 26 = 443, so they sit side by side.
constexpr SDetailBox DetailBox(int row) {
    if (row < 7) return {702, 789, 33 + 28 * row, 100, 120, kAnchorTopRight};
    if (row < 11) return {469, 529, 417 + 26 * (row - 7), 60, 160, kAnchorTopCentre};
    return {709, 829, 417 + 26 * (row - 11), 120, 80, kAnchorTopCentre};
}

constexpr int kLineY[kSaveSlotLineCount] = {27, 151, 275, 399};

// Weaker than the readable test: a header can pass this and still fail that one, which is the case
// the version notice is for.
bool MagicMatches(const SSaveSlotHeader& header) { return IsSaveHeaderValid(header); }

// Null text leaves an empty string, and one byte of the buffer is kept for the terminator.
void Copy(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    out[0] = '\0';
    if (text != nullptr) (void)CopyBig5Text(out, size, text, static_cast<int>(size - 1));
}

// The text of a header's text field, which is always terminated.
template <std::size_t N>
const char* Field(const std::array<char, N>& field) {
    return field.data();
}

void SetLook(CTextLabel& label, float glyph, int colour, int anchor) {
    label.glyphSize = glyph;
    label.colourSlot = colour;
    label.effectColourSlot = 18;
    label.effect = 1;
    label.anchor = anchor;
}

SPrimPoint At(const SViewPoint& origin, int dx, int dy) {
    return {static_cast<float>(origin.x + dx), static_cast<float>(origin.y + dy)};
}

}  // namespace

// The line texts, the summary and the search for the latest save all go by this one test, so
// changing it moves all three together.
bool IsSaveHeaderReadable(const SSaveSlotHeader& header) { return IsSaveHeaderLoadable(header); }

void FormatSavePlayTime(char* out, std::size_t size, std::uint32_t playTime) {
    if (size == 0) return;
    // An hour is 60 * 60 * 60 = 216000 ticks and a minute 3600. For 1000000 ticks the hours are 4
    // and the minutes 277 % 60 = 37, giving "4:37"; leftover seconds are dropped.
    std::snprintf(out, size, "%u:%02u", playTime / 216000u, (playTime / 3600u) % 60u);
}

SSaveLineTexts BuildSaveLineTexts(const SSaveSlotHeader& header, int slotNumber, bool enabled) {
    SSaveLineTexts out;
    // Slots count from 0 but are shown from 1, so slot 0 reads "1" and slot 49 reads "50";
    // kNoSaveSlot itself gets the "none" text.
    if (slotNumber >= 0 && slotNumber < kNoSaveSlot) {
        std::snprintf(out.number, sizeof out.number, "%d", slotNumber + 1);
    } else {
        Copy(out.number, sizeof out.number, GetSystemText(kNoneText));
    }
    out.readable = IsSaveHeaderReadable(header);
    // Set before the early return below, because the notice belongs to headers that are valid but
    // not readable.
    out.versionNotice = enabled && MagicMatches(header) && !out.readable;
    if (!out.readable) return out;
    Copy(out.officerName, sizeof out.officerName, Field(header.officerName));
    Copy(out.scenarioLine, sizeof out.scenarioLine, Field(header.scenarioLine));
    // The game's month and day are stored from 0, so a stored month 11 and day 29 are shown as 12
    // and 30. The file time further down is printed as stored.
    char text[128];
    (void)FormatDataText(text, sizeof text, GetSystemText(kDateText),
                         {static_cast<int>(header.year), static_cast<int>(header.month) + 1,
                          static_cast<int>(header.day) + 1});
    Copy(out.date, sizeof out.date, text);
    // The array holds more than a time: elements 0-4 are printed here, 0-5 decide which save is
    // newest, 6 is the latest mark set by FindLatestSlot, and 7 is the slot number FillLines reads
    // when loading.
    const auto& t = header.fileTime;
    (void)FormatDataText(text, sizeof text, GetSystemText(kFileTimeText),
                         {static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2]), static_cast<int>(t[3]),
                          static_cast<int>(t[4])});
    Copy(out.fileTime, sizeof out.fileTime, text);
    // Just the value 1 selects the hero text and marker 2; any other value falls back to the
    // historical text and marker 3.
    const bool hero = header.scenarioMode == 1;
    std::snprintf(text, sizeof text, "%s %s", GetSystemText(hero ? kHeroModeText : kHistoricalModeText),
                  GetSystemText(header.inBattle != 0 ? kInBattleText : kNotInBattleText));
    Copy(out.mode, sizeof out.mode, text);
    out.modeMarker = hero ? 2 : 3;
    const int face = GetSaveSlotKaoId(header);
    // With -1 the line still draws the portrait's plate but leaves it empty.
    out.portrait = face >= 0 && face < kFaceLimit ? face : -1;
    out.latest = header.fileTime[6] != 0;
    return out;
}

// The cities' places fitted into the map's margins, the north (the map's low z) at the top as on the
// map screen's minimap.
SPrimPoint SaveSlotMapCityPoint(int city, const SPrimPoint& mapAt) {
    int minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // City 0 seeds all four bounds; starting from the zeros would stretch the area to the origin.
    // The bounds are worked out anew on each call, and drawing the summary calls this once per
    // city.
    for (int c = 0; c < kSaveLoadMapCities; ++c) {
        int px = 0, pz = 0;
        GetCityMapPosition(c, &px, &pz);
        minX = c == 0 ? px : std::min(minX, px);
        maxX = c == 0 ? px : std::max(maxX, px);
        minZ = c == 0 ? pz : std::min(minZ, pz);
        maxZ = c == 0 ? pz : std::max(maxZ, pz);
    }
    // A span of at least 1 keeps the divisions below defined when all cities share a coordinate.
    const float spanX = static_cast<float>(std::max(maxX - minX, 1));
    const float spanZ = static_cast<float>(std::max(maxZ - minZ, 1));
    int px = 0, pz = 0;
    GetCityMapPosition(city, &px, &pz);
    // The margins of 10 plus spans of 200 and 132 fill the 220 by 152 map that Draw paints, so the
    // sizes must change together. With x running from 100 to 500, a city at 300 lands at 10 + 200
    // * 200 / 400 = 110, the middle.
    return {mapAt.x + 10.0f + 200.0f * static_cast<float>(px - minX) / spanX,
            mapAt.y + 10.0f + 132.0f * static_cast<float>(pz - minZ) / spanZ};
}

SSaveDetailTexts BuildSaveDetailTexts(const SSaveSlotHeader& header) {
    SSaveDetailTexts out;
    out.labels = kDetailLabels;
    // The labels are already filled at this point, but Draw goes by shown and paints no rows for
    // such a header.
    if (!IsSaveHeaderReadable(header)) return out;
    out.shown = true;
    auto set = [&](int row, const char* text) {
        Copy(out.values[static_cast<std::size_t>(row)].data(), out.values[0].size(), text);
    };
    auto number = [&](int row, long value) {
        // Room for a 64-bit value: at most 20 characters with the sign, plus the terminator.
        char text[24];
        std::snprintf(text, sizeof text, "%ld", value);
        set(row, text);
    };
    char time[24];
    FormatSavePlayTime(time, sizeof time, header.playTime);
    set(0, time);
    set(1, Field(header.forceName));
    set(2, GetCityName(header.officerCity));
    set(3, GetMibunName(header.post));
    number(4, header.money);
    // An age of 0 or less counts as not known and shows the "none" text instead of a number.
    if (header.age < 1) {
        set(5, GetSystemText(kNoneText));
    } else {
        number(5, header.age);
    }
    // Years of service are shown just for posts 1 to 13; with any other post the stored number is
    // ignored.
    if (header.post >= 1 && header.post <= 13) {
        number(6, header.serviceYears);
    } else {
        set(6, GetSystemText(kNoneText));
    }
    // Option k goes to row 7 + k, so the seven options fill rows 7-13 and must keep the order of
    // the last seven entries in kDetailLabels.
    for (int k = 0; k < 7; ++k) {
        // In hero mode the stored options are not looked at; all seven rows read "none".
        if (header.scenarioMode == 1) {
            set(7 + k, GetSystemText(kNoneText));
            continue;
        }
        // A value outside the option's texts shows nothing.
        const int text = SaveHeaderOptionTextId(header, k);
        set(7 + k, text >= 0 ? GetSystemText(text) : "");
    }
    Copy(out.officerName, sizeof out.officerName, Field(header.officerName));
    Copy(out.comment, sizeof out.comment, Field(header.comment));
    // Draw compares this with its city index and pulses the match, so a number outside 0-59
    // becomes -1 and turns the pulse off.
    out.city = header.officerCity >= 0 && header.officerCity < kSaveLoadMapCities ? header.officerCity : -1;
    const int face = GetSaveSlotKaoId(header);
    out.portrait = face >= 0 && face < kFaceLimit ? face : -1;
    return out;
}

// ---------------------------------------------------------------------------------------------
// A slot line

CSaveLoadSelectButton::CSaveLoadSelectButton() {
    pressSound = 0;
    // Draw sets colour and anchor again for each text, so of this look the glyph size and the
    // effect are what lasts.
    for (CTextLabel& text : texts) SetLook(text, 20.0f, 14, kAnchorTopLeft);
    latestLabel.marker = 1;
}

void CSaveLoadSelectButton::Fill(const SSaveSlotHeader* source, int slot, bool enabled) {
    // Copied, not referenced: a change in the caller's header reaches the line at the next Fill,
    // which the window's refill flag can ask for.
    header = source != nullptr ? *source : SSaveSlotHeader{};
    slotNumber = slot;
    SetEnabled(enabled);
}

void CSaveLoadSelectButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int look = GetVisualState();
    // The slot line's face in the button's state: dark under the light texts of a line at rest,
    // lit under the dark ones of the line hovered or pressed.
    SetSaveSlotButtonFace(&plate, At(at, 0, 0), {static_cast<float>(width), static_cast<float>(height)}, look);
    QueueControlPrims(&plate);

    const SSaveLineTexts shown = BuildSaveLineTexts(header, slotNumber, IsEnabled());
    const int colour = IsHovered() || IsPressed() ? 15 : 14;
    auto draw = [&](std::size_t i, const char* text, int colourSlot, int anchor, int dx, int dy) {
        CTextLabel& label = texts[i];
        label.text = text;
        label.colourSlot = colourSlot;
        label.anchor = anchor;
        label.Draw(0, kDrawKeyDefault, at.x + dx, at.y + dy, 0, 0);
    };
    draw(0, shown.number, 13, kAnchorCentre, 22, 18);
    if (shown.versionNotice) draw(5, GetSystemText(kVersionNoticeText), colour, kAnchorTopCentre, 169, 48);
    // An unreadable header ends here, leaving the number and, where it applies, the version
    // notice.
    if (!shown.readable) return;

    draw(1, shown.officerName, colour, kAnchorTopCentre, 80, 8);
    // The plate is 80 wide and the face 72, placed 4 further in on both axes, which leaves an even
    // border of 4.
    SetPlateSprite(&portraitPlate, At(at, 40, 32), {80.0f, 80.0f});
    QueueControlPrims(&portraitPlate);
    if (shown.portrait >= 0 && DrawBushouFace(&portrait, shown.portrait, At(at, 44, 36), {72.0f, 72.0f})) {
        QueueControlPrims(&portrait);
    }
    draw(2, shown.scenarioLine, colour, kAnchorTopLeft, 140, 36);
    draw(3, shown.date, colour, kAnchorTopRight, 320, 58);
    SetPanelFrame(&separator, At(at, 130, 81), 200.0f);
    QueueControlPrims(&separator);
    draw(4, shown.fileTime, colour, kAnchorTopLeft, 130, 88);

    modeLabel.SetText(shown.mode);
    modeLabel.marker = shown.modeMarker;
    modeLabel.parent = this;
    modeLabel.x = 130;
    modeLabel.y = 6;
    modeLabel.width = 128;
    modeLabel.height = 24;
    modeLabel.Draw();
    // The latest label starts at 258, where the mode label ends (130 + 128), and stops at 330 like
    // the separator, so widening one means moving the other.
    if (shown.latest) {
        latestLabel.SetText(GetSystemText(kLatestText));
        latestLabel.marker = 1;
        latestLabel.parent = this;
        latestLabel.x = 258;
        latestLabel.y = 6;
        latestLabel.width = 72;
        latestLabel.height = 24;
        latestLabel.Draw();
    }
}

// ---------------------------------------------------------------------------------------------
// The window

CSaveLoadSelectWinBase::CSaveLoadSelectWinBase() {
    layer = kSaveLoadWindowLayer;
    SetLook(officerName, 24.0f, 9, kAnchorTopLeft);
    for (std::size_t r = 0; r < labels.size(); ++r) {
        SetLook(labels[r], 24.0f, 13, kAnchorTopCentre);
        // The window's Draw never sets an anchor, so the alignment from DetailBox is fixed here:
        // right for rows 0-6, centred for the rest.
        SetLook(values[r], 24.0f, 9, DetailBox(static_cast<int>(r)).valueAnchor);
    }
    SetLook(comment, 20.0f, 9, kAnchorCentre);
}

// The array and its headers stay the caller's and must outlive their use here, since
// FindLatestSlot writes to them and FillLines reads them on each scroll. The new length takes
// effect when FindLatestSlot copies it to slotCount.
void CSaveLoadSelectWinBase::SetSlotList(SSaveSlotHeader* const* headers, int count) {
    slotList = headers;
    listLength = headers != nullptr ? std::max(count, 0) : 0;
}

void CSaveLoadSelectWinBase::FindLatestSlot() {
    slotCount = listLength;
    initialIndex = 0;
    if (slotCount <= 0) return;
    // Marks from an earlier search are wiped first; otherwise two lines could carry the latest
    // label.
    for (int i = 0; i < slotCount; ++i) slotList[i]->fileTime[6] = 0;
    int latest = -1;
    for (int i = 0; i < slotCount; ++i) {
        const SSaveSlotHeader& header = *slotList[i];
        if (!IsSaveHeaderReadable(header)) continue;
        // Compares the first six elements in turn, so the earliest one that differs decides: {9,
        // 5, 1, ...} beats {9, 4, 30, ...}. The mark and the slot number behind them stay out of
        // it.
        if (latest < 0 || std::lexicographical_compare(slotList[latest]->fileTime.begin(),
                                                       slotList[latest]->fileTime.begin() + 6,
                                                       header.fileTime.begin(), header.fileTime.begin() + 6)) {
            latest = i;
        }
    }
    // Without a readable header nothing is marked and the list starts at entry 0.
    if (latest < 0) return;
    slotList[latest]->fileTime[6] = 1;
    initialIndex = latest;
}

void CSaveLoadSelectWinBase::FillLines() {
    for (int i = 0; i < kSaveSlotLineCount; ++i) {
        const int entry = top + i;
        // A list shorter than the page leaves null here, and the line then shows the empty header.
        const SSaveSlotHeader* source = entry >= 0 && entry < slotCount ? slotList[entry] : nullptr;
        int slot = kNoSaveSlot;
        // When saving, the list position is the slot number, so the caller's list must hold the
        // slots in order without gaps. When loading, the number travels in the header, so the list
        // may leave slots out.
        if (saveMode) {
            slot = entry;
        } else if (source != nullptr) {
            slot = source->fileTime[7];
        }
        // Loading asks for a valid header, not a readable one, so a line with an unsupported
        // version stays enabled and shows its version notice.
        const bool enabled = saveMode || (source != nullptr && IsSaveHeaderValid(*source));
        lines[static_cast<std::size_t>(i)].Fill(source, slot, enabled);
    }
}

void CSaveLoadSelectWinBase::Open() {
    layer = kSaveLoadWindowLayer;
    SetIdAndRect(-1, InitCenteredDialogRect());
    CCmnWindow::Open();
    closeRequested_ = false;
    // The page starts at the initial entry unless that would run past the end. Of 50 slots, entry
    // 10 gives top 10 and cursor 0, while entry 48 gives top 46 and cursor 2.
    if (slotCount > kSaveSlotLineCount) {
        if (initialIndex < slotCount - kSaveSlotLineCount) {
            top = initialIndex;
            cursor = 0;
        } else {
            top = slotCount - kSaveSlotLineCount;
            cursor = initialIndex - top;
        }
    } else {
        top = 0;
        cursor = initialIndex;
    }
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = 0; i < kSaveSlotLineCount; ++i) {
        CSaveLoadSelectButton& line = lines[static_cast<std::size_t>(i)];
        line.SetId(kSaveLoadLineFirstId + i);
        line.x = 91;
        line.y = kLineY[i];
        line.width = 338;
        line.height = 116;
        AddChild(&line, kWindowLayerCount);
    }
    FillLines();
    refill = false;
    // The bar starts at top, so the first Update finds the two equal and does not fill the lines a
    // second time.
    scrollBar.Setup(kSaveLoadScrollId, this, 437, 27, 16, 488, static_cast<std::uint32_t>(std::max(slotCount, 0)),
                    kSaveSlotLineCount, static_cast<std::uint32_t>(top));
    scrollBar.layer = layer;
    scrollBar.AddToFrame();

    closeButton.Setup(kSaveLoadCloseId, kCloseImageKind, 438, 568, 1.0f);
    const SPrimPoint size = GetSpriteSize(kSaveLoadCloseSprite);
    // If the sprite reports no size, the button keeps the one Setup gave it.
    if (size.x > 0.0f && size.y > 0.0f) {
        closeButton.width = static_cast<int>(size.x);
        closeButton.height = static_cast<int>(size.y);
    }
    AddChild(&closeButton, kWindowLayerCount);
    // The key guide is registered as a view and not as a child, which is why Close has to take it
    // out separately.
    keyGuide.SetText(GetMapScreenText(kKeyGuide));
    keyGuide.parent = this;
    keyGuide.layer = layer;
    layers.AddView(&keyGuide);
}

// Takes things down in the reverse of the order in which Open added them, the base window last.
void CSaveLoadSelectWinBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&keyGuide);
    RemoveChild(&closeButton);
    scrollBar.RemoveFromFrame();
    for (CSaveLoadSelectButton& line : lines) RemoveChild(&line);
    CCmnWindow::Close();
}

void CSaveLoadSelectWinBase::Update() {
    // The scroll bar owns the position and top follows it. This runs before the check on chosen,
    // so a requested refill still happens while the summary is pinned to the chosen line.
    if (static_cast<int>(scrollBar.position) != top || refill) {
        top = static_cast<int>(scrollBar.position);
        FillLines();
        refill = false;
    }
    if (chosen) return;
    detailLine = -1;
    const CCmnControl* hovered = GetWindowLayers().hovered;
    for (int i = 0; i < kSaveSlotLineCount; ++i)
        if (hovered == &lines[static_cast<std::size_t>(i)]) detailLine = i;
}

const SSaveSlotHeader* CSaveLoadSelectWinBase::DetailHeader() const {
    if (detailLine < 0 || detailLine >= kSaveSlotLineCount) return nullptr;
    // Points into the line's own copy, so after a refill the same detailLine yields whichever
    // entry now stands on that line.
    return &lines[static_cast<std::size_t>(detailLine)].header;
}

void CSaveLoadSelectWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // The loop calls UpdateMouse before it reads activated, so the flag keeps the cancel alive
        // even if that call replaces the value set here.
        closeRequested_ = true;
        GetWindowLayers().activated = &closeButton;
    }
}

int CSaveLoadSelectWinBase::RunSaveSlotWindow() {
    // Undoes what a previous run left behind, namely the choice, the hidden close button and the
    // pressed line, so an open window can be run again.
    chosen = false;
    closeButton.SetVisible(true);
    detailLine = -1;
    for (CSaveLoadSelectButton& line : lines) {
        line.SetHovered(false);
        line.SetPressed(false);
    }
    CWindowLayerSet& layers = GetWindowLayers();
    int result = kNoSaveSlot;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        // A pending cancel replaces whatever was clicked in the same frame, then the flag is
        // cleared so that it counts once.
        if (closeRequested_) activated = &closeButton;
        closeRequested_ = false;
        for (int i = 0; i < kSaveSlotLineCount; ++i) {
            if (activated != &lines[static_cast<std::size_t>(i)]) continue;
            result = lines[static_cast<std::size_t>(i)].slotNumber;
            chosen = true;
            chosenLine = i;
            detailLine = i;
            closeButton.SetVisible(false);
        }
        if (chosen && result < kNoSaveSlot) break;
        if (activated == &closeButton) return kNoSaveSlot;
        // A non-zero result from the frame ends the loop and is reported just like a cancel.
        if (RunFrame() != 0) return kNoSaveSlot;
    }
    // Uses up the input that made the choice, so the same click is not taken again by whatever
    // reads the mouse next.
    if (CPadState* pad = FindPadState()) pad->Update();
    if (CMouseState* mouse = FindMouseState()) {
        mouse->pressed = 0;
        mouse->released = 0;
    }
    layers.ClearFocus();
    // Keeps the chosen line looking pressed after the return, until the next run resets it.
    lines[static_cast<std::size_t>(chosenLine)].SetPressed(true);
    return result;
}

void CSaveLoadSelectWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&back, At(at, 75, 6), {850.0f, 530.0f}, true);
    QueueControlPrims(&back);
    SetPlateSprite(&detailPlate, At(at, 469, 27), {223.0f, 340.0f});
    QueueControlPrims(&detailPlate);
    SetPanelFrame(&detailSeparator, At(at, 468, 407), 441.0f);
    QueueControlPrims(&detailSeparator);

    const SSaveSlotHeader* header = DetailHeader();
    const SSaveDetailTexts shown = header != nullptr ? BuildSaveDetailTexts(*header) : SSaveDetailTexts{};
    // Resetting the counter makes the pulse start from its beginning when a summary appears again.
    if (!shown.shown) {
        blink = 0;
        return;
    }
    const int colour = header->forceColor;
    DrawForceFlag(&flag, At(at, 521, 31), colour, Field(header->forceTitle), 255);
    QueueControlPrims(&flag);
    officerName.text = shown.officerName;
    officerName.Draw(0, kDrawKeyDefault, at.x + 545, at.y + 31, 96, 24);
    const SPrimPoint facePosition = At(at, 473, 57);
    const SPrimPoint faceSize{215.0f, 306.0f};
    if (shown.portrait >= 0 && DrawBushouFaceLarge(&portrait, shown.portrait, &facePosition, &faceSize)) {
        QueueControlPrims(&portrait);
    }
    for (int r = 0; r < kSaveLoadDetailRows; ++r) {
        const SDetailBox box = DetailBox(r);
        CTextLabel& label = labels[static_cast<std::size_t>(r)];
        label.text = GetSystemText(shown.labels[static_cast<std::size_t>(r)]);
        label.Draw(0, kDrawKeyDefault, at.x + box.labelX, at.y + box.y, box.labelWidth, 24);
        CTextLabel& value = values[static_cast<std::size_t>(r)];
        value.text = shown.values[static_cast<std::size_t>(r)].data();
        value.Draw(0, kDrawKeyDefault, at.x + box.valueX, at.y + box.y, box.valueWidth, 24);
    }
    comment.text = shown.comment;
    comment.Draw(0, kDrawKeyDefault, at.x + 689, at.y + 385, 0, 0);

    // The map with every city in its owner's colour and the officer's city blinking.
    const SPrimPoint mapAt = At(at, 697, 219);
    const SPrimPoint mapSize{220.0f, 152.0f};
    // If the map image cannot be painted, the city markers below are still drawn.
    if (PaintSprite(&map, kSaveLoadMapSprite, mapAt)) {
        map.SetBox(mapAt, mapSize);
        QueueControlPrims(&map);
    }
    SPrimPoint officerPoint{};
    for (int c = 0; c < kSaveLoadMapCities; ++c) {
        const SPrimPoint point = SaveSlotMapCityPoint(c, mapAt);
        CPrimSprt& markBack = cityBacks[static_cast<std::size_t>(c)];
        CPrimSprt& mark = cityMarks[static_cast<std::size_t>(c)];
        const SPrimPoint size = GetSpriteSize(kSaveLoadCityMarker);
        // Half the marker's size is taken off to centre it: a marker 8 wide at x 100 starts at 96.
        // The back sprite uses the same corner.
        const SPrimPoint corner{point.x - size.x / 2.0f, point.y - size.y / 2.0f};
        if (PaintSprite(&markBack, kSaveLoadCityMarkerBack, corner)) QueueControlPrims(&markBack);
        if (PaintSprite(&mark, kSaveLoadCityMarker, corner)) {
            // Owners' colours come from the save's header, so the map shows the saved situation,
            // not the running game's.
            const UiColor tint = GetForceColor(static_cast<unsigned>(header->cityColor[static_cast<std::size_t>(c)]), 255);
            mark.colour = PrimColourOf(tint);
            QueueControlPrims(&mark);
        }
        if (c == shown.city) officerPoint = point;  // the rings close in on the mark's middle
    }
    if (shown.city >= 0) {
        DrawMinimapPulse(&cityFrame, officerPoint, blink);
        QueueControlPrims(&cityFrame);
        // Advances by 2 per draw and wraps from 58 to 0, so one pulse takes 30 draws.
        blink = (blink + 2) % 60;
    } else {
        blink = 0;
    }
}
