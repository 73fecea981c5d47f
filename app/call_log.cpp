#include "app/call_log.h"

namespace {

bool g_logging = false;
std::vector<std::string> g_log;

}  // namespace

void StartCallLog() {
    g_log.clear();
    g_logging = true;
}

void RecordCall(std::string_view name) {
    if (g_logging) g_log.emplace_back(name);
}

std::vector<std::string> TakeCallLog() {
    std::vector<std::string> log;
    log.swap(g_log);
    return log;
}

void StopCallLog() {
    g_logging = false;
    g_log.clear();
}
