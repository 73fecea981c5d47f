/*
 * Runs the message window that belongs to a frame, from attaching its parts to fading them out.
 * AttachToFrame registers every part hidden and empty; a show or ask operation then notes itself
 * through Doubled, sets faces, pictures and name, and hands its text to RunText, which opens the
 * window for each page and blocks while frames run. Operations only start fades: Draw finishes
 * them on later frames by dropping the faded picture and hiding the window. The speaker set by
 * SetSpeakerFace is shared by the name plate and the radar and lasts until CloseMessage or a new
 * attach.
 */
#include "ui/system/message_win.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "app/call_log.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr float kGroupStep = 1.0f / 24.0f;
// Slack for comparing fade values, which are reached by adding float steps and need not hit 0
// exactly.
constexpr float kGroupEpsilon = 0.0000119f;
constexpr int kTextId = 11;
constexpr int kMarkerId = 12;
constexpr int kStillWinId = 13;
constexpr int kRadarId = 303;
constexpr int kSkillId = 304;
constexpr int kItemIdCount = 400;
constexpr int kMessageAboveKey = 10;
constexpr int kFaceLayer = 5;

const SMessageWinDouble* g_double = nullptr;

bool NearFace(float value, float target) { return std::fabs(value - target) <= kGroupEpsilon; }

bool IsOfficer(int id) { return id >= 0 && id < kMessageNoOfficer; }

// Every show and ask goes to the trace; with the double installed also to its log, and the double
// stands in for the window (true).
bool Doubled(const std::string& line) {
    TraceLine(line);
    if (g_double == nullptr) return false;
    if (g_double->note != nullptr) g_double->note(line);
    return true;
}

// A std::string must not be built from a null pointer, so a null text is logged as an empty one.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

void SetIdRect(CCmnControl& view, int id, const SViewRect& rect) {
    view.id = id;
    view.x = rect.x;
    view.y = rect.y;
    view.width = rect.width;
    view.height = rect.height;
}

// Reads g_double unchecked, so it may be called only after Doubled has returned true. A double
// without an answer function says yes.
bool Answer() { return g_double->answer == nullptr || g_double->answer(); }

void AddToLayer(CCmnControl& view, CCmnView* parent, int layer) {
    view.parent = parent;
    view.layer = layer;
    GetWindowLayers().AddView(&view);
}

// Puts a group back to alpha 0 with its step set. On a later attach the fade state is kept, so a
// group that was fading in starts that fade again from 0, while a first attach, or a group without
// a step, begins idle and therefore counts as gone.
void StartGroup(CCmnTransparency& group, bool firstAttach) {
    if (!(group.prim.speed > 0.0f)) firstAttach = true;
    group.prim.alpha = 0.0f;
    group.prim.speed = kGroupStep;
    if (firstAttach) group.prim.state = CPrimTransparencyAnime::kIdle;
}

}  // namespace

void FadeMessageGroup(CCmnTransparency& group, bool in) {
    if (NearFace(group.prim.speed, 0.0f)) return;
    group.prim.state = in ? CPrimTransparencyAnime::kFadingIn : CPrimTransparencyAnime::kFadingOut;
}

std::int32_t GetMessageDrawKey() {
    const CFrame* frame = GetCurrentFrame();
    return frame != nullptr && frame->messageAbove ? kMessageAboveKey : kDrawKeyDefault;
}

// ---------------------------------------------------------------------------------------------
// The text

CMessageString::CMessageString() {
    for (CTextLabel* label : {&bodyLabel, &nameLabel}) {
        label->glyphSize = 24.0f;
        label->lineSpacing = 6.0f;
        label->colourSlot = 9;
    }
    bodyLabel.anchor = 0;
    nameLabel.anchor = 3;
    // The label points into this object's own buffer, so a bytewise copy of the object would still
    // show the text of the first one.
    bodyLabel.text = body;
}

// Index 0 is the body and every other index the name; the name is null after SetText was given a
// null name.
const char* CMessageString::GetText(int index) const { return index == 0 ? bodyLabel.text : nameLabel.text; }

