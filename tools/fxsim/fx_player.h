// Plays one effect of an effect source (demo/effects/) headless, as the render manager plays one:
// loaded through the game's reader into the system's default allocator and a block pool of its
// own, an instance started, then stepped and culled frame by frame. Each frame it tells the live
// particles and a digest of their fields.
#pragma once

#include <cstdint>
#include <string>

namespace vhgl {
class CEffectMeshContainer;
class CEffectObject;
class IEffectEngine;
struct S_EFFECT_BLOCK;
struct S_EFFECT_CAMERA;
}  // namespace vhgl

namespace fxsim {

struct FxFrame {
    int live = 0;
    std::uint64_t digest = 0;  // FNV-1a over every live particle's fields, element by element
    int registered = 0;        // what the cull handed to the draw list
};

class FxPlayer {
public:
    FxPlayer() = default;
    FxPlayer(const FxPlayer&) = delete;
    FxPlayer& operator=(const FxPlayer&) = delete;
    ~FxPlayer();

    // Effect `index` (0 the first) of the source text, through WriteG1fx and LoadEffectFile; false
    // with the reason. The system must exist.
    [[nodiscard]] bool Load(const std::string& source, int index, std::string* error);
    // A new instance started with the effect generator at `seed`.
    [[nodiscard]] bool Start(std::uint32_t seed);
    // The instance placed as the game places a playing effect: every container's matrix set to
    // `matrix` (16 floats, rows of four). Before the first step.
    void Place(const float* matrix);
    // One frame of dt: every container advanced, then culled; the particles told (the digest only
    // when asked for).
    FxFrame Step(float dt, bool digest = true);
    // Every container's visible particles registered with a display list, culled by its camera.
    void Draw(vhgl::IEffectEngine* displayList, vhgl::S_EFFECT_CAMERA* camera);
    // The instance's mesh elements given the meshes (a reference each, dropped when it is released).
    void SetMeshes(vhgl::CEffectMeshContainer* meshes);
    void FadeOut();
    [[nodiscard]] bool Finished();
    // The instance released (the prototype stays).
    void Stop();
    // The prototype's particle pools given back, as the game gives back those of the templates it
    // keeps (every instance sets up pools of its own).
    void ReleasePrototypePools();

    [[nodiscard]] vhgl::S_EFFECT_BLOCK* Pool() const { return pool_; }

private:
    vhgl::S_EFFECT_BLOCK* pool_ = nullptr;
    vhgl::CEffectObject* prototype_ = nullptr;
    vhgl::CEffectObject* instance_ = nullptr;
};

}  // namespace fxsim
