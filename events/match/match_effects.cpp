// The match's effect attachments (see match_effects.h).
#include "events/match/match_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scene/camera.h"
#include "events/match/match_figures.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"

namespace {

// The matrix of the figure's bone (rows: the turned axes, then the position); the identity
// without a figure or a bone. The figures stand as one piece: every bone is the figure's place.
vhgl::S_MATRIX MatchEffectBoneMatrix(int figure, int bone) {
    vhgl::S_MATRIX m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    if (bone < 0) return m;
    vhgl::S_VECTOR4 at{};
    float heading = 0.0f;
    if (!GetMatchFigurePlace(figure, &at, &heading)) return m;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    m.m[0][0] = c;
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    return m;
}

vhgl::S_MATRIX MatchEffectMultiply(const vhgl::S_MATRIX& a, const vhgl::S_MATRIX& b) {
    vhgl::S_MATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

// The screen attachments' effects: the attachment's handle, its slot and its point. Only the
// slot is ever read (an attachment may be gone while its slot plays on), and only while the
// render manager that made it has kept its slots.
struct SMatchScreenEffect {
    CEffectSlot* const* handle = nullptr;
    CEffectSlot* slot = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
};
std::vector<SMatchScreenEffect> g_matchScreenEffects;
std::uint32_t g_matchScreenEffectsSlotReleases = 0;

void ForgetScreenEffectsOfReleasedSlots() {
    if (g_matchScreenEffectsSlotReleases == GetEffectSlotReleases()) return;
    g_matchScreenEffects.clear();
    g_matchScreenEffectsSlotReleases = GetEffectSlotReleases();
}

void ForgetScreenEffect(CEffectSlot* const* handle) {
    std::erase_if(g_matchScreenEffects, [&](const SMatchScreenEffect& e) { return e.handle == handle; });
}

// The attachment's new slot placed before the camera each frame from now on.
void RememberScreenEffect(SEffectAttachment& a, float scale) {
    if (a.slot == nullptr) return;
    ForgetScreenEffectsOfReleasedSlots();
    ForgetScreenEffect(&a.slot);
    g_matchScreenEffects.push_back(SMatchScreenEffect{&a.slot, a.slot, a.offset.x, a.offset.y, scale});
}

// The attachment's effect ends (fading out, or at once) and its slot is released; the attachment
// is free.
void MatchEffectFree(SEffectAttachment& a, bool fade = true) {
    if (a.slot != nullptr && a.slot->IsOwnedBy(&a.slot)) StopEffectSlot(a.slot, fade, true);
    ForgetScreenEffect(&a.slot);
    a = SEffectAttachment{};
}

}  // namespace

int StartAttachedEffect(SEffectAttachment* attachments, std::size_t count, int kind, int figure, int bone,
                        const vhgl::S_VECTOR4& offset, const vhgl::S_VECTOR4& second, bool screen) {
    for (std::size_t n = 0; n < count; ++n)
        if (attachments[n].kind == kind) return static_cast<int>(n);
    for (std::size_t n = 0; n < count; ++n) {
        SEffectAttachment& a = attachments[n];
        if (a.kind >= 0) continue;
        a = SEffectAttachment{nullptr, kind, figure, bone, offset, second};
        if (CRenderManager* manager = GetRenderManager(); manager != nullptr)
            a.slot = manager->PlayEffectAt(kind, offset, second, 1.0f, 1.0f, &a.slot,
                                        screen ? kMatchScreenEffectLayer : kMatchEffectLayer);
        if (screen) RememberScreenEffect(a, 1.0f);
        return static_cast<int>(n);
    }
    return -1;
}

void StartScreenEffect(SEffectAttachment& holder, int kind, int layer, float scale, float x, float y) {
    if (holder.kind >= 0) return;
    const vhgl::S_VECTOR4 at{x, y, 0.0f, 1.0f};
    const vhgl::S_VECTOR4 facing{0.0f, 0.0f, 1.0f, 1.0f};
    holder = SEffectAttachment{nullptr, kind, -1, -1, at, facing};
    if (CRenderManager* manager = GetRenderManager(); manager != nullptr)
        holder.slot = manager->PlayEffectScaled(kind, at, facing, scale, scale, 1.0f, &holder.slot, layer);
    RememberScreenEffect(holder, scale);
}

void StopAttachedEffect(SEffectAttachment* attachments, std::size_t count, int kind, int figure) {
    for (std::size_t n = 0; n < count; ++n)
        if (attachments[n].kind == kind && attachments[n].figure == figure) MatchEffectFree(attachments[n]);
}

void StopFigureAttachments(SEffectAttachment* attachments, std::size_t count, int figure) {
    for (std::size_t n = 0; n < count; ++n)
        if (attachments[n].kind >= 0 && attachments[n].figure == figure) MatchEffectFree(attachments[n]);
}

void UpdateAttachmentMatrices(SEffectAttachment* attachments, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) {
        SEffectAttachment& a = attachments[n];
        if (a.kind < 0 || a.figure < 0) continue;
        if (a.slot == nullptr || !a.slot->IsOwnedBy(&a.slot)) continue;
        vhgl::S_MATRIX offset{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {a.offset.x, a.offset.y, a.offset.z, 1}}};
        a.slot->SetMatrix(MatchEffectMultiply(offset, MatchEffectBoneMatrix(a.figure, a.bone)));
    }
}

