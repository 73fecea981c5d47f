/*
 * Runs the save and load dialogues, from choosing a slot to writing or reading it, and reports
 * whether that succeeded. Each flow probes the slots into SSlotHeaders, then holds a CFlowScope
 * that opens the window and changes shared state on construction and undoes this on destruction.
 * Inside the scope it loops until a slot succeeds or the window returns an index outside the
 * slots. The window works with pointers into the headers, so the headers and the window are
 * declared before the scope and outlive it.
 */
#include "ui/system/save_load_flow.h"

#include <array>
#include <cstring>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "data/system_data.h"
#include "rules/game_start.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/save_load_win.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSavedSound = 7;
constexpr int kFailedSound = 9;

using CSaveLoadWindow = CCmnAnimeWindowWithFilter<CSaveLoadSelectWinBase>;

// A message of the flows: the slot's number in the first number slot, the others cleared.
const char* SlotMessage(int id, int slot) {
    // Slots count from 0 in code and from 1 in messages, so slot 0 reads as 1.
    GetMessageManager().SetNumberArgs(slot + 1, 0, 0, 0, 0);
    return GetMessage(static_cast<std::uint32_t>(id));
}

// The flows' sounds play only while the game runs on and the effects are on.
void PlayFlowSound(int sound) {
    if (IsQuitRequested()) return;
    (void)PlaySe(sound, 1.0f);
}

void ShowAndClose(int id, int slot) {
    CMessageWin& messages = GetMessageWin();
    messages.ShowMessage(SlotMessage(id, slot));
    messages.CloseMessage(true);
}

// The 50 headers of one flow, each carrying its slot index, and the list the window shows.
struct SSlotHeaders {
    std::array<SSaveSlotHeader, kSaveSlotCount> headers{};
    // Points into the array above, so a copy of this struct would still refer to the original's
    // headers.
    std::vector<SSaveSlotHeader*> list;

    explicit SSlotHeaders(bool saving) {
        list.reserve(kSaveSlotCount);
        for (int slot = 0; slot < kSaveSlotCount; ++slot) {
            SSaveSlotHeader& header = headers[static_cast<std::size_t>(slot)];
            // Gives the header a defined content even when the probe below fails.
            InitSaveHeader(header);
            const bool valid = ProbeSaveSlot(slot, &header);
            // The last element carries the slot index; it is written after the probe, which is
            // handed the same header.
            header.fileTime[7] = static_cast<std::uint16_t>(slot);
            // Saving offers every slot, loading only the valid ones. With three valid saves the
            // load list has three entries, while headers is still indexed by slot number.
            if (saving || valid) list.push_back(&header);
        }
    }
};

// What the opening changed and the closing puts back.
class CFlowScope {
public:
    CFlowScope(CSaveLoadWindow& window, bool saving, SSlotHeaders& slots) : window_(window) {
        SetCloseAllowed(false);
        // The old value is kept for the destructor, and the flag stays 0 while the flow runs
        // unless something else changes it.
        savedEvents_ = EventsSuppressed;
        EventsSuppressed = 0;
        if (CFilterWinMgr* manager = GetFilterWinMgr()) {
            manager->Caption().captionImage = saving ? kSaveCaptionGuide : kLoadCaptionGuide;
            manager->Caption().SetVisible(true);
            // A filter that is already visible is left as it is; openedFilter_ records whether the
            // destructor has to close it.
            if (!manager->IsVisible()) {
                manager->SetVisible(true);
                manager->filterWindow.OwnOpen(manager->filterWindow);
                manager->captionWindow.OwnOpen(manager->captionWindow);
                openedFilter_ = true;
            }
        }
        // The window needs its list before the latest slot can be looked for and before it opens.
        window_.SetSlotList(slots.list.data(), static_cast<int>(slots.list.size()));
        window_.FindLatestSlot();
        window_.saveMode = saving;
        window_.Open();
        window_.OwnOpen(window_);
        WaitAnimeWindows(&window_, true);
    }
    // Starts the closing of the filter, the caption and the window together and waits once. The
    // caption is hidden only after that wait, so it does not vanish in the middle of the
    // animation.
    ~CFlowScope() {
        EventsSuppressed = savedEvents_;
        CFilterWinMgr* manager = GetFilterWinMgr();
        if (openedFilter_ && manager != nullptr) {
            manager->filterWindow.OwnClose(manager->filterWindow);
            manager->captionWindow.OwnClose(manager->captionWindow);
        }
        window_.OwnClose(window_);
        WaitAnimeWindows(&window_, true);
        if (openedFilter_ && manager != nullptr) {
            manager->SetVisible(false);
            manager->Caption().captionImage = -1;
            manager->Caption().SetVisible(false);
        }
        window_.Close();
        SetCloseAllowed(true);
    }
    // A copy would run the closing steps twice.
    CFlowScope(const CFlowScope&) = delete;
    CFlowScope& operator=(const CFlowScope&) = delete;

private:
    CSaveLoadWindow& window_;
    std::uint8_t savedEvents_ = 0;
    bool openedFilter_ = false;
};

}  // namespace

