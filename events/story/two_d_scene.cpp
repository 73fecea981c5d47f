// The two-dimensional command scene's pages, its page step and its run.
#include "events/story/two_d_scene.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/xls_binary.h"
#include "data/bushou.h"
#include "data/environment.h"
#include "data/game.h"
#include "events/story/event_manager.h"
#include "events/story/event_operands.h"
#include "events/story/event_sound.h"
#include "render/render_manager.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/choice_box.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/yes_no_box.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int k2DAutoOption = 1;
constexpr int k2DKeyEnter = 40;
constexpr int k2DKeySpace = 44;
constexpr int k2DKeyPadEnter = 88;
// In auto mode a text page is left on the tenth step after the window has settled and the page's
// wait has run out.
constexpr int k2DAutoEvery = 10;
// Stands in for a negative operand in the commands that take a frame count.
constexpr int k2DDefaultFrames = 30;
constexpr int k2DMusicFadeMs = 1000;
constexpr int k2DVoiceFadeMs = 100;
constexpr int k2DLastVoice = 4014;
constexpr int k2DSoundLimit = 1280;
constexpr int k2DTrackLimit = 200;
constexpr int k2DAutoPicture = 170;
constexpr int k2DSkipPicture = 169;
constexpr int k2DItemPictures = 256;
constexpr int k2DEffectLayer = 13;
constexpr int k2DKeyGuideInset = 4;
constexpr int k2DKeyGuideGap = 8;

bool g_2dLogging = false;
std::vector<std::string> g_2dLog;
// These two flags outlive a single scene: the kept message is handed from one scene to the next
// one's first page, and auto mode stays as the player last set it.
bool g_2dKeptMessage = false;
bool g_2dAutoMode = false;

void Note2D(const std::string& line) {
    if (g_2dLogging) g_2dLog.push_back(line);
}

int TwoDAutoOption() { return GetEnvironment().playConfig[k2DAutoOption]; }

// An officer operand of a page: 1300 + n is slot n of the running event.
int TwoDOfficer(int value) {
    const EventContext* c = GetEventContext();
    EventOfficerSlots slots{};
    // With no event running every slot is -1, so a slot operand finds no officer. Any result
    // outside the valid officer ids is also turned into -1.
    slots.fill(-1);
    if (c != nullptr) slots = c->officerSlots;
    const int id = ResolveCommandOfficer(slots, static_cast<std::uint32_t>(value));
    return id >= 0 && id < kMessageNoOfficer ? id : -1;
}

// City values 60 and 61 are the player officer's home and present city, 62 none.
int TwoDCity(int value) {
    if (value < 60) return value;
    if (value > 61) return -1;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    return ReadCityId(value == 60 ? player->cityId : player->presentCityId);
}

void TwoDSetArguments(const S2DScenePage& page) {
    CMessageManager& mm = GetMessageManager();
    // Arguments of the page before must not show through in this page's text.
    mm.ClearArgs();
    for (int n = 0; n < 4; ++n) mm.SetBushouArg(TwoDOfficer(page.Col(19 + n)), n);
    for (int n = 0; n < 6; ++n) {
        const int kind = page.Col(23 + n);
        const int value = page.Col(29 + n);
        // The kind selects both the argument type and its index. Kind 12 with value 60 puts the
        // player officer's home city into city argument 2, and kind 0 fills officer argument 4,
        // after the four set above. Kinds outside the listed ranges are ignored.
        if (kind == 0) mm.SetBushouArg(TwoDOfficer(value), 4);
        else if (kind >= 5 && kind <= 9) mm.SetForceArg(value, kind - 5);
        else if (kind >= 10 && kind <= 14) mm.SetCityArg(TwoDCity(value), kind - 10);
        else if (kind >= 15 && kind <= 19) mm.SetItemArg(value, kind - 15);
    }
}

// The auto-advance delay of the text-speed setting.
int TwoDDelay() {
    const int option = TwoDAutoOption();
    // Step takes 2 off at a time, so 360 lasts 180 steps, 180 lasts 90 and 2 lasts one. Option 0
    // gives no delay because PageReady then waits for the player instead.
    return option == 0 ? 0 : option == 1 ? 360 : option == 2 ? 180 : 2;
}

}  // namespace

