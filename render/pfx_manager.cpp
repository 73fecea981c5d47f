// The post-effect parameter manager.
#include "render/pfx_manager.h"

#include <cmath>

std::uint32_t PfxTechniqueIndex(std::uint16_t selector) {
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (kPfxTechniqueSelectors[i] == selector) return i;
    }
    return kPfxNoTechnique;
}

void PfxLightShaftBlurWeights(float (&weights)[kPfxShaftBlurTaps]) {
    float sum = 0.0f;
    for (int i = 0; i < kPfxShaftBlurTaps; ++i) {
        weights[i] = std::exp(-0.02f * static_cast<float>(i * i));
        sum += weights[i];
    }
    for (float& w : weights) w /= sum;
}

float PfxWhiteTone(float white) {
    return ((0.22f * white + 0.03f) * white + 0.002f) / ((0.22f * white + 0.3f) * white + 0.06f) - 0.0333333f;
}

CVHGLPfxManager::~CVHGLPfxManager() { Release(); }

bool CVHGLPfxManager::Init() { return false; }
void CVHGLPfxManager::Release() { initialised = false; }
bool CVHGLPfxManager::BeginScene() { return false; }
bool CVHGLPfxManager::Render() { return false; }
bool CVHGLPfxManager::SetToneParameters(const SToneRecord&) { return false; }
void CVHGLPfxManager::SetLightShaftParameters(const SLightShaftRecord&) {}
void CVHGLPfxManager::ResetAdaptation(std::uint32_t, float) {}
vhgl::CDX9TexContext* CVHGLPfxManager::LoadTexturePackEntry(std::uint32_t) { return nullptr; }