void CMessageString::SetText(const char* source, int index) {
    if (index == 0) {
        std::memset(body, 0, sizeof body);
        // The buffer stays terminated: a longer text is cut at its last whole character.
        if (source != nullptr) (void)CopyBig5Text(body, sizeof body, source, sizeof body - 1);
        bodyLabel.text = body;
        return;
    }
    std::memset(nameLabel.buffer, 0, sizeof nameLabel.buffer);
    // A null name takes the label's text away altogether, while an empty string leaves the label
    // with a text of no length.
    if (source == nullptr) {
        nameLabel.text = nullptr;
        return;
    }
    nameLabel.SetText(source);
}

void CMessageString::SetTexts(const char* bodyText, const char* name) {
    SetText(bodyText, 0);
    SetText(name, 1);
}

void CMessageString::Draw() {
    // The text has no position of its own: its rectangle is empty and all it draws is offset from
    // the parent window, so without a visible parent nothing is queued.
    const CCmnView* win = parent;
    if (win == nullptr || !win->IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*win);
    // The plate is the common pool's 256 x 128 bar, its 124-pixel ends kept and its middle
    // stretched to the window's width: as high as the window itself.
    SetMessageStringFrame(&plate, {static_cast<float>(at.x), static_cast<float>(at.y)}, static_cast<float>(kMessageWinWidth));
    if (!plate.IsHidden() && g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&plate, sizeof plate, GetMessageDrawKey());
    const std::int32_t key = GetMessageDrawKey();
    nameLabel.Draw(0, key, at.x + 111, at.y + 21, 96, 24);
    bodyLabel.Draw(0, key, at.x + 230, at.y + 21, 480, 24);
}

// ---------------------------------------------------------------------------------------------
// The page marker and the yes/no buttons

void CMessageOkuriWin::Update() {
    // Steps through the even numbers 0 to 298 and wraps to 0, a cycle of 150 updates. A hidden
    // marker keeps its count and goes on from there.
    if (IsVisible()) counter = (counter + 2) % 300;
}

void CMessageOkuriWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    DrawMessagePageMarker(&prims, {static_cast<float>(at.x + 766), static_cast<float>(at.y + 73)}, counter);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(reinterpret_cast<CPrim*>(&prims), sizeof prims, GetMessageDrawKey());
}

void CMessageOkuriWin::Relayout() {
    const SViewRect rect = GetMessageWin().LayoutRect();
    SetIdAndRect(id, rect);
}

// The first match wins, so a right click means no even if Y is pressed in the same call. The
// answer travels as the id of the pressed button, which WaitPage reads; the click handlers OnYes
// and OnNo do nothing.
void CMessageYesNoWin::Input() {
    CWindowLayerSet& layers = GetWindowLayers();
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        PlaySystemSe2();
        layers.PressControl(&noButton);
    } else if (IsPadKeyPressed(kKeyUsageY)) {
        PlaySystemSe0();
        layers.PressControl(&yesButton);
    } else if (IsPadKeyPressed(kKeyUsageN) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        layers.PressControl(&noButton);
    }
}

void CMessageYesNoWin::Relayout() { SetIdAndRect(id, GetMessageWin().LayoutRect()); }

// ---------------------------------------------------------------------------------------------
// The window

CMessageWin::CMessageWin() {
    layer = kMessageWinLayer;
    SetActive(true);
}

CMessageWin::~CMessageWin() = default;

// With a window and screen of 1280 x 720, x is (1280 - 940) / 2 = 170; y is 720 - 128 - 40 - 18 =
// 534 in the event placement and 720 + 661 - 720 - 130 = 531 otherwise.
SViewRect CMessageWin::LayoutRect() const {
    const int cw = GetWindowWidth();
    const int ch = GetWindowHeight();
    const int h = GetScreenHeight();
    SViewRect rect{(cw - kMessageWinWidth) / 2, 0, kMessageWinWidth, kMessageWinHeight};
    if (eventPlacement) {
        rect.y = static_cast<int>(static_cast<float>(h) - 128.0f - 40.0f - static_cast<float>(h) * 0.05f * 0.5f);
    } else {
        // The multiplication has to come first, since 661 / 720 alone is 0 in integers. A height
        // of 1080 gives 991, the half being dropped.
        rect.y = ch + h * 661 / 720 - h - 130;
    }
    return rect;
}

