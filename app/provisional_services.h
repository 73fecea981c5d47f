// Stand-ins for the services of other parts of the game that the shared services call before
// those parts exist: the graphics-system object (its lock and its device's render textures),
// the screen size in effect, the filter window manager's caption, the map stage
// and the render side's post-effect manager. Each keeps only what its callers rely on, and each
// is replaced by the real service when that lands. Tests drive them through the setters here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/worker_threads.h"
#include "engine/system/math_types.h"

namespace platform {
class CriticalSection;
}
namespace vhgl {
class CResource;
}

namespace provisional {

// ---------------------------------------------------------------------------------------------
// The graphics-system object

struct GraphicsServices {
    // The graphics lock; null while there is no graphics system.
    platform::CriticalSection* lock = nullptr;
    // Asks the graphics device for a render texture of one level (a counted reference); null
    // when there is no device or it cannot make the texture.
    vhgl::CResource* (*createRenderTexture)(std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                            std::uint32_t usage) = nullptr;
};

[[nodiscard]] const GraphicsServices& GetGraphicsServices();
void InstallGraphicsServices(const GraphicsServices& services);
// No graphics system.
void ResetGraphicsServices();

// ---------------------------------------------------------------------------------------------
// The screen size in effect, clamped to 1024-1920 x 720-1200 (1280 x 720 until set)

[[nodiscard]] int GetScreenWidth();
[[nodiscard]] int GetScreenHeight();
void SetScreenSize(int width, int height);

// ---------------------------------------------------------------------------------------------
// The filter window manager (only its caption)

inline constexpr std::size_t kFilterCaptionLength = 64;

struct FilterWinMgr {
    char caption[kFilterCaptionLength + 1] = {};  // always NUL-terminated
};

// The one manager; it always exists here.
[[nodiscard]] FilterWinMgr* GetFilterWinMgr();
void ResetFilterWinMgr();

// ---------------------------------------------------------------------------------------------
// The map stage (only what the strategy frame's forwarders reach)

class CStage {
public:
    [[nodiscard]] bool Setup();
    void Update();
    void UpdateLate();
    void Draw();
    // The preparation before a stage step: a flag and a matrix copied in.
    void Prepare(bool flag, const vhgl::S_MATRIX& matrix);
    // The stage's background reader is still busy (its worker is not done).
    [[nodiscard]] bool IsReaderBusy();
    void SetSeason(std::uint8_t season);

    [[nodiscard]] CWorkerThread& ReaderWorker() { return reader_; }
    [[nodiscard]] bool IsPrepared() const { return prepared_; }
    [[nodiscard]] const vhgl::S_MATRIX& PreparedMatrix() const { return matrix_; }
    [[nodiscard]] std::uint8_t Season() const { return season_; }

private:
    CWorkerThread reader_;
    bool prepared_ = false;
    vhgl::S_MATRIX matrix_{};
    std::uint8_t season_ = 0;
};

// Built on first use.
[[nodiscard]] CStage& GetStage();
// Back to a fresh stage (its reader stopped).
void ResetStage();

// ---------------------------------------------------------------------------------------------
// The render side's post-effect manager (an object the game heap holds; nothing more yet)

class CPostEffectManager {
public:
    CPostEffectManager() = default;
    ~CPostEffectManager() = default;
    CPostEffectManager(const CPostEffectManager&) = delete;
    CPostEffectManager& operator=(const CPostEffectManager&) = delete;
};

}  // namespace provisional
