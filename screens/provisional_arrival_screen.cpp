// Provisional screen steps of an arrival, recorded.
#include "screens/provisional_arrival_screen.h"

void PrepareArrivalScreen() { GetProvisionalArrivalScreenLog().emplace_back("Prepare"); }
void SetArrivalMark() { GetProvisionalArrivalScreenLog().emplace_back("Mark"); }
void TakeBackClockSpeed() { GetProvisionalArrivalScreenLog().emplace_back("TakeBackSpeed"); }
void RefreshMapAndFocus(int cityId) { GetProvisionalArrivalScreenLog().push_back("Focus " + std::to_string(cityId)); }

std::vector<std::string>& GetProvisionalArrivalScreenLog() {
    static std::vector<std::string> log;
    return log;
}
