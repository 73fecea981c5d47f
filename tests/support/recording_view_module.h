// A camera module that notes its calls, for the tests of the camera-module holder, of the base
// module's input dispatch and of the loops that drive the current module. While a
// ScopedRecordingViewModules lives, every module the holder builds is one of these (in the
// holder's storage, of the kind asked for), and the calls of all of them go to one log:
// "Attach 1", "Detach", "HandleInput", "LeftPress", "Wheel 120", "EdgeLeft 3", ...
//
// For tests that link the game.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "render/view_module.h"

namespace zorel::test {

struct RecordedViewModuleCalls {
    std::vector<std::string> calls;
    int built = 0;
    int destroyed = 0;

    [[nodiscard]] int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The calls whose names are not in the list (the dispatch tests leave HandleInput out).
    [[nodiscard]] std::vector<std::string> Without(const std::vector<std::string>& names) const {
        std::vector<std::string> kept;
        for (const std::string& call : calls) {
            if (std::find(names.begin(), names.end(), call) == names.end()) kept.push_back(call);
        }
        return kept;
    }
};

inline RecordedViewModuleCalls& RecordedViewModule() {
    static RecordedViewModuleCalls log;
    return log;
}

class RecordingViewModule : public CViewModuleBase {
public:
    RecordingViewModule() { ++RecordedViewModule().built; }
    ~RecordingViewModule() override { ++RecordedViewModule().destroyed; }
    RecordingViewModule(const RecordingViewModule&) = delete;
    RecordingViewModule& operator=(const RecordingViewModule&) = delete;

    void PreUpdate() override { Note("PreUpdate"); }
    void Update() override { Note("Update"); }
    void PostUpdate() override { Note("PostUpdate"); }
    void HandleInput() override {
        Note("HandleInput");
        CViewModuleBase::HandleInput();
    }
    void Attach(bool fresh) override { Note(fresh ? "Attach 1" : "Attach 0"); }
    void Detach() override { Note("Detach"); }
    void SetTarget(const vhgl::S_VECTOR4& /*point*/) override { Note("SetTarget"); }
    void Reset() override { Note("Reset"); }
    void SaveView() override {
        Note("SaveView");
        CViewModuleBase::SaveView();
    }
    void RestoreView() override {
        Note("RestoreView");
        CViewModuleBase::RestoreView();
    }
    void OnLeftPress() override { Note("LeftPress"); }
    void OnLeftRelease() override { Note("LeftRelease"); }
    void OnLeftDrag() override { Note("LeftDrag"); }
    void OnRightPress() override { Note("RightPress"); }
    void OnRightRelease() override { Note("RightRelease"); }
    void OnRightDrag() override { Note("RightDrag"); }
    void OnWheel(std::int32_t delta) override { Note("Wheel " + std::to_string(delta)); }
    void OnKeyForward() override { Note("KeyForward"); }
    void OnKeyBack() override { Note("KeyBack"); }
    void OnKeyLeft() override { Note("KeyLeft"); }
    void OnKeyRight() override { Note("KeyRight"); }
    void OnEdgeUp(std::int32_t speed) override { Note("EdgeUp " + std::to_string(speed)); }
    void OnEdgeDown(std::int32_t speed) override { Note("EdgeDown " + std::to_string(speed)); }
    void OnEdgeLeft(std::int32_t speed) override { Note("EdgeLeft " + std::to_string(speed)); }
    void OnEdgeRight(std::int32_t speed) override { Note("EdgeRight " + std::to_string(speed)); }

private:
    static void Note(std::string call) { RecordedViewModule().calls.push_back(std::move(call)); }
};

// Every module built while it lives is a recording one (or only those of the kinds given, the
// others being the game's own); the log starts empty. The holder is left without a module and
// without requests at both ends.
class ScopedRecordingViewModules {
public:
    ScopedRecordingViewModules() : ScopedRecordingViewModules({0, 1, 2, 3, 4}) {}
    explicit ScopedRecordingViewModules(std::initializer_list<std::int32_t> kinds) {
        Clear();
        Kinds() = 0;
        for (const std::int32_t kind : kinds) Kinds() |= 1u << kind;
        SetViewModuleFactoryForTests(&Make);
    }
    ~ScopedRecordingViewModules() {
        Clear();
        SetViewModuleFactoryForTests(nullptr);
    }
    ScopedRecordingViewModules(const ScopedRecordingViewModules&) = delete;
    ScopedRecordingViewModules& operator=(const ScopedRecordingViewModules&) = delete;

    // A current module (of the kind), built as a switch builds it; the log then starts empty.
    static void BuildCurrent(std::int32_t kind = kViewModuleMap) {
        RequestViewModule(kind, true);
        SwitchViewModule();
        RecordedViewModule() = RecordedViewModuleCalls{};
    }

private:
    static void Clear() {
        DestroyViewModule();
        ViewModuleSlot* slot = GetViewModuleSlot();
        slot->previousKind = kViewModuleNone;
        slot->requestedKind = kViewModuleNone;
        slot->fresh = 1;
        slot->resetRequest = 0;
        RecordedViewModule() = RecordedViewModuleCalls{};
    }
    static unsigned& Kinds() {
        static unsigned kinds = 0;
        return kinds;
    }
    static CViewModuleBase* Make(std::int32_t kind, void* storage, std::size_t bytes) {
        if (kind < 0 || kind >= kViewModuleKinds || (Kinds() & (1u << kind)) == 0) return nullptr;
        if (bytes < sizeof(RecordingViewModule)) {
            ADD_FAILURE() << "the recording module does not fit the holder's storage";
            return nullptr;
        }
        return ::new (storage) RecordingViewModule();
    }
};

}  // namespace zorel::test
