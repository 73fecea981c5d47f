// The effects a match starts on its figures or on the screen: each participant keeps 32
// attachments (the duel manager six of its own), each an effect slot of the render manager tied
// to a figure and a bone at an offset, whose world matrix follows the figure every frame.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "engine/system/math_types.h"

class CEffectSlot;
namespace vhgl {
struct S_CAMERA;
}  // namespace vhgl

struct SEffectAttachment {
    CEffectSlot* slot = nullptr;  // the render manager's slot while it belongs to the attachment
    int kind = -1;                // none when free
    int figure = -1;
    int bone = -1;
    vhgl::S_VECTOR4 offset{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 second{0.0f, 0.0f, 1.0f, 1.0f};
};

inline constexpr std::size_t kUnitEffectAttachments = 32;
inline constexpr std::size_t kDuelManagerEffectAttachments = 6;
inline constexpr int kMatchEffectLayer = 1;
inline constexpr int kMatchScreenEffectLayer = 8;

template <std::size_t N>
using SEffectAttachments = std::array<SEffectAttachment, N>;
using SUnitEffectAttachments = SEffectAttachments<kUnitEffectAttachments>;

// Starts the effect kind in the first free attachment at the offset (turned towards the second
// vector), on the screen layer or the figures' layer, bound to the figure's bone (-1: none).
// An attachment of the same kind already there is kept: its index. -1 when every one is taken.
// Without a render manager the attachment is kept without a slot.
int StartAttachedEffect(SEffectAttachment* attachments, std::size_t count, int kind, int figure, int bone,
                        const vhgl::S_VECTOR4& offset, const vhgl::S_VECTOR4& second, bool screen);
// Starts the effect kind in the holder as a screen effect on the given effect layer (8 and up),
// shrunk or grown by `scale` across the screen, at the point (x, y) in screen units (see
// MatchScreenEffectMatrix); nothing when the holder already holds an effect.
void StartScreenEffect(SEffectAttachment& holder, int kind, int layer, float scale, float x, float y);
// Ends the attachment of the kind bound to the figure, and frees it.
void StopAttachedEffect(SEffectAttachment* attachments, std::size_t count, int kind, int figure);
// Ends and frees every attachment bound to the figure.
void StopFigureAttachments(SEffectAttachment* attachments, std::size_t count, int figure);
// Each attachment with a figure takes its offset times the figure's bone matrix (the identity
// without a bone) as world matrix, while its slot still belongs to it.
void UpdateAttachmentMatrices(SEffectAttachment* attachments, std::size_t count);
// Ends and frees every attachment (its effect fades out).
void ReleaseAttachments(SEffectAttachment* attachments, std::size_t count);
// Ends the attachment's effect at once (a slot being drawn goes after its draw) and frees it.
void StopAttachmentAtOnce(SEffectAttachment& attachment);

// Screen effects stand in the layer lens of the camera that the frame gives the screen layers
// (15 degrees of view): a screen attachment's offset (x, y) in screen units (0.0365 a pixel, the
// origin at the screen's centre, y upwards) is a point on the plane before the eye at which the
// lens sees the screen's height, x along the camera's right and y along its up, and the effect
// takes the camera's axes, its right and up axes times the effect's scale. The matrix of such a
// point:
[[nodiscard]] vhgl::S_MATRIX MatchScreenEffectMatrix(const vhgl::S_CAMERA& camera, int screenHeight, float x, float y,
                                                     float scale = 1.0f);
// Every screen attachment's effect still playing for its attachment is put at its point before
// the camera; called each frame before the screen layers are updated.
void PlaceMatchScreenEffects(const vhgl::S_CAMERA& camera, int screenHeight);
// The height in screen units at which a round's effect stands: the header's round emblem, 11.5
// above the centre, and a 24th of the screen's height beyond 720 in screen units higher.
[[nodiscard]] float MatchRoundEffectHeight(int screenHeight);
// How many screen attachments' effects are placed each frame.
[[nodiscard]] std::size_t MatchScreenEffectCount();

template <std::size_t N>
int StartAttachedEffect(SEffectAttachments<N>& a, int kind, int figure, int bone, const vhgl::S_VECTOR4& offset,
                        const vhgl::S_VECTOR4& second, bool screen) {
    return StartAttachedEffect(a.data(), N, kind, figure, bone, offset, second, screen);
}