int Get2DSceneMessageBase(int scenario) {
    const bool additional = (scenario >= 60 && scenario <= 62) || (scenario >= 68 && scenario <= 70) ||
                            (scenario >= 80 && scenario <= 82) || scenario == 84 || scenario == 85 ||
                            (scenario >= 87 && scenario <= 95);
    // The page's text number plus 1 is added to this base: text 0 is message 30001 in scenario 63
    // and 60001 in scenario 69.
    return additional ? 60000 : 30000;
}

std::vector<S2DScenePage> Load2DScenePages(std::span<const std::uint8_t> table) {
    CXLSBinary xls;
    std::vector<S2DScenePage> pages;
    if (!xls.XlsAttach(table.data(), table.size()) && !xls.IsAttached()) return pages;
    // A table with too many rows gives no pages at all, and the scene then ends on its first step.
    if (xls.RowCount() > k2DScenePages) return pages;
    pages.resize(xls.RowCount());
    for (std::uint32_t row = 0; row < xls.RowCount(); ++row)
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(k2DSceneColumns); ++c) {
            // Cells of another type, or without an address, leave the column at the page's initial
            // value.
            if (xls.ColumnType(c) != kXlsValue16) continue;
            const std::uint8_t* cell = xls.XlsCellAddress(row, c);
            if (cell == nullptr) continue;
            // Low byte first, and read as signed, so the bytes FF FF become -1, the value the page
            // columns use for nothing.
            pages[row].cols[c] = static_cast<std::int16_t>(cell[0] | (cell[1] << 8));
        }
    return pages;
}

void Set2DSceneKeptMessage(bool kept) { g_2dKeptMessage = kept; }

void Set2DSceneAutoMode(bool on) { g_2dAutoMode = on; }

bool Is2DSceneAutoMode() { return g_2dAutoMode; }

void Start2DSceneLog() {
    g_2dLog.clear();
    g_2dLogging = true;
}

std::vector<std::string> Take2DSceneLog() {
    g_2dLogging = false;
    // Taking the log also empties it and ends the recording.
    return std::exchange(g_2dLog, {});
}

namespace {

// One of the message window's picture parts shown (the id in range) or faded out.
template <class Picture>
void TwoDShowPicture(CCmnTransparency& group, Picture& picture, int id, bool inRange) {
    FadeMessageGroup(group, inRange);
    // When fading out, the old picture stays set, so it is the one seen disappearing.
    if (inRange) picture.SetStill(id);
}

}  // namespace

void C2DSceneKeyGuide::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetKeyGuideFrame(&plate, {static_cast<float>(at.x), static_cast<float>(at.y)},
                     {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&plate);
    // The inset comes off both sides, so the label is 8 pixels narrower and lower than the plate.
    label.Draw(0, kDrawKeyDefault, at.x + k2DKeyGuideInset, at.y + k2DKeyGuideInset, width - 2 * k2DKeyGuideInset,
               height - 2 * k2DKeyGuideInset);
}

void C2DCommandData::RememberStartBackgrounds(const CStillBgWinMgr& stills) {
    startBackgrounds.clear();
    for (const SStillBgEntry& e : stills.stack) startBackgrounds.push_back(e.id);
}

// True while the stack holds the same ids in the same order as at the start. Step uses this to
// choose between pushing a background and replacing the top one, which keeps the starting
// backgrounds underneath.
bool C2DCommandData::ShowsStartBackgrounds(const CStillBgWinMgr& stills) const {
    if (stills.stack.size() != startBackgrounds.size()) return false;
    for (std::size_t i = 0; i < startBackgrounds.size(); ++i)
        if (stills.stack[i].id != startBackgrounds[i]) return false;
    return true;
}

void C2DCommandData::StopEffects() {
    for (CEffectSlot*& slot : effects) ReleaseEffectSlot(slot);
}

