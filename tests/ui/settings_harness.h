// The harness of the settings dialogs' and the music list's tests: the pop-up harness with the
// dimming filter and caption manager on the layers, a game heap, text tables the test fills, and
// the play options put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/environment.h"
#include "tests/ui/popup_harness.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {

struct SettingsTexts {
    std::vector<std::string> game = std::vector<std::string>(kGameTextCount);
    std::vector<std::string> system = std::vector<std::string>(kSystemTextCount);
    std::vector<std::string> guides = std::vector<std::string>(kMapScreenTextCount);
};

class SettingsHarness : public PopupHarness {
protected:
    // The texts the test's tables hold; empty ones by default.
    virtual void FillTexts(SettingsTexts& /*texts*/) {}

    void SetUp() override {
        PopupHarness::SetUp();
        ResetFilterWinMgr();
        GetFilterWinMgr()->filterWindow.AttachToLayers();
        GetFilterWinMgr()->captionWindow.AttachToLayers();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        SettingsTexts texts;
        FillTexts(texts);
        ASSERT_TRUE(databuild::TextContainerImage(texts.game, texts.system, texts.guides, &textImage_));
        ASSERT_TRUE(AttachTextTables(textImage_.data(), textImage_.size()));
        savedPlayConfig_ = GetEnvironment().playConfig;
    }
    void TearDown() override {
        GetEnvironment().playConfig = savedPlayConfig_;
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
        ReleaseFilterWinMgr();
        PopupHarness::TearDown();
    }

    static constexpr std::size_t kHeapRegion = 4u << 20;
    void* region_ = nullptr;
    std::string textImage_;
    std::array<std::uint8_t, CEnvironment::kPlayConfigSize> savedPlayConfig_{};
};

}  // namespace zorel::test