// Alpha alone is not enough: a group that has just been told to fade in is also at 0 but no longer
// idle, and Draw would otherwise drop its picture before it appeared.
bool CMessageWin::GroupGone(const CCmnTransparency& group) {
    return group.prim.state == CPrimTransparencyAnime::kIdle && NearFace(group.prim.alpha, 0.0f);
}

void CMessageWin::FadeGroup(CCmnTransparency& group, bool in) { FadeMessageGroup(group, in); }

// Starts the fades and leaves the ids set, so the pictures can still be drawn while they go; Draw
// resets each id once its group is gone.
void CMessageWin::FadePicturesOut() {
    for (CCmnTransparency* group : {&itemFade, &stillFade, &smallStillFade}) {
        FadeGroup(*group, false);
        UpdateFaceGroupVisible();
    }
}

// Works the backdrop out afresh from the ids, so it has to be called after one of them changes. An
// item shown by pictureId alone does not raise the backdrop, and in the event placement it stays
// hidden whatever is up.
void CMessageWin::UpdateFaceGroupVisible() {
    bool any = item.itemId >= 0 && item.itemId < kItemIdCount;
    any = any || (still.stillId >= 0 && still.stillId <= kLastStillId);
    any = any || (smallStill.stillId >= 0 && smallStill.stillId <= kLastSmallStillId);
    for (const SMessageFaceSlot& slot : faces.slots) any = any || IsOfficer(slot.officer);
    backdrop.SetVisible(!eventPlacement && any);
}

void CMessageWin::Update() {
    if (!followsLayer7) return;
    const CFrame* frame = GetCurrentFrame();
    if (frame == nullptr) return;
    // Both on states show the window and both off states hide it; any other state leaves it as it
    // is.
    const int state = frame->layers.LayerState(7);
    if (state == kLayerOnAnimated || state == kLayerOnInstant) SetVisible(true);
    if (state == kLayerOffAnimated || state == kLayerOffInstant) SetVisible(false);
}

// Paints nothing itself but clears up after finished fades. The plate, text and pictures are views
// of their own.
void CMessageWin::Draw() {
    bool facesGone = true;
    for (const SMessageFaceSlot& slot : faces.slots) facesGone = facesGone && slot.face == -1;
    // A face still in a slot keeps the window visible even when all four groups have faded out.
    if (GroupGone(textFade) && GroupGone(smallStillFade) && GroupGone(stillFade) && GroupGone(itemFade) && facesGone) {
        SetVisible(false);
        UpdateFaceGroupVisible();
    }
    const bool itemSet = (item.itemId >= 0 && item.itemId < kItemIdCount) || (item.pictureId >= 0 && item.pictureId <= 255);
    if (itemSet && GroupGone(itemFade)) {
        item.itemId = -1;
        item.pictureId = -1;
        UpdateFaceGroupVisible();
    }
    if (still.stillId >= 0 && still.stillId <= kLastStillId && GroupGone(stillFade)) {
        // The id is reset along with the release, so the next Draw does not release the still
        // again.
        still.stillId = -1;
        still.Release();
        UpdateFaceGroupVisible();
    }
    if (smallStill.stillId >= 0 && smallStill.stillId <= kLastSmallStillId && GroupGone(smallStillFade)) {
        smallStill.stillId = -1;
        smallStill.Release();
        UpdateFaceGroupVisible();
    }
}

void CMessageWin::Relayout() { SetIdAndRect(id, LayoutRect()); }

void CMessageWin::SetEventPlacement(bool on) {
    // Must be set before LayoutRect is called, which picks the placement by this flag.
    eventPlacement = on;
    const SViewRect rect = LayoutRect();
    SetIdAndRect(id, rect);
    marker.SetIdAndRect(marker.id, rect);
    faces.eventLayout = on;
}

// --- attach and detach ---

