/*
 * Keeps the three newest history entries in a short list and draws them as rows stacked upward,
 * with a button that opens the whole history. Init fills the list and remembers the newest index;
 * Update compares that index with the history, lets in one waiting entry at a time and runs the
 * slide; Draw turns the list and the slide into positions. The battle flag must be set before
 * Init, which picks the anchor and the button's place by it.
 */
#include "screens/mapinfo/jishou_log.h"

#include "app/frame_services.h"
#include "battle/war_field.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/jishou.h"
#include "rules/history.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kJishouLogLayer = 7;
constexpr int kJishouButtonKind = 128;
constexpr int kJishouBattleButtonX = 170;
constexpr int kJishouButtonY = -120;
constexpr int kJishouHintText = 1125;
constexpr int kJishouLogHiddenZoom = 5;
// Tied to two other values: the full slide of 10 times 4.8 is 48, exactly one row step. Change one
// and the rows jump when a slide begins.
constexpr float kJishouLogSlideStep = 4.8f;
constexpr float kJishouLogGlyph = 16.0f;
constexpr int kJishouLogTextColour = 7;
constexpr int kJishouLogWrap = 176;
constexpr int kJishouLogOutline = 18;
// The player's officer in the government office hears no log sound.
constexpr int kJishouOfficeLocation = 1;

// Null for an index outside the history's array, which covers the negative index of a missing
// entry.
const CJishou* JishouEntryAt(int index) {
    return index >= 0 && index < CGame::kJishouCapacity ? &GetGameData().jishous[static_cast<std::size_t>(index)]
                                                       : nullptr;
}

bool JishouLogSoundAllowed() {
    const CGame& game = GetGameData();
    const int player = ReadBushouId(game.player.bushouId);
    // A negative id means no player officer; the sound is allowed, and the officer array must not
    // be indexed.
    if (player < 0) return true;
    return game.bushous[static_cast<std::size_t>(player)].locationKind != kJishouOfficeLocation;
}

}  // namespace

// Tests only the last byte of the fixed field: a zero there guarantees that the string ends inside
// it, so the pointer can be handed on as a C string.
const char* GetJishouShownTitle(const CJishou& entry) {
    return entry.title[CJishou::kTitleSize - 1] == '\0' ? entry.title.data() : "";
}

const char* GetJishouShownText(const CJishou& entry) {
    return entry.text[CJishou::kTextSize - 1] == '\0' ? entry.text.data() : "";
}

CMainJishouLogWinBase::CMainJishouLogWinBase() { layer = kJishouLogLayer; }

bool CMainJishouLogWinBase::Init() {
    const SAnchor anchor = battle ? GetBattleJishouLogWinAnchor() : GetJishouLogWinAnchor();
    x = anchor.x;
    y = anchor.y;
    CCmnWindow::Open();
    SetActive(false);
    SetVisible(false);
    historyButton.Setup(kJishouHistoryButtonId, kJishouButtonKind, battle ? kJishouBattleButtonX : 0, kJishouButtonY,
                        1.0f);
    historyButton.SetVisible(false);
    historyButton.SetClickHandler(this, &CMainJishouLogWinBase::OnHistoryClick);
    historyButton.parent = this;
    historyButton.layer = layer;
    GetWindowLayers().AddView(&historyButton);
    lastShown = GetJishouIndex(0);
    shownCount = 0;
    shown = {};
    // Goes from the third newest to the newest, since each PushFront moves the earlier ones back;
    // the newest ends at shown[0].
    for (int n = kJishouLogShown - 1; n >= 0; --n) {
        const CJishou* entry = JishouEntryAt(GetJishouIndex(n));
        if (entry != nullptr) PushFront(entry);
    }
    rowCount = kJishouLogShown;
    historyButton.SetVisible(true);
    return true;
}

// The button was added to the layers as a view of its own in Init, so it is removed here
// separately from the window.
void CMainJishouLogWinBase::Close() {
    GetWindowLayers().RemoveView(&historyButton);
    CCmnWindow::Close();
}