// Gate for normal play: once the event skip bit is set, nothing more is carried out.
// RunSkippingCommand calls ApplyCommand directly because the bit is already on by then.
void C2DCommandData::RunCommand(int code, int operand) {
    if (IsEventSkipBitSet()) return;
    ApplyCommand(code, operand);
}

void C2DCommandData::ApplyCommand(int code, int operand) {
    const int frames = operand < 0 ? k2DDefaultFrames : operand;
    switch (code) {
        case 1:
            // The scene's own tracks play softly under the texts; tracks of 200 and above at full volume.
            if (operand >= 0) PlayBgm(RemapEventTrack(operand), operand < k2DTrackLimit ? 0.5f : 1.0f);
            break;
        case 2:
            if (operand >= 0 && operand < k2DSoundLimit) (void)PlaySe(operand, 1.0f);
            break;
        case 3: StopBgm(k2DMusicFadeMs); break;
        case 4: StopAllSe(0); break;
        case 6:
            // Ends the run after the current step. In normal play the page's remaining commands
            // and its text are still handled; operand 0 leaves the message window open for the
            // next scene.
            done = true;
            keepMessage = operand == 0;
            break;
        case 7: pageWait = frames; break;
        case 8: FadeInScreenAndWait(static_cast<std::uint32_t>(frames)); break;
        case 9: FadeOutScreenAndWait(static_cast<std::uint32_t>(frames)); break;
        case 12:
            if (CStillBgWinMgr* m = GetStillBgWinMgr()) (void)m->PopBackground();
            break;
        case 14:
            if (operand >= 0 && operand <= k2DLastVoice) {
                // The running voice is cut before the next starts, so two spoken lines do not
                // overlap.
                StopVoice(3u, 0);
                lastVoice = PlayVoice(operand);
            }
            break;
        case 15: StopVoice(3u, k2DVoiceFadeMs); break;
        case 16: {
            CMessageWin& win = GetMessageWin();
            TwoDShowPicture(win.stillFade, win.still, operand, operand >= 0 && operand <= kLastStillId);
            break;
        }
        case 17: {
            CMessageWin& win = GetMessageWin();
            const bool shown = operand >= 0 && operand < k2DItemPictures;
            FadeMessageGroup(win.itemFade, shown);
            if (shown) win.item.SetItem(operand);
            break;
        }
        case 18: {
            CMessageWin& win = GetMessageWin();
            TwoDShowPicture(win.smallStillFade, win.smallStill, operand, operand >= 0 && operand <= kLastSmallStillId);
            break;
        }
        // A negative operand is no jump, and the run goes on with the following page.
        case 19: nextOverride = operand; break;
        case 20:
        case 21:
        case 22:
        case 23: {
            // Command 20 tests bit 1, which answer 0 sets, and command 21 tests bit 2, set by
            // answer 1. The bit is cleared once used, so an old answer cannot steer a later
            // choice.
            const std::uint32_t bit = 1u << (code - 19);
            if ((choiceFlags & bit) != 0) {
                nextOverride = operand;
                choiceFlags &= ~bit;
            }
            break;
        }
        case 24: {
            // The first column of the next two rows holds the answer texts, not backgrounds. On
            // page 10 the answers come from rows 11 and 12, and the run goes on at 13. A row past
            // the end gives no text.
            for (int i = 0; i < 2; ++i) {
                const int at = current + 1 + i;
                const int value = at < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(at)].Col(0) : -1;
                choiceTexts[static_cast<std::size_t>(i)] = value < 0 ? -1 : messageBase + value + 1;
            }
            choiceMode = true;
            nextOverride = current + 3;
            break;
        }
        case 25: choiceMode = true; break;
        case 26:
            if (CFrame* frame = GetCurrentFrame(); frame != nullptr && operand >= 0) frame->displayValue = operand;
            break;
        case 27:
        case 28:
        case 29: {
            CEffectSlot*& slot = effects[static_cast<std::size_t>(code - 27)];
            // The earlier effect must go first, since the slot holds the handle StopEffects uses
            // to end it.
            ReleaseEffectSlot(slot);
            if (CRenderManager* manager = GetRenderManager())
                slot = manager->PlayEffectAtOrigin(k2DSceneEffectBase + operand, &slot, k2DEffectLayer);
            break;
        }
        case 30:
        case 31:
        case 32: ReleaseEffectSlot(effects[static_cast<std::size_t>(code - 30)]); break;
        default: break;
    }
}

