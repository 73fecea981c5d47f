// The match's effect attachments (see match_effects.h).
#include "events/match/match_effects.h"

#include <cmath>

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

void MatchEffectFree(SEffectAttachment& a) {
    if (a.slot != nullptr && a.slot->IsOwnedBy(&a.slot)) StopEffectSlot(a.slot, true, true);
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
        return static_cast<int>(n);
    }
    return -1;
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

void ReleaseAttachments(SEffectAttachment* attachments, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
        if (attachments[n].kind >= 0) MatchEffectFree(attachments[n]);
}