void StopAttachmentAtOnce(SEffectAttachment& attachment) {
    if (attachment.kind >= 0) MatchEffectFree(attachment, false);
}

void ReleaseAttachments(SEffectAttachment* attachments, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
        if (attachments[n].kind >= 0) MatchEffectFree(attachments[n]);
}

vhgl::S_MATRIX MatchScreenEffectMatrix(const vhgl::S_CAMERA& camera, int screenHeight, float x, float y,
                                       float scale) {
    constexpr float kScreenUnit = 0.0365f;
    constexpr float kHalfLayerLensTangent = 0.13165250f;  // tan(7.5 degrees)
    const float distance = static_cast<float>(screenHeight > 0 ? screenHeight : 720) * kScreenUnit * 0.5f /
                           kHalfLayerLensTangent;
    // The rolled view's columns are the camera's right, up and backward axes in the world; it is
    // built afresh from the eye, target, up and roll, which may have moved since it was last built.
    vhgl::CCamera lens(camera);
    (void)lens.UpdateMatrices(true, false);
    const vhgl::S_MATRIX& v = lens.rolledView;
    const float right[3] = {v.m[0][0], v.m[1][0], v.m[2][0]};
    const float up[3] = {v.m[0][1], v.m[1][1], v.m[2][1]};
    const float back[3] = {v.m[0][2], v.m[1][2], v.m[2][2]};
    const float eye[3] = {camera.eye.x, camera.eye.y, camera.eye.z};
    vhgl::S_MATRIX m{};
    for (int i = 0; i < 3; ++i) {
        m.m[0][i] = right[i] * scale;
        m.m[1][i] = up[i] * scale;
        m.m[2][i] = back[i];
        m.m[3][i] = eye[i] - back[i] * distance + right[i] * x + up[i] * y;
    }
    m.m[3][3] = 1.0f;
    return m;
}

void PlaceMatchScreenEffects(const vhgl::S_CAMERA& camera, int screenHeight) {
    ForgetScreenEffectsOfReleasedSlots();
    std::erase_if(g_matchScreenEffects, [](const SMatchScreenEffect& e) { return !e.slot->IsOwnedBy(e.handle); });
    for (const SMatchScreenEffect& e : g_matchScreenEffects)
        e.slot->SetMatrix(MatchScreenEffectMatrix(camera, screenHeight, e.x, e.y, e.scale));
}

float MatchRoundEffectHeight(int screenHeight) {
    return static_cast<float>(screenHeight - 720) * 0.0365f / 24.0f + 11.5f;
}

std::size_t MatchScreenEffectCount() {
    ForgetScreenEffectsOfReleasedSlots();
    return g_matchScreenEffects.size();
}
