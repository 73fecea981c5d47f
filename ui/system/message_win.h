// The message window at the bottom of every frame: narration, officers' speech with up to three
// faces, yes/no questions and texts shown under an item picture or an event still. Each show or
// ask operation pages its text itself (three lines a page, message_run.cpp) and returns when the
// player has read it; the box then stays up until CloseMessage fades it out. Its parts fade in
// and out on their own in four fade groups (text, still, small still, item); while any face or
// picture is up a backdrop filter softens what lies below them. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/mapinfo/officer_panels.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/icon_painters.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_faces.h"
#include "ui/system/message_pictures.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kMessageBodyBytes = 2048;
inline constexpr int kMessageNameBytes = 64;
inline constexpr int kMessageWinWidth = 940;
inline constexpr int kMessageWinHeight = 128;
inline constexpr int kMessageWinLayer = 16;
inline constexpr int kMessageYesId = 1;
inline constexpr int kMessageNoId = 2;
// Speakers from this id on are no officers: no face, no name.
inline constexpr int kMessageNoOfficer = 1300;

// The body text, the speaker's name and the message plate.
class CMessageString : public CCmnControl {
public:
    CMessageString();
    void Draw() override;
    // Index 0 the body, 1 the name.
    [[nodiscard]] const char* GetText(int index) const;
    // The body is cut at the last whole character within 2047 bytes, the name within 64; a null
    // text leaves the body empty and the name none.
    void SetText(const char* text, int index);
    void SetTexts(const char* body, const char* name);

    CTextLabel bodyLabel;
    CTextLabel nameLabel;
    CPrimStretch3 plate;
    char body[kMessageBodyBytes] = {};
};

// The marker that bobs and turns while a page waits for the player.
class CMessageOkuriWin : public CCmnWindow {
public:
    void Open() override { SetVisible(true); }
    void Close() override { SetVisible(false); }
    void Update() override;
    void Draw() override;
    void Relayout() override;

    SPageMarkerPrims prims;
    std::int32_t counter = 0;
};

// The yes and no buttons of a question, with their own dimming filter.
class CMessageYesNoWin : public CCmnWindow {
public:
    void Open() override { SetVisible(true); }
    void Close() override { SetVisible(false); }
    void Input() override;
    void Relayout() override;
    void OnYes() {}
    void OnNo() {}

    CImageButton yesButton;
    CImageButton noButton;
    CFilter filter;
};

class CMessageWin : public CCmnWindow {
public:
    CMessageWin();
    ~CMessageWin() override;
    CMessageWin(const CMessageWin&) = delete;
    CMessageWin& operator=(const CMessageWin&) = delete;

    void Update() override;
    void Draw() override;
    void Input() override;
    void Relayout() override;
    // While it follows layer 7 the window takes no input: the layers below it get the mouse.
    [[nodiscard]] bool IgnoresMouse() const override { return followsLayer7 || CCmnWindow::IgnoresMouse(); }
    // Keeps a shown text on screen under a command's own window: it follows layer 7 and no longer
    // holds the input of the layers below.
    void HoldUnderLayer7();

    // --- operations that run a text (each returns after the last page) ---
    void ShowMessage(const char* text, int ignored = 0);
    void ShowText(const char* text, bool radar, bool skill);
    void ShowMessageWait(const char* text, int radar = 0);
    // The face variant is the fifth argument; the fourth is not read.
    void ShowSpeakerMessage(int officer, const char* text, int slot = 0, int ignored = 0, int variant = 0);
    void ShowSpeakerMessageSlot1(int officer, const char* text);
    // True for yes.
    [[nodiscard]] bool AskYesNo(const char* text);
    [[nodiscard]] bool AskYesNoSpeaker(int officer, const char* text, int slot = 0, int ignored = 0, int variant = 0);
    [[nodiscard]] bool RunYesNoDimmed(const char* text);
    [[nodiscard]] bool AskYesNoDimmed(const char* text);
    void ShowItemMessage(int item, const char* text);
    void ShowItemAndWait(int ignored = 0);
    void ShowStillMessage(int still, const char* text);
    void ShowSkillMessage(int officer, int skill, const char* text, int value, int second);

