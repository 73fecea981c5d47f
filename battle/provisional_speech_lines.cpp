#include "battle/provisional_speech_lines.h"

int GetWarUnitSpeechFrames(const CWarUnit* unit) {
    (void)unit;
    return 0;
}