// Carries out only what must still hold after a skip: music, sounds and voice stop, a background
// is popped, and jumps are followed. Texts, fades, waits and new sounds are left out.
void C2DCommandData::RunSkippingCommand(int code, int operand) {
    switch (code) {
        case 3:
        case 4:
        case 12:
        case 15: ApplyCommand(code, operand); break;
        case 6:
            done = true;
            keepMessage = operand == 0;
            break;
        case 19:
        // No question is asked while skipping, so this jump is taken without testing an answer
        // bit.
        case 20:
        case 22: nextOverride = operand; break;
        // The two answer rows are stepped over here as well, or they would be read as pages.
        case 24: nextOverride = current + 3; break;
        default: break;
    }
}

void C2DCommandData::PressButton(int buttonId) {
    if (buttonId == k2DSceneAutoButton) {
        g_2dAutoMode = !g_2dAutoMode;
        // Restarting the count gives the page its full ten steps after a switch.
        autoCounter = 0;
    } else if (buttonId == k2DSceneSkipButton) {
        // Only a yes skips. The scene is not ended here: the next Step still runs the remaining
        // pages' skipping commands.
        if (RunYesNoBox(GetMessage(k2DSceneSkipQuestion), false)) {
            SetEventSkipBit(true);
            skipMode = true;
        }
    }
}

bool C2DCommandData::PageReady() {
    if (firstPage) return true;
    // A message window still opening or paging waits the scene too.
    if (GetMessageWin().IsBusy() || pageWait > 0) return false;
    // A previous page without text has nothing to read, so the run passes on without input.
    if (previous < 0 || previous >= static_cast<int>(pages.size()) || pages[static_cast<std::size_t>(previous)].Col(8) == -1)
        return true;
    // The counter is reset as it fires, so each text page gets its own ten steps. This branch
    // comes first, so the text-speed delay has no say in auto mode.
    if (g_2dAutoMode) return ++autoCounter >= k2DAutoEvery ? (autoCounter = 0, true) : false;
    if (TwoDAutoOption() != 0 && autoDelay <= 0) return true;
    const CMouseState* mouse = FindMouseState();
    return (mouse != nullptr && (mouse->IsClick(kMouseLeft) || mouse->IsClick(kMouseRight))) ||
           IsPadKeyPressed(k2DKeyEnter) || IsPadKeyPressed(k2DKeyPadEnter) || IsPadKeyPressed(k2DKeySpace);
}

