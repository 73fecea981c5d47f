#include "screens/provisional_system_windows.h"

#include <string>

#include "app/call_log.h"

void CCmnSelectInfoWinBase::Open() {
    open = true;
    RecordCall("SelectInfoWin open");
}

void CCmnSelectInfoWinBase::SetCandidates(const std::vector<CCity*>& cities, int /*second*/) {
    candidates = cities;
    RecordCall("SelectInfoWin candidates " + std::to_string(cities.size()));
}

int CCmnSelectInfoWinBase::Run() {
    RecordCall("SelectInfoWin run");
    return -1;
}

void CCmnSelectInfoWinBase::Close() {
    open = false;
    RecordCall("SelectInfoWin close");
}

void RunListViewMenu() { RecordCall("RunListViewMenu"); }