void CMainJishouLogWinBase::PushFront(const CJishou* entry) {
    // Shifts from the far end so that no pointer is overwritten before it is copied: pushing d
    // onto {c, b, a} gives {d, c, b} and drops a.
    for (int i = kJishouLogShown - 1; i > 0; --i) shown[static_cast<std::size_t>(i)] = shown[static_cast<std::size_t>(i - 1)];
    shown[0] = entry;
    if (shownCount < kJishouLogShown) ++shownCount;
}

void CMainJishouLogWinBase::Update() {
    // Two units an update, so a slide of 10 lasts five updates. It is lowered first, so the update
    // that ends one slide can already let in the next entry.
    slide = slide > 2 ? slide - 2 : 0;
    const int newest = GetJishouIndex(0);
    if (newest != lastShown) {
        int n = newest - lastShown;
        // The history index wraps round. If the capacity were 100, going from 98 to 2 would give
        // -96 + 100 = 4 new entries.
        if (n < 0) n += CGame::kJishouCapacity;
        const bool sound = JishouLogSoundAllowed();
        for (int k = n - 1; k >= 0; --k) {
            const int index = GetJishouIndex(k);
            const CJishou* entry = JishouEntryAt(index);
            // Goes from the oldest unseen entry to the newest. The first one accepted starts a
            // slide, which makes the rest of the loop pass over the others; lastShown stops at the
            // accepted entry, so later updates find them again. Entries of another kind never move
            // lastShown.
            if (entry == nullptr || entry->entryCode != 0 || slide > 0) continue;
            PushFront(entry);
            slide = kJishouLogSlide;
            // Only the sound depends on the window being visible; the entry joins the list either
            // way.
            if (IsVisible() && sound && !frame_services::IsQuitRequested()) (void)PlaySe(kJishouLogSound, 1.0f);
            lastShown = index;
        }
    }
    historyButton.Update();
    if (GetWindowLayers().GetHoveredControlId() == kJishouHistoryButtonId)
        SetFrameHintText(GetSystemText(kJishouHintText));
}

void CMainJishouLogWinBase::Draw() {
    drawnRows = 0;
    if (!IsVisible()) return;
    if (!battle && GetStage().cameraCtrl.ZoomLevel() >= kJishouLogHiddenZoom) return;
    if (const CWarField* root = GetWarField(); battle && root != nullptr && root->hideBattleWindows) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float s = static_cast<float>(slide) * kJishouLogSlideStep;
    for (int i = 0; i < kJishouLogRowPrims; ++i) {
        SRowPrims& row = rows_[static_cast<std::size_t>(i)];
        const CJishou* entry = i < shownCount ? shown[static_cast<std::size_t>(i)] : nullptr;
        const bool drawn = entry != nullptr && GetJishouIndex(i) >= 0 && i < rowCount && entry->entryCode == 0 &&
                           (i != 0 || slide == 0);
        if (!drawn) {
            continue;
        }
        // At the start of a slide s is 48, so the entry just moved to row 1 is drawn at y - 48 +
        // 48, where it stood as row 0, and then climbs 9.6 an update.
        const float top = static_cast<float>(at.y - kJishouLogRowStep * i) + s;
        const int colour = entry->colorId;
        DrawForceFlag(&row.flag, {static_cast<float>(at.x), top + 4.0f}, colour, GetJishouShownTitle(*entry), 255);
        QueueControlPrims(&row.flag);
        CTextLabel& text = texts_[static_cast<std::size_t>(i)];
        text.SetText(GetJishouShownText(*entry));
        text.glyphSize = kJishouLogGlyph;
        text.colourSlot = kJishouLogTextColour;
        text.effectColourSlot = kJishouLogOutline;
        text.lineSpacing = 4.0f;
        text.wrap = 1;
        text.wrapWidth = static_cast<float>(kJishouLogWrap);
        text.Draw(0, -1, at.x + 22, static_cast<int>(top) + 6, kJishouLogWrap, kJishouLogRowStep);
        ++drawnRows;
    }
    // Needs all three rows, so the button is also hidden while a slide holds back row 0.
    historyButton.SetVisible(drawnRows >= kJishouLogShown);
}

void CMainJishouLogWinBase::OnHistoryClick() {
    if (battle) OpenJishouRirekiFromBattle();
    else OpenJishouRirekiFromMap();
}