// One turn of the scene: count down, wait until the page may be left, then set background and
// faces, put the old text away, run up to five commands and show the new text. The commands come
// before the text because they can turn it into a choice or set the next page.
void C2DCommandData::Step() {
    // The reading delay starts to fall only after the page's own wait is used up. A wait of 30
    // lasts 15 steps.
    if (pageWait > 0) pageWait = std::max(0, pageWait - 2);
    else autoDelay = std::max(0, autoDelay - 2);
    if (skipMode) {
        // The rest of the pages run their skipping commands, no text shown.
        for (int guard = 0; !done && guard < k2DScenePages && current < static_cast<int>(pages.size()); ++guard) {
            const S2DScenePage& page = pages[static_cast<std::size_t>(current)];
            for (int k = 0; k < 5 && !done; ++k)
                if (page.Col(9 + k) >= 0) RunSkippingCommand(page.Col(9 + k), page.Col(14 + k));
            current = nextOverride >= 0 ? std::exchange(nextOverride, -1) : current + 1;
        }
        done = true;
        return;
    }
    if (!PageReady()) return;
    if (current >= k2DScenePages || current >= static_cast<int>(pages.size())) {
        done = true;
        return;
    }
    const S2DScenePage& page = pages[static_cast<std::size_t>(current)];
    // Only the page just played is compared, so consecutive pages with the same background cause
    // no new transition.
    const int before = previous >= 0 && previous < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(previous)].Col(0) : -1;
    if (page.Col(0) >= 0 && page.Col(0) != before) {
        // Over the backgrounds the scene began with the page's background comes next; over one of
        // the scene's own it takes that one's place with a transition.
        if (CStillBgWinMgr* m = GetStillBgWinMgr()) {
            if (ShowsStartBackgrounds(*m)) (void)m->PushBackground(page.Col(0), 0);
            else (void)m->ReplaceTopBackground(page.Col(0));
        }
    }
    CMessageWin& win = GetMessageWin();
    bool endsKeeping = false;
    // A page that ends the scene with its message kept leaves the faces in the window untouched.
    for (int k = 0; k < 5; ++k) endsKeeping = endsKeeping || (page.Col(9 + k) == 6 && page.Col(14 + k) == 0);
    if (firstPage && g_2dKeptMessage) {
        // The flag serves one first page only; the faces left by the scene before stay in place
        // for it.
        g_2dKeptMessage = false;
    } else if (!endsKeeping) {
        for (int slot = 0; slot < 3; ++slot) {
            const int officer = TwoDOfficer(page.Col(1 + 2 * slot));
            if (officer >= 0) win.faces.SetSpeaker(officer, slot, page.Col(2 + 2 * slot) == 0 ? 0 : 1);
        }
        win.UpdateFaceGroupVisible();
    }
    // The previous page's text (or its choice) is put away before this page's commands run.
    if (textShown) {
        // choiceMode still describes the previous page here, so it must not be reset before this
        // test. After a choice there is no marker or message of this scene to close.
        if (!choiceMode) {
            win.marker.Close();
            win.CloseMessage(false);
        }
        textShown = false;
    }
    firstPage = false;
    choiceMode = false;
    for (int k = 0; k < 5 && !IsEventSkipBitSet(); ++k)
        if (page.Col(9 + k) >= 0) RunCommand(page.Col(9 + k), page.Col(14 + k));
    if (!IsEventSkipBitSet()) {
        // The slot picks the officer and variant columns, so it is held to the three that exist:
        // slot 2 reads columns 5 and 6.
        const int slot = std::clamp(page.Col(7), 0, 2);
        const int speaker = TwoDOfficer(page.Col(1 + 2 * slot));
        const int variant = page.Col(2 + 2 * slot) == 0 ? 0 : 1;
        if (page.Col(8) == -1) {
            // A page without text can still change the speaker's face.
            if (speaker >= 0) win.SetSpeakerFace(speaker, slot, variant);
        } else {
            TwoDSetArguments(page);
            const auto id = static_cast<std::uint32_t>(messageBase + page.Col(8) + 1);
            if (choiceMode) {
                // The answer pointers point into these strings, which must stay alive and
                // unchanged until RunChoiceBox returns.
                std::array<std::string, 2> texts{};
                std::array<const char*, 2> answers{};
                for (int i = 0; i < 2; ++i) {
                    const std::int32_t t = choiceTexts[static_cast<std::size_t>(i)];
                    texts[static_cast<std::size_t>(i)] = t >= 0 ? GetMessage(static_cast<std::uint32_t>(t)) : "";
                    answers[static_cast<std::size_t>(i)] = texts[static_cast<std::size_t>(i)].c_str();
                }
                const std::string question = GetMessage(id);
                const int answer = RunChoiceBox(question.c_str(), 2, answers.data());
                // Kept for the jump commands of a later page. Any result other than 0 or 1 leaves
                // the flags alone.
                if (answer == 0 || answer == 1) choiceFlags |= 1u << (answer + 1);
                Note2D("Choice " + std::to_string(current) + " " + std::to_string(answer));
                textShown = true;
            } else {
                win.SetSpeakerFace(speaker >= 0 ? speaker : kMessageNoOfficer, slot, variant);
                win.SetTextOnly(GetMessage(id));
                // The page marker tells the player that the page waits to be read on.
                win.marker.Open();
                Note2D("Page " + std::to_string(current) + " " + std::to_string(id));
                textShown = true;
            }
        }
    }
    autoDelay = TwoDDelay();
    previous = current;
    current = nextOverride >= 0 ? std::exchange(nextOverride, -1) : current + 1;
    // A last page without text ends the scene at once. With text, the scene stays until PageReady
    // lets the player past it, and the next step then ends it.
    if (current >= static_cast<int>(pages.size()) && pages[static_cast<std::size_t>(previous)].Col(8) == -1) done = true;
}

