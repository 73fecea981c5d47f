// The demo stage model library's pixel program: the lit vertex colour as it is. SHADOW: the float
// shadow map (stage 0, the depth in red) read at the pixel's shadow-texture coordinate; where it
// holds something nearer the sun the colour keeps only the sky's share of the light. A pixel the
// map does not cover, a texel no caster was drawn into (still cleared to 1), or a pixel drawn
// before any shadow pass placed the map (no coordinate) stays lit.
//
//@ sampler sShadow 0 if SHADOW

#ifdef SHADOW
uniform sampler2D sShadow;

const float kShadowFloor = 0.55;
const float kShadowBias = 0.002;

float SunLight(vec4 t) {
    if (t.w <= 0.0) return 1.0;
    vec3 s = t.xyz / t.w;
    if (any(lessThan(s.xy, vec2(0.0))) || any(greaterThan(s.xy, vec2(1.0)))) return 1.0;
    float caster = texture(sShadow, s.xy).r;
    if (caster >= 1.0) return 1.0;
    return s.z - kShadowBias <= caster ? 1.0 : kShadowFloor;
}
#endif

void main() {
#ifdef SHADOW
    o_color0 = vec4(v_color0.rgb * SunLight(v_texcoord5), v_color0.a);
#else
    o_color0 = v_color0;
#endif
}
