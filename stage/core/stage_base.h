// What every part of the map stage shares: it is not copied, and the parts that the stage holds
// note their construction and destruction in the call log, so that the stage's order can be read
// back.
#pragma once

#include <string>

class CStageBase {
public:
    CStageBase() = default;
    CStageBase(const CStageBase&) = delete;
    CStageBase& operator=(const CStageBase&) = delete;

protected:
    ~CStageBase() = default;
};

// Notes "construct <name>" when built and "destroy <name>" when destroyed in the call log, while
// the stage's member log is on. The stage places one right before each of its members, so the
// log holds the members' order both ways.
class CStageMemberMark {
public:
    explicit CStageMemberMark(const char* name);
    ~CStageMemberMark();
    CStageMemberMark(const CStageMemberMark&) = delete;
    CStageMemberMark& operator=(const CStageMemberMark&) = delete;

private:
    const char* name_;
};

// The common form of the stage's parts whose own classes come later: a set-up that succeeds and
// notes "<name>::Setup", a release that notes "<name>::Release" once after a set-up (in the call
// log while the stage's member log is on).
void SetStageMemberLog(bool on);
// Notes a step of a part in the call log while the member log is on.
void NoteStageStep(const char* name);

class CStagePartStandIn : public CStageBase {
public:
    explicit CStagePartStandIn(const char* name) : name_(name) {}
    bool Setup();
    void Release();
    [[nodiscard]] bool IsSetUp() const { return setUp_; }

private:
    const char* name_;
    bool setUp_ = false;
};