void C2DCommandData::OpenParts() {
    // The layout follows the clamped screen size. At 1280 x 720 the auto button stands at (1104,
    // 671) and the skip button at (1144, 671).
    const int w = std::clamp(GetScreenWidth(), 1024, 1920);
    const int h = std::clamp(GetScreenHeight(), 720, 1200);
    autoButton.layer = k2DSceneLayer;
    skipButton.layer = k2DSceneLayer;
    autoButton.Setup(k2DSceneAutoButton, k2DAutoPicture, w - 184 + 8, h - 49, 1.0f);
    skipButton.Setup(k2DSceneSkipButton, k2DSkipPicture, w - 184 + 48, h - 49, 1.0f);
    CWindowLayerSet& layers = GetWindowLayers();
    // The layer set is given addresses of members of the scene, so CloseParts must take them out
    // before the scene object goes away.
    layers.AddView(&autoButton);
    layers.AddView(&skipButton);
    // The key guide stands left of the buttons, its foot on theirs.
    keyGuide.SetText(GetGameText(k2DSceneKeyGuideText));
    keyGuide.x = w - 184 - k2DKeyGuideGap - k2DSceneKeyGuideWidth;
    keyGuide.y = h - 49 + 24 - k2DSceneKeyGuideHeight;
    keyGuide.width = k2DSceneKeyGuideWidth;
    keyGuide.height = k2DSceneKeyGuideHeight;
    keyGuide.layer = k2DSceneLayer;
    keyGuide.SetVisible(true);
    layers.AddView(&keyGuide);
}

void C2DCommandData::CloseParts() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&keyGuide);
    layers.RemoveView(&autoButton);
    layers.RemoveView(&skipButton);
}

// Returns false only when there is no table for n; a scene passed over because of the skip bit, or
// ended early, still counts as run.
bool Run2DCommandScene(int n) {
    const std::span<const std::uint8_t> table = GetSceneTableItem(n);
    if (table.empty()) return false;
    if (IsEventSkipBitSet()) return true;
    C2DCommandData scene;
    scene.pages = Load2DScenePages(table);
    // Must come before the first step, which may already push a background.
    if (const CStillBgWinMgr* m = GetStillBgWinMgr()) scene.RememberStartBackgrounds(*m);
    scene.messageBase = Get2DSceneMessageBase(GetGameData().state.scenarioNo);
    scene.layer = k2DSceneLayer;
    scene.OpenParts();
    CWindowLayerSet& layers = GetWindowLayers();
    while (!scene.done) {
        layers.UpdateMouse();
        const int pressed = layers.GetActivatedControlId();
        if (pressed == k2DSceneAutoButton || pressed == k2DSceneSkipButton) {
            // Clearing the activation makes one press act once; otherwise the toggle could flip
            // again on the next pass.
            layers.activated = nullptr;
            scene.PressButton(pressed);
        }
        scene.Step();
        if (scene.done) break;
        // A nonzero result leaves the loop early, and the clean-up below still runs.
        if (RunFrame() != 0) break;
    }
    StopVoice(3u, k2DVoiceFadeMs);
    // Effects started by the pages and not stopped by a command end with the scene.
    scene.StopEffects();
    GetMessageWin().marker.Close();
    // Undoes what command 26 may have set on the frame.
    if (CFrame* frame = GetCurrentFrame()) frame->displayValue = 0;
    scene.CloseParts();
    if (scene.keepMessage) {
        // The window stays open, and the next scene's first page finds its faces in place.
        g_2dKeptMessage = true;
    } else {
        GetMessageWin().CloseMessage(true);
    }
    // Leaves the bit on after a skip, so a following scene returns at once without opening its
    // parts.
    if (scene.skipMode) SetEventSkipBit(true);
    return true;
}
