// The demo terrain libraries' vertex program: a ground vertex (mL2W as in material.vert) seen
// through mW2P, lit by a fixed sun from the south-east so that slopes read as relief.
//
// The blend mesh (the near ground) feeds two streams: position, normal, tangent and the map
// coordinate (TEXCOORD2) in the first; the atlas rectangle A (TEXCOORD0), the blend pattern
// (TEXCOORD1, unwritten in the base layer), the atlas rectangle B (TEXCOORD3) and the detail
// coordinate (TEXCOORD4) in the second. With FAR it is the far mesh's one stream: position,
// normal, tangent, the grid coordinate over the whole map (TEXCOORD0) and the map coordinate
// (TEXCOORD1). With ROAD and RIVER it is a ribbon laid on the ground: its texture coordinate and
// its colour (the river's normal is not needed by the demo's flat look); the road's strip
// coordinate is its second one, and a river's texture is read at its second coordinate too, which
// runs across its kind's band of the river strip (TEXCOORD1).
//
// The outputs: v_texcoord0 the atlas (or far picture, or ribbon) coordinate, v_texcoord1 the
// blend pattern, v_texcoord2 the map coordinate, v_texcoord3 the atlas rectangle B, v_texcoord4
// the detail coordinate, v_color0 the light (rgb) or the ribbon's colour. With SHADOW,
// v_texcoord5 is the shadow-texture coordinate (mW2S: world to shadow texture, x and y in 0..1,
// z the light-space depth). The near and far ground pass their clip depth and w on in
// v_texcoord6 (the depth image's value).
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ matrix mW2S if SHADOW

// The sun's direction towards the sky; flat ground (normal straight up) takes exactly 1.
const vec3 kSun = vec3(0.45, 0.8, 0.4);

float Shade(vec3 n) {
    float lit = dot(normalize(n), normalize(kSun)) / normalize(kSun).y;
    return clamp(0.45 + 0.55 * lit, 0.45, 1.15);
}

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec3 world = vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
    gl_Position = vec4(world, 1.0) * mW2P;
#if defined(ROAD)
    // The road's strip coordinate (across, along); its first coordinate is the map's.
    v_texcoord0 = a_texcoord1;
    v_color0 = a_color0;
#elif defined(RIVER)
    v_texcoord0 = a_texcoord0;
    v_texcoord1 = a_texcoord1;
    v_color0 = a_color0;
#else
    // A normal that no element feeds (or a zero one) reads as straight up.
    vec3 n = dot(a_normal.xyz, a_normal.xyz) > 1e-4 ? a_normal.xyz : vec3(0.0, 1.0, 0.0);
    float s = Shade(n);
    v_color0 = vec4(s, s, s, 1.0);
#ifdef FAR
    v_texcoord0 = a_texcoord0;
    v_texcoord2 = a_texcoord1;
#else
    v_texcoord0 = a_texcoord0;
    v_texcoord1 = a_texcoord1;
    v_texcoord2 = a_texcoord2;
    v_texcoord3 = a_texcoord3;
    v_texcoord4 = a_texcoord4;
#endif
#ifdef SHADOW
    v_texcoord5 = vec4(world, 1.0) * mW2S;
#endif
    v_texcoord6 = vec4(gl_Position.z, gl_Position.w, 0.0, 1.0);
#endif
}
