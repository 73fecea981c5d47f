// The driver's answers to the story events' questions. A script file holds one entry number a
// question (0 the first entry: yes for a yes/no question), whitespace-separated, "#" starting a
// comment to the end of the line; once the script is used up, or without one, every question
// takes its first entry. The yes/no boxes, the message window's questions, the choice windows
// and the menus take their answers from it, and a result dialog closes at once.
#pragma once

#include <string>

// False when the file cannot be read or holds anything but entry numbers.
[[nodiscard]] bool LoadEventAnswers(const std::string& path);
// The stand-ins installed in place of the windows.
void InstallEventAnswers();
// The questions answered so far.
[[nodiscard]] int CountEventAnswers();
