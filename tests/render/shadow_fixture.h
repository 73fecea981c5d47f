// What the shadow scene's tests stand on: a headless device, the view set with its technique
// names, the display-list manager with its mappers and channel, and a data archive holding the
// demo shadow shader pack (or one of the test's own). Every test ends with the shadow scene
// destroyed and the game heap as it began.
//
// For tests that link the game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/screen_settings.h"
#include "battle/war_mode.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "events/debate/debate_frame.h"
#include "events/duel/duel_frame.h"
#include "library/social/social_wnd.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/display_list_mgr.h"
#include "render/shadow_scene.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/headless_device.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/shader_link_writer.h"
#include "tools/databuild/shader_library_source.h"

namespace zorel::test {

class ShadowSceneFixture : public ArchiveFixture {
protected:
    void SetUp() override {
        heapRegionSize_ = std::size_t{128} << 20;
        lazyHeap_ = true;
        ArchiveFixture::SetUp();
        if (HasFatalFailure()) return;
        ResetScreenSettings();
        GetSocialWnd().SetVisible(false);
        g_DuelSceneActive = false;
        g_DebateSceneActive = false;
        ASSERT_TRUE(StartHeadlessDevice(&platformSystem_, &device_, 640, 480));
        ReleaseTechniqueShaders();
        CreateViewSet();
        ASSERT_TRUE(InitViewSet());
        RegisterViewTechniques(*GetViewSet().scene);
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
    }

    void TearDown() override {
        DestroyShadowScene();
        ReleaseDisplayListMgr();
        ReleaseTechniqueShaders();
        GetViewSet().Release();
        GetViewSet().SetupViews();
        StopHeadlessDevice(&platformSystem_, &device_);
        ResetScreenSettings();
        GetSocialWnd().SetVisible(false);
        ArchiveFixture::TearDown();
    }

    // The archive with entry 312 of these items (the demo pack when none are given).
    void OpenShadowArchive(std::vector<std::string> items = {}) {
        if (items.empty()) {
            std::string library;
            std::string error;
            ASSERT_TRUE(databuild::BuildDemoShadowMapLibrary(DemoFolder(), &library, &error)) << error;
            items.assign(kShadowShaderCount, library);
        }
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(kShadowShaderEntry, databuild::WriteShaderLink(items)));
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }

    // The strategy frame's set-up of the shadow scene.
    ShadowScene& BuildScene() {
        EXPECT_TRUE(CreateShadowScene());
        ShadowScene& shadows = *GetShadowScene();
        shadows.Init();
        EXPECT_TRUE(shadows.LoadShaders());
        if (GetShadowTexture() == nullptr && GetShadowDepthSurface() == nullptr) (void)CreateShadowTargets();
        ApplyShadowTargets();
        return shadows;
    }

    [[nodiscard]] static CDisplayListMgr& Lists() { return *GetDisplayListMgr(); }

    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

}  // namespace zorel::test
