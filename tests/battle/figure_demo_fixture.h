// The unit figures' tests on the demo's own figures: the demo archive and a headless device, so
// that the set-up loads the common models, textures and motions as the game does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/headless_device.h"

namespace zorel::test {

class FigureDemoFixture : public ArchiveFixture {
protected:
    void SetUp() override {
        heapRegionSize_ = 96u << 20;
        lazyHeap_ = true;
        ArchiveFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(StartHeadlessDevice(&platformSystem_, &device_));
    }
    // After the test's own release steps.
    void TearDown() override {
        StopHeadlessDevice(&platformSystem_, &device_);
        platform::gfx::headless::ResetConfig();
        ArchiveFixture::TearDown();
    }
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

}  // namespace zorel::test
