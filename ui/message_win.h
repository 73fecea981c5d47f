// The frame's message window and the yes/no box as the game's rules and flows call them. Until
// the system windows exist, each call is recorded (for tests) and the questions are answered from
// a script that a test sets (yes when the script is empty).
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

// A yes/no box; the default button is the answer a plain confirmation gives.
[[nodiscard]] bool RunYesNoBox(const char* text, bool defaultYes);

// ---------------------------------------------------------------------------------------------
// Test hooks. The log holds "Message <text>", "Speaker <officer> <text>", "Ask <text>",
// "YesNo <text>", "Wait <text>", "Item <item> <text>", "Plates", "Close"; the texts are the game's own bytes.

void StartMessageLog();
[[nodiscard]] std::vector<std::string> TakeMessageLog();
void StopMessageLog();
// The answers of the next questions, in order; once used up every question is answered yes.
void SetQuestionAnswers(std::vector<bool> answers);