void CMessageWin::AttachToFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    backdrop.Show(0, kFaceLayer);
    backdrop.SetVisible(false);

    // The rectangle comes first because the picture rectangles below are worked out from the
    // window's x.
    SetIdAndRect(-1, LayoutRect());
    layer = kMessageWinLayer;
    CCmnWindow::Open();

    // Read before StartGroup gives stillFade its step; afterwards the test would take every attach
    // for a later one.
    const bool firstAttach = !(stillFade.prim.speed > 0.0f);
    StartGroup(stillFade, firstAttach);
    // Each picture is added between its fade group and the reset built on that group. Keep the
    // three calls in this order, and add a new picture in the same way.
    AddToLayer(stillFade, this, layer);
    still.Release();
    still.stillId = -1;
    SetIdRect(still, kStillWinId, GetMessagePictureRect(kStillWidth, kStillHeight, x));
    AddToLayer(still, this, layer);
    AddToLayer(stillReset, this, layer);

    StartGroup(itemFade, firstAttach);
    AddToLayer(itemFade, this, layer);
    SetIdRect(item, -1, GetMessagePictureRect(kItemPictureBox, kItemPictureBox, x));
    item.itemId = -1;
    item.pictureId = -1;
    AddToLayer(item, this, layer);
    AddToLayer(itemReset, this, layer);

    StartGroup(smallStillFade, firstAttach);
    AddToLayer(smallStillFade, this, layer);
    smallStill.Release();
    smallStill.stillId = -1;
    SetIdRect(smallStill, kStillWinId, GetMessagePictureRect(kSmallStillWidth, kSmallStillHeight, x));
    AddToLayer(smallStill, this, layer);
    AddToLayer(smallStillReset, this, layer);

    StartGroup(textFade, firstAttach);
    AddToLayer(textFade, this, layer);

    faces.SetId(-1);
    for (int slot = 0; slot < kFaceSlots; ++slot) faces.Leave(slot);
    faces.layoutMode = CMessageKaoGroupWin::kLayoutAuto;
    faces.SetEnabled(true);
    AddToLayer(faces, this, kFaceLayer);

    SetIdRect(text, kTextId, SViewRect{});
    text.SetEnabled(true);
    AddToLayer(text, this, layer);

    marker.SetIdAndRect(kMarkerId, LayoutRect());
    marker.layer = kMessageWinLayer;
    // Marker, question, radar and skill panel have no parent, so their rectangles are screen
    // positions, unlike those of the text and the pictures, which hang on this window.
    marker.parent = nullptr;
    layers.AddView(&marker);
    marker.SetActive(false);
    marker.SetVisible(false);

    yesNo.SetIdAndRect(-1, LayoutRect());
    yesNo.layer = kMessageWinLayer;
    yesNo.parent = nullptr;
    layers.AddView(&yesNo);
    yesNo.SetActive(true);
    // These ids are the answer: WaitPage takes 1 for yes and 2 for no.
    yesNo.yesButton.Setup(kMessageYesId, 184, 342, 81, 1.0f);
    yesNo.noButton.Setup(kMessageNoId, 185, 474, 81, 1.0f);
    for (CImageButton* button : {&yesNo.yesButton, &yesNo.noButton}) {
        button->SetEnabled(true);
        AddToLayer(*button, &yesNo, kMessageWinLayer);
    }
    yesNo.yesButton.SetClickHandler(&yesNo, &CMessageYesNoWin::OnYes);
    yesNo.noButton.SetClickHandler(&yesNo, &CMessageYesNoWin::OnNo);
    yesNo.SetVisible(false);

    radar.SetIdAndRect(kRadarId, SViewRect{0, 0, 224, 184});
    radar.layer = kMessageWinLayer;
    radar.parent = nullptr;
    layers.AddView(&radar);
    radar.SetActive(false);
    radar.SetVisible(false);

    // Comes after the text, although radar and question are added in between; the skill panel is
    // added only after it.
    AddToLayer(textReset, this, layer);

    skill.SetIdAndRect(kSkillId, SViewRect{0, 0, 482, 276});
    skill.parent = nullptr;
    layers.AddView(&skill);
    skill.SetActive(false);
    skill.SetVisible(false);

    SetVisible(false);
    speaker = -1;
}

