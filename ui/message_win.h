// The frame's message window as the game's rules and flows call it. Until the message window
// exists, each call is only traced and its questions are answered yes; a test double can watch
// the calls and answer them.
#pragma once

#include <string>
#include <vector>

class CMessageWin {
public:
    // A text in the frame's message window; waits until the player pages through.
    void ShowMessage(const char* text);
    // A text with the officer as speaker (face slot, frame and face variant as the window lays
    // them out); waits.
    void ShowSpeakerMessage(int officer, const char* text, int faceSlot = 0, int frame = 0, int faceVariant = 0);
    // A text with the speakers already set and the page marker; waits.
    void ShowMessageWait(const char* text, int value = 0);
    // A text under the item's picture (an item id below 400; else no picture); waits.
    void ShowItemMessage(int item, const char* text);
    // A text with yes and no buttons; true for yes.
    [[nodiscard]] bool AskYesNo(const char* text);
    // Empties both name plates and the speaker slots' flags.
    void ClearNamePlates();
    // Closes the window; with clear its speakers are cleared too.
    void CloseMessage(bool clear);
};

// The current frame's message window.
[[nodiscard]] CMessageWin& GetMessageWin();

// The yes/no box (ui/system/yes_no_box.h): true for yes; defaultYes has no effect.
[[nodiscard]] bool RunYesNoBox(const char* text, bool defaultYes);

// For tests: where the stand-in window's lines go and where its questions are answered (none:
// nowhere, and every question is answered yes).
struct SMessageWinDouble {
    void (*note)(const std::string& line) = nullptr;
    bool (*answer)() = nullptr;
};
void InstallMessageWinDouble(const SMessageWinDouble* stand);

// ---------------------------------------------------------------------------------------------
// The test double's hooks (tests/support/game_doubles.cpp, which every test of the game links and
// which also answers the yes/no box). The log holds "Message <text>", "Speaker <officer> <text>",
// "Ask <text>", "YesNo <text>", "Wait <text>", "Item <item> <text>", "Plates", "Close"; the texts are
// the game's own bytes.

void StartMessageLog();
[[nodiscard]] std::vector<std::string> TakeMessageLog();
void StopMessageLog();
// The answers of the next questions, in order; once used up every question is answered yes.
void SetQuestionAnswers(std::vector<bool> answers);
