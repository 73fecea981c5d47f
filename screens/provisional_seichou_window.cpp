// Provisional government-office window, recorded.
#include "screens/provisional_seichou_window.h"

#include <string>

#include "app/call_log.h"
#include "command/seichou_commands.h"

// Writes the four fields in decimal, so officer 12, city 3, post class 1 and letter flag 0 log as
// "SeichouWindow 12 3 1 0".
void RunSeichouMainWindow(const SSeichouAudienceArgs& args) {
    RecordCall("SeichouWindow " + std::to_string(args.officer) + " " + std::to_string(args.city) + " " +
               std::to_string(args.postClass) + " " + std::to_string(args.letterFlag));
}