// Takes out every view that AttachToFrame added. The layer set was given pointers to members of
// this window, so a part added there needs its removal here too.
void CMessageWin::DetachFromFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* part :
         std::initializer_list<CCmnControl*>{&stillFade, &still, &stillReset, &itemFade, &item, &itemReset,
                                             &smallStillFade, &smallStill, &smallStillReset, &textFade, &text,
                                             &yesNo.yesButton, &yesNo.noButton, &textReset}) {
        layers.RemoveView(part);
    }
    skill.Close();
    layers.RemoveView(&skill);
    radar.Close();
    layers.RemoveView(&radar);
    yesNo.Close();
    layers.RemoveView(&yesNo);
    marker.Close();
    layers.RemoveView(&marker);
    CCmnWindow::Close();
    layers.RemoveView(&faces);
    backdrop.Hide();
}

// --- operations that only change the window ---

void CMessageWin::OpenMessage(bool clear, bool withRadar, bool withSkill) {
    SetActive(true);
    // Clearing comes before the panels are opened, because ClearSpeakerSlot closes the radar and
    // the skill panel. It leaves speaker alone, so the radar below can still be shown for that
    // officer.
    if (clear) {
        text.SetTexts("", "");
        for (SMessageFaceSlot& slot : faces.slots) slot.listener = false;
        for (int slot = 0; slot < kFaceSlots; ++slot) ClearSpeakerSlot(slot);
        for (std::int32_t& value : radar.values) value = 0;
    }
    SetVisible(true);
    // The radar goes before the skill panel and needs a real officer as speaker. Without one the
    // call falls through to the skill panel, or closes both if that was not asked for either.
    if (withRadar && IsOfficer(speaker)) {
        radar.officer.record = nullptr;
        radar.officer.relation = 11;
        radar.officer.Update(speaker);
        // The radar has no parent, so the window's own position is added: it ends up 32 pixels to
        // the right of face slot 1 and 200 below that slot's top.
        const SViewPoint at = GetAbsolutePosition(*this);
        const SFaceRect face = faces.SlotRect(1, false);
        radar.x = at.x + face.x + face.width + 32;
        radar.y = at.y + face.y + 200;
        radar.Open();
    } else if (withSkill) {
        skill.Open();
    } else {
        radar.Close();
        skill.Close();
    }
    FadeGroup(textFade, true);
}

void CMessageWin::SetApproachMark(int approach) {
    approachMarks = {};
    if (approach >= 0 && approach < static_cast<int>(approachMarks.size())) approachMarks[static_cast<std::size_t>(approach)] = 1;
    TraceLine("Approach marks " + std::to_string(approachMarks[0]) + " " + std::to_string(approachMarks[1]) + " " +
              std::to_string(approachMarks[2]));
}

// Only starts the fade and does not hide the window; Draw does that once everything is gone. With
// clear false the faces stay in their slots, and the window stays visible with them. Unlike the
// show calls it also does its work when a double is installed.
void CMessageWin::CloseMessage(bool clear) {
    (void)Doubled("Close");
    FadeGroup(textFade, false);
    SetActive(false);
    if (clear) {
        approachMarks = {};
        text.SetTexts("", "");
        for (SMessageFaceSlot& slot : faces.slots) slot.listener = false;
        for (int slot = 0; slot < kFaceSlots; ++slot) ClearSpeakerSlot(slot);
        FadePicturesOut();
    }
    radar.Close();
    skill.Close();
    speaker = -1;
}

void CMessageWin::SetSpeakerFace(int officer, int slot, int variant) {
    // Set before the range check, so a speaker who is no officer still counts: 1300 puts up no
    // face, leaves the slot as it was and makes UpdateNamePlate blank the name.
    speaker = officer;
    if (officer >= kMessageNoOfficer || slot < 0 || slot >= kFaceSlots) return;
    faces.slots[static_cast<std::size_t>(slot)].listener = false;
    faces.SetSpeaker(officer, slot, variant);
    UpdateFaceGroupVisible();
}

