/*
 * Writes construction, destruction, set-up and release steps to the call log while one file-wide
 * flag, off at the start, is on.
 */
#include "stage/core/stage_base.h"

#include "app/call_log.h"

namespace {

bool g_memberLog = false;

}  // namespace

void SetStageMemberLog(bool on) { g_memberLog = on; }

void NoteStageStep(const char* name) {
    if (g_memberLog) RecordCall(name);
}

// Only the pointer is kept, so the name must outlive the mark, whose destructor reads it again.
CStageMemberMark::CStageMemberMark(const char* name) : name_(name) {
    if (g_memberLog) RecordCall(std::string("construct ") + name_);
}
CStageMemberMark::~CStageMemberMark() {
    if (g_memberLog) RecordCall(std::string("destroy ") + name_);
}

bool CStagePartStandIn::Setup() {
    if (g_memberLog) RecordCall(std::string(name_) + "::Setup");
    setUp_ = true;
    return true;
}

void CStagePartStandIn::Release() {
    if (!setUp_) return;
    if (g_memberLog) RecordCall(std::string(name_) + "::Release");
    setUp_ = false;
}
