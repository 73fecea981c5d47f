// The world of the force dialogs' runs by scripted input: the standard world on day 100 over a
// popup frame, with a game heap, placeholder texts ("g" and the number) and the messages of the
// ranges the test names ("M" and the id), the call log recording; a dialog run
// through it must leave none of its controls on the window layers once closed.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/game_heap.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/popup_harness.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class ForceDlgRunTest : public PopupHarness {
protected:
    static constexpr std::size_t kHeapRegion = 24u << 20;

    explicit ForceDlgRunTest(std::vector<std::pair<std::uint32_t, std::uint32_t>> messageRanges)
        : messageRanges_(std::move(messageRanges)) {}

    void SetUp() override {
        PopupHarness::SetUp();
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        world.BuildStandardScenario();
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("g" + std::to_string(i));
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        std::map<std::uint32_t, std::string> messages;
        for (const auto& [first, last] : messageRanges_)
            for (std::uint32_t id = first; id <= last; ++id) messages[id] = "M" + std::to_string(id);
        LoadTestMessages(messages);
        ResetMapScreen();
        world.SetDay(100);
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        ResetMapScreen();
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        PopupHarness::TearDown();
    }

    // The pointer comes to rest on the control first (a list arms what it hovers when the button
    // goes down), then a left click at its centre and a pass more with the button up.
    static std::vector<PopupPass> ClickOn(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        std::vector<PopupPass> passes = {{{r.x + r.width / 2, r.y + r.height / 2, 0}}};
        for (const PopupPass& pass : LeftClick(r.x + r.width / 2, r.y + r.height / 2)) passes.push_back(pass);
        passes.push_back(passes.back());
        return passes;
    }
    // Two passes with the pointer resting on the control.
    static std::vector<PopupPass> Hover(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        return {{{r.x + r.width / 2, r.y + r.height / 2, 0}}, {{r.x + r.width / 2, r.y + r.height / 2, 0}}};
    }
    // Runs the dialog over the candidate under the script, as the drivers run it; before each pass
    // `observe` (when given) looks at the dialog. True for OK; no dialog is left on top.
    template <class Dialog, class Candidate>
    bool RunScripted(Candidate& candidate, const std::vector<PopupPass>& script,
                     const std::function<void(Dialog&)>& observe = nullptr) {
        CCmnAnimeWindowWithFilter<Dialog> dialog;
        dialog.SetCandidate(&candidate);
        dialog.Open();
        std::vector<PopupPass> passes = script;
        for (PopupPass& pass : passes) {
            auto before = pass.action;
            pass.action = [&dialog, observe, before] {
                if (observe) observe(dialog);
                if (before) before();
            };
        }
        Script(passes);
        const bool ok = dialog.RunModal();
        dialog.DetachControls();
        dialog.Close();
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        EXPECT_EQ(ControlsLeftOn(&dialog, sizeof dialog), std::vector<std::string>{})
            << "a closed dialog leaves none of its controls on the window layers";
        return ok;
    }
    // The controls of the window layers that lie in the block of memory, as "layer <l> id <id>".
    static std::vector<std::string> ControlsLeftOn(const void* begin, std::size_t bytes) {
        std::vector<std::string> left;
        const auto first = reinterpret_cast<std::uintptr_t>(begin);
        for (int l = 0; l < kWindowLayerCount; ++l)
            for (const CCmnControl* v : GetWindowLayers().Layer(l))
                if (reinterpret_cast<std::uintptr_t>(v) - first < bytes)
                    left.push_back("layer " + std::to_string(l) + " id " + std::to_string(v->GetId()));
        return left;
    }
    // The call log's lines that begin with the prefix, taken.
    static std::vector<std::string> Recorded(const char* prefix) {
        std::vector<std::string> out;
        for (std::string& line : TakeCallLog())
            if (line.rfind(prefix, 0) == 0) out.push_back(std::move(line));
        return out;
    }

    TestWorld world;

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> messageRanges_;
    void* region_ = nullptr;
};

}  // namespace zorel::test
