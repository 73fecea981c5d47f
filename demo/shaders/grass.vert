// The demo grass library's vertex program. A blade is a quad standing on its root; its corners
// carry the side and height offsets. The top corners sway: pushed along the wind by its power
// (g_vAttCache0.xy) and swinging across it by the sway amplitude (g_vAttCache0.zw) with the sway
// phase. Blades closer than the near clip shrink away, blades past their fade distance or the far
// clip end vanish, and between the far-scale distances they grow by the width and height scales.
//
//@ matrix mW2P
//@ float4 g_vWindCurrentDir
//@ float g_fWindCurrentPower
//@ float4 g_vEyePosition
//@ float g_fFarClipBegin
//@ float g_fFarClipEnd
//@ float g_fNearClip
//@ float g_fGrassNearThinOut
//@ float g_fFarScaleBegin
//@ float g_fFarScaleEnd
//@ float g_fWidthScale
//@ float g_fHeightScale
//@ float g_fPhase
//@ float g_fOscPhase
//@ float4 g_vAttribute
//@ float4 g_vAttCache0
//@ float g_fAttCache1
//@ float4 g_vFieldRange
//@ float2 g_vPigmentMapScale

void main() {
    vec3 root = a_position.xyz;
    float fade = a_blendweight.x;
    vec2 corner = a_psize.xy;
    float dist = length(root.xz - g_vEyePosition.xz);

    float t = clamp((dist - g_fFarScaleBegin) / max(g_fFarScaleEnd - g_fFarScaleBegin, 1.0), 0.0, 1.0);
    float side = corner.x * (1.0 + g_fWidthScale * t);
    float up = corner.y * (1.0 + g_fHeightScale * t);
    float near = clamp(dist / max(g_fNearClip, 1.0), 0.0, 1.0);
    up *= near;

    // Each blade faces its own way, from its root.
    float turn = fract(root.x * 0.0123 + root.z * 0.0071) * 3.1415927;
    vec3 across = vec3(cos(turn), 0.0, sin(turn));
    vec3 p = root + across * side + vec3(0.0, up, 0.0);

    // The tops sway; the roots stay.
    float top = up > 0.0 ? 1.0 : 0.0;
    float swing = sin(g_fPhase + root.x * g_vAttribute.w * 0.01 + root.z * 0.007);
    vec2 push = g_vAttCache0.xy * 0.3 + g_vAttCache0.zw * swing * g_fAttCache1;
    p.xz += push * top;

    float far = 1.0 - clamp((dist - g_fFarClipBegin) / max(g_fFarClipEnd - g_fFarClipBegin, 1.0), 0.0, 1.0);
    float keep = dist <= abs(fade) ? 1.0 : 0.0;
    gl_Position = vec4(p, 1.0) * mW2P;
    v_color0 = vec4(a_color0.rgb * (0.75 + 0.25 * a_normal.y), a_color0.a * far * keep);
    v_texcoord0 = vec4(a_texcoord0.xy * g_vPigmentMapScale, 0.0, 1.0);
    v_fog = 1.0;
}