    // --- operations that only change the window ---
    void OpenMessage(bool clear, bool radar, bool skill);
    void CloseMessage(bool clear);
    void SetSpeakerFace(int officer, int slot, int variant);
    void SetTextOnly(const char* text, int ignored = 0);
    void UpdateNamePlate();
    void ClearNamePlates(int ignored = 0);
    void ClearSpeakerSlot(int slot);
    void ClearSpeakers();
    void ClearAll();
    void UpdateFaceGroupVisible();
    void SetEventPlacement(bool on);
    // The approach marks of a recruiting message: the three are cleared and the one of the
    // approach (0-2; another value: none) is set, for the message that follows.
    void SetApproachMark(int approach);
    void AttachToFrame();
    void DetachFromFrame();

    // --- the text runner (message_run.cpp) ---
    // The decision of the last page: true to read on or yes, false for no or an ended frame.
    bool RunText(const char* text, bool radar, bool skill);
    bool WaitForDecide();

    // The window's rectangle in the placement in effect.
    [[nodiscard]] SViewRect LayoutRect() const;

    CMessageKaoGroupWin faces;
    CMessageItemWin item;
    CMessageString text;
    CMessageOkuriWin marker;
    CMessageYesNoWin yesNo;
    CStillEventWin still;
    CStillEventKomonoWin smallStill;
    CTypeRadarChartWin radar;
    CSkillLvUpWin skill;
    CFilter backdrop;
    CCmnTransparency textFade;
    CCmnResetVSTrans2D textReset{&textFade};
    CCmnTransparency stillFade;
    CCmnResetVSTrans2D stillReset{&stillFade};
    CCmnTransparency smallStillFade;
    CCmnResetVSTrans2D smallStillReset{&smallStillFade};
    CCmnTransparency itemFade;
    CCmnResetVSTrans2D itemReset{&itemFade};
    std::int32_t speaker = -1;
    // Set by a recruiting message before it is shown; cleared again when the window closes with
    // its contents.
    std::array<std::int32_t, 3> approachMarks{};
    bool eventPlacement = false;
    bool followsLayer7 = false;
    std::uint32_t autoTimer = 0;

private:
    void FadePicturesOut();
    void FadeGroup(CCmnTransparency& group, bool in);
    [[nodiscard]] static bool GroupGone(const CCmnTransparency& group);
};

// Fade a group in or out (nothing while its step is 0).
void FadeMessageGroup(CCmnTransparency& group, bool in);

// The current frame's message window (the stand-by frame's while none is current).
[[nodiscard]] CMessageWin& GetMessageWin();

// The draw key of the window's text, marker and faces: -1, or 10 while the current frame puts its
// message above its own drawing.
[[nodiscard]] std::int32_t GetMessageDrawKey();

// For tests: a stand-in that notes the show and ask calls and answers the questions in place of
// the window (none: the window runs).
struct SMessageWinDouble {
    void (*note)(const std::string& line) = nullptr;
    bool (*answer)() = nullptr;
};
void InstallMessageWinDouble(const SMessageWinDouble* stand);
[[nodiscard]] const SMessageWinDouble* GetMessageWinDouble();

// ---------------------------------------------------------------------------------------------
// The test double's hooks (tests/support/game_doubles.cpp, which every test of the game links and
// which also answers the yes/no box). The log holds "Message <text>", "Speaker <officer> <text>",
// "Ask <text>", "YesNo <text>", "Wait <text>", "Item <item> <text>", "Still <still> <text>",
// "Plates", "Close"; the texts are the game's own bytes.

void StartMessageLog();
[[nodiscard]] std::vector<std::string> TakeMessageLog();
void StopMessageLog();
// The answers of the next questions, in order; once used up every question is answered yes.
void SetQuestionAnswers(std::vector<bool> answers);