void CMessageWin::HoldUnderLayer7() {
    followsLayer7 = true;
    SetActive(false);
}

// Shows the text at once and returns without paging or waiting, so a text of more than three lines
// is not split here.
void CMessageWin::SetTextOnly(const char* body, int) {
    UpdateNamePlate();
    text.SetText(body, 0);
    OpenMessage(false, false, false);
}

void CMessageWin::UpdateNamePlate() {
    if (IsOfficer(speaker)) {
        text.SetText(GetBushouName(speaker), 1);
        // Everyone but the speaker is marked as a listener, empty slots included: with speaker 5
        // and slots holding 5, 9 and nobody, the flags are false, true, true.
        for (SMessageFaceSlot& slot : faces.slots) slot.listener = slot.officer != speaker;
        return;
    }
    text.SetText("", 1);
    for (SMessageFaceSlot& slot : faces.slots) slot.listener = false;
}

void CMessageWin::ClearNamePlates(int) {
    (void)Doubled("Plates");
    // Empties the body as well as the name.
    text.SetTexts("", "");
    for (SMessageFaceSlot& slot : faces.slots) slot.listener = false;
}

// Closes the radar and the skill panel whichever slot is cleared, but an index out of range
// changes nothing at all.
void CMessageWin::ClearSpeakerSlot(int slot) {
    if (slot < 0 || slot >= kFaceSlots) return;
    faces.Leave(slot);
    radar.Close();
    skill.Close();
    UpdateFaceGroupVisible();
}

void CMessageWin::ClearSpeakers() {
    for (int slot = 0; slot < kFaceSlots; ++slot) ClearSpeakerSlot(slot);
}

void CMessageWin::ClearAll() {
    ClearNamePlates();
    ClearSpeakers();
    FadePicturesOut();
}

// --- operations that run a text ---

void CMessageWin::ShowMessage(const char* body, int) {
    // With a double the call ends here, before the window is touched or a frame is run.
    if (Doubled("Message " + Text(body))) return;
    ClearSpeakers();
    FadePicturesOut();
    ShowText(body, false, false);
}

// The shared tail of the texts without a name. It neither notes the call nor touches faces or
// pictures, so callers do both first; the decision of the text is dropped, as there is no
// question.
void CMessageWin::ShowText(const char* body, bool withRadar, bool withSkill) {
    marker.Open();
    text.SetText("", 1);
    for (SMessageFaceSlot& slot : faces.slots) slot.listener = false;
    (void)RunText(body, withRadar, withSkill);
    marker.Close();
}

void CMessageWin::ShowMessageWait(const char* body, int withRadar) {
    if (Doubled("Wait " + Text(body))) return;
    FadePicturesOut();
    marker.Open();
    // Takes the name from the speaker still set by an earlier call, whose face also stays up.
    UpdateNamePlate();
    (void)RunText(body, withRadar != 0, false);
    marker.Close();
}

void CMessageWin::ShowSpeakerMessage(int officer, const char* body, int slot, int, int variant) {
    if (Doubled("Speaker " + std::to_string(officer) + " " + Text(body))) return;
    FadePicturesOut();
    // Has to come before UpdateNamePlate, which reads the speaker set here.
    SetSpeakerFace(officer, slot, variant);
    marker.Open();
    UpdateNamePlate();
    (void)RunText(body, false, false);
    marker.Close();
}

void CMessageWin::ShowSpeakerMessageSlot1(int officer, const char* body) {
    if (Doubled("Speaker " + std::to_string(officer) + " " + Text(body))) return;
    FadePicturesOut();
    SetSpeakerFace(officer, 1, 1);
    // ShowText blanks the name, so the face appears in slot 1 without a name plate, although the
    // log line is the same as that of ShowSpeakerMessage.
    ShowText(body, false, false);
}

bool CMessageWin::AskYesNo(const char* body) {
    if (Doubled("Ask " + Text(body))) return Answer();
    FadePicturesOut();
    // The buttons stay up for all pages of the text, but only the answer on the last page is
    // returned.
    yesNo.Open();
    UpdateNamePlate();
    const bool yes = RunText(body, false, false);
    yesNo.Close();
    return yes;
}

