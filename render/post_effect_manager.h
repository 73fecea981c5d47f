// The game's post-effect manager: an object the game heap holds, created and released through
// the shared services.
//
// Provisional until the post effects are built: it holds nothing yet.
#pragma once

class CPostEffectManager {
public:
    CPostEffectManager() = default;
    ~CPostEffectManager() = default;
    CPostEffectManager(const CPostEffectManager&) = delete;
    CPostEffectManager& operator=(const CPostEffectManager&) = delete;
};
