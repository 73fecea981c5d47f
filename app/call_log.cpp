/*
 * Keeps two independent in-memory lists of lines, each with its own on flag; a recorded call goes
 * to both, and starting or stopping a list empties it.
 */
#include "app/call_log.h"

namespace {

bool g_logging = false;
std::vector<std::string> g_log;
bool g_tracing = false;
std::vector<std::string> g_trace;

}  // namespace

void StartCallLog() {
    g_log.clear();
    g_logging = true;
}

void RecordCall(std::string_view name) {
    if (g_logging) g_log.emplace_back(name);
    TraceLine(name);
}

std::vector<std::string> TakeCallLog() {
    std::vector<std::string> log;
    // The swap empties the log and leaves its flag alone, so recording goes on.
    log.swap(g_log);
    return log;
}

void StopCallLog() {
    g_logging = false;
    g_log.clear();
}

void StartTraceLog() {
    g_trace.clear();
    g_tracing = true;
}

bool IsTraceLogOn() { return g_tracing; }

void TraceLine(std::string_view line) {
    if (g_tracing) g_trace.emplace_back(line);
}

std::vector<std::string> TakeTraceLog() {
    std::vector<std::string> trace;
    trace.swap(g_trace);
    return trace;
}

void StopTraceLog() {
    g_tracing = false;
    g_trace.clear();
}