bool CMessageWin::AskYesNoSpeaker(int officer, const char* body, int slot, int, int variant) {
    // With a double both lines are noted here. Without one the first call returns false and the
    // second is skipped, since AskYesNo below notes the question itself; either way there is one
    // line of each.
    if (Doubled("Speaker " + std::to_string(officer) + " " + Text(body)) && Doubled("Ask " + Text(body))) {
        return Answer();
    }
    FadePicturesOut();
    SetSpeakerFace(officer, slot, variant);
    return AskYesNo(body);
}

// Leaves faces and pictures up, only without a name or listeners; AskYesNoDimmed is the variant
// that clears them first.
bool CMessageWin::RunYesNoDimmed(const char* body) {
    if (Doubled("Ask " + Text(body))) return Answer();
    yesNo.Open();
    yesNo.filter.Show(1, 15);
    text.SetText("", 1);
    for (SMessageFaceSlot& slot : faces.slots) slot.listener = false;
    const bool yes = RunText(body, false, false);
    yesNo.filter.Hide();
    yesNo.Close();
    return yes;
}

bool CMessageWin::AskYesNoDimmed(const char* body) {
    // Tests the double directly instead of calling Doubled, which would note the question a second
    // time.
    if (g_double == nullptr) {
        ClearSpeakers();
        FadePicturesOut();
    }
    return RunYesNoDimmed(body);
}

void CMessageWin::ShowItemMessage(int itemId, const char* body) {
    if (Doubled("Item " + std::to_string(itemId) + " " + Text(body))) return;
    // An id outside 0 to 399 does not cancel the message: the text still runs, over whatever item
    // was already there.
    if (itemId >= 0 && itemId < kItemIdCount) {
        FadeGroup(itemFade, true);
        item.SetItem(itemId);
        UpdateFaceGroupVisible();
    }
    FadeGroup(stillFade, false);
    FadeGroup(smallStillFade, false);
    ShowText(body, false, false);
}

void CMessageWin::ShowItemAndWait(int) {
    if (Doubled("Item 214 ")) return;
    FadeGroup(itemFade, true);
    item.SetItem(214);
    FadeGroup(stillFade, false);
    FadeGroup(smallStillFade, false);
    (void)WaitForDecide();
    FadeGroup(itemFade, false);
}

void CMessageWin::ShowStillMessage(int stillId, const char* body) {
    if (Doubled("Still " + std::to_string(stillId) + " " + Text(body))) return;
    FadeGroup(itemFade, false);
    // As with items, an id out of range leaves the present still alone and the text is shown all
    // the same.
    if (stillId >= 0 && stillId <= kLastStillId) {
        FadeGroup(stillFade, true);
        still.SetStill(stillId);
        UpdateFaceGroupVisible();
    }
    FadeGroup(smallStillFade, false);
    ShowText(body, false, false);
}

void CMessageWin::ShowSkillMessage(int officer, int skillId, const char* body, int value, int second) {
    if (Doubled("Skill " + std::to_string(officer) + " " + Text(body))) return;
    FadePicturesOut();
    // Only the first officer and skill are checked; if either is out of range, the text runs
    // without the panel.
    const bool shown = officer >= 0 && officer < kMessageNoOfficer && skillId >= 0 && skillId <= 29;
    if (shown) {
        // The second officer and his skill come as the two values.
        skill.officers = {officer, value};
        skill.skills = {skillId, second};
    }
    ShowText(body, false, shown);
    // Cleared only after the last page, because OpenMessage opens the panel again for each page.
    skill.Clear();
}

// ---------------------------------------------------------------------------------------------
// The window of the current frame

CMessageWin& GetMessageWin() {
    CFrame* frame = GetCurrentFrame();
    return frame != nullptr ? frame->message : GetDefaultFrame().message;
}

void InstallMessageWinDouble(const SMessageWinDouble* stand) { g_double = stand; }

const SMessageWinDouble* GetMessageWinDouble() { return g_double; }