bool SaveGameFlow() {
    SSlotHeaders slots(true);
    CSaveLoadWindow window;
    bool saved = false;
    {
        CFlowScope scope(window, true, slots);
        for (;;) {
            const int slot = window.RunSaveSlotWindow();
            // An index outside the slots means no choice was made; it is the one way out of the
            // loop without a save.
            if (slot < 0 || slot >= kSaveSlotCount) break;
            SSaveSlotHeader& header = slots.headers[static_cast<std::size_t>(slot)];
            const int prompt = IsSaveHeaderValid(header) ? kSaveCommentPromptUsed : kSaveCommentPromptEmpty;
            char comment[kSaveCommentBytes] = {};
            // Leaving the text input returns to the slot choice with nothing written.
            if (!RunTextInput(comment, sizeof comment, SlotMessage(prompt, slot), kSaveCommentCharacters, 1,
                              header.comment.data())) {
                continue;
            }
            (void)SaveSystemData(true);
            if (WriteSaveSlot(slot, comment)) {
                // The game goes on as the saved one will be resumed.
                SettleUnsavedRelationMarks();
                // Probed into a separate header, so a failed probe leaves the listed one
                // untouched.
                SSaveSlotHeader probed;
                InitSaveHeader(probed);
                if (ProbeSaveSlot(slot, &probed)) {
                    probed.fileTime[7] = static_cast<std::uint16_t>(slot);
                    // Assigned in place: the window's list points at this header and so sees the
                    // new save.
                    header = probed;
                    window.FindLatestSlot();
                    window.refill = true;
                }
                PlayFlowSound(kSavedSound);
                ShowAndClose(kSaveDoneMessage, slot);
                saved = true;
                break;
            }
            // A failed write does not end the flow; after the message the player can choose a slot
            // again.
            PlayFlowSound(kFailedSound);
            ShowAndClose(kSaveFailedMessage, slot);
        }
    }
    // The inner block has ended, so the window is closed and the shared state restored before the
    // caller gets the result.
    return saved;
}

bool LoadGameFlow() {
    SSlotHeaders slots(false);
    CSaveLoadWindow window;
    bool loaded = false;
    {
        CFlowScope scope(window, false, slots);
        for (;;) {
            const int slot = window.RunSaveSlotWindow();
            if (slot < 0 || slot >= kSaveSlotCount) break;
            const SSaveSlotHeader& header = slots.headers[static_cast<std::size_t>(slot)];
            // A refused slot leads back to the choice before any question is asked.
            if (!IsSaveHeaderLoadable(header)) {
                ShowAndClose(kLoadRefusedMessage, slot);
                continue;
            }
            CMessageWin& messages = GetMessageWin();
            const bool yes = messages.AskYesNo(SlotMessage(kLoadQuestion, slot));
            messages.CloseMessage(true);
            if (!yes) continue;
            // Reached only after a yes; a failed read reports the error and offers the slots
            // again.
            if (ReadSaveSlot(slot)) {
                loaded = true;
                break;
            }
            PlayFlowSound(kFailedSound);
            ShowAndClose(kLoadFailedMessage, slot);
        }
    }
    return loaded;
}
