// What the file-system tests share: a file system started in a block of its own, mounted on the
// test's folder, and a log of the chunks its worker moves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/io/file_system_start.h"
#include "engine/io/fs_device.h"
#include "platform/sync.h"
#include "tests/support/test_env.h"

namespace zorel::test {

// The waits for what must come: as long as it takes, so that a loaded machine makes them longer,
// never failed.
inline constexpr std::uint32_t kFsLongWaitMs = platform::kInfinite;

inline vhgl::S_FILE_SYSTEM_DESC FsDesc(std::int32_t flags, std::int32_t files = 5, std::int32_t mounts = 4,
                                       std::int32_t cacheBytes = 0) {
    return vhgl::S_FILE_SYSTEM_DESC{{flags, files, mounts, 0, cacheBytes, 0}};
}

// Bytes that differ from file to file and from offset to offset.
inline std::string PatternBytes(std::size_t n, unsigned seed) {
    std::string out(n, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

class FsFixture : public ::testing::Test {
protected:
    // Starts a file system; with mountFiles the test's folder "files" is mounted as "DATA:" (or
    // "/DATA" with slash naming).
    void Start(const vhgl::S_FILE_SYSTEM_DESC& desc, bool mountFiles = true) {
        const std::uint32_t size = vhgl::CFileSystem::FsRequiredSize(desc);
        ASSERT_GT(size, 0u);
        memory_ = std::make_unique<std::uint8_t[]>(size);
        ASSERT_EQ(vhgl::CFileSystem::InitFileSystem(&fs_, desc, memory_.get(), size), vhgl::kFsOk);
        if (!mountFiles) return;
        WriteTestFile("files/.keep", "");
        const std::string root = "C:" + TestPath("files");
        ASSERT_EQ(fs_->Mount(root.c_str(), fs_->UsesSlashNaming() ? "/DATA" : "DATA:"), vhgl::kFsOk);
    }

    void TearDown() override { Shutdown(); }

    void Shutdown() {
        if (fs_ != nullptr) {
            EXPECT_EQ(fs_->ShutdownFileSystem(), memory_.get());
        }
        fs_ = nullptr;
    }

    [[nodiscard]] vhgl::CFsDevice& Hdd() { return *fs_->GetDevice(vhgl::kFsDeviceHdd); }

    [[nodiscard]] std::uint64_t OpenOk(const std::string& path, std::uint32_t flags = vhgl::kFsOpenRead,
                                       int priority = vhgl::kFsDefaultPriority) {
        std::uint64_t id = 0;
        EXPECT_EQ(fs_->Open(path.c_str(), flags, priority, &id), vhgl::kFsOk) << path;
        return id;
    }

    void CloseOk(std::uint64_t id) {
        EXPECT_EQ(fs_->Close(&id), vhgl::kFsOk);
        EXPECT_EQ(id, 0u);
    }

    // Waits for a queued operation; returns its state and error.
    [[nodiscard]] int Settle(std::uint64_t id, int* error = nullptr) {
        return fs_->WaitForRequest(id, kFsLongWaitMs, error);
    }

    std::unique_ptr<std::uint8_t[]> memory_;
    vhgl::CFileSystem* fs_ = nullptr;
};

// The chunks a device moved, in order. It can hold the worker inside its first chunk until the
// test lets it go, so that the test can queue more work behind a transfer that has started.
class ChunkLog {
public:
    struct SChunk {
        std::uint64_t id;
        std::uint64_t offset;
        std::uint64_t bytes;
    };

    explicit ChunkLog(vhgl::CFsDevice& device, bool holdFirst = false) : device_(device), hold_(holdFirst) {
        device_.SetChunkObserverForTest(&ChunkLog::Observe, this);
    }
    ~ChunkLog() {
        Release();
        device_.SetChunkObserverForTest(nullptr, nullptr);
    }
    ChunkLog(const ChunkLog&) = delete;
    ChunkLog& operator=(const ChunkLog&) = delete;

    // Waits until the worker is held in its first chunk.
    [[nodiscard]] bool WaitHeld() { return held_.Wait(kFsLongWaitMs) == platform::WaitResult::Signalled; }
    void Release() { release_.Set(); }

    [[nodiscard]] std::vector<SChunk> Chunks() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return chunks_;
    }
    // The request of every chunk, in order, as letters (the ids given in order: 'A', 'B', ...).
    [[nodiscard]] std::string Order(const std::vector<std::uint64_t>& ids) const {
        std::string out;
        for (const SChunk& c : Chunks()) {
            char letter = '?';
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == c.id) letter = static_cast<char>('A' + i);
            }
            out.push_back(letter);
        }
        return out;
    }

private:
    static void Observe(void* context, std::uint64_t id, std::uint64_t offset, std::uint64_t bytes) {
        auto* self = static_cast<ChunkLog*>(context);
        bool first;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            first = self->chunks_.empty();
            self->chunks_.push_back({id, offset, bytes});
        }
        if (first && self->hold_) {
            self->held_.Set();
            (void)self->release_.Wait(platform::kInfinite);
        }
    }

    vhgl::CFsDevice& device_;
    const bool hold_;
    mutable std::mutex mutex_;
    std::vector<SChunk> chunks_;
    platform::Event held_{platform::ResetMode::Manual};
    platform::Event release_{platform::ResetMode::Manual};
};

}  // namespace zorel::test
