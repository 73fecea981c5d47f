// The demo static-illumination library's pixel program: the shadow of four taps (COMPARE: a depth
// texture read by comparison; otherwise a float map's red compared here) a texel either side,
// the baked light between cstAm and cstMax x cstSc + cstEm, scaled by cstRan.
//
//@ sampler sShadow 1
//@ float4 scSM2
//@ float3 cstAm
//@ float3 cstRan
//@ float3 cstEm
//@ float3 cstSc

#ifdef COMPARE
uniform sampler2DShadow sShadow;
#else
uniform sampler2D sShadow;
#endif

const float kBias = 0.004;

float Tap(vec2 uv, float z) {
#ifdef COMPARE
    return texture(sShadow, vec3(uv, z - kBias));
#else
    return z - kBias <= texture(sShadow, uv).r ? 1.0 : 0.0;
#endif
}

void main() {
    vec3 s = v_texcoord1.xyz / v_texcoord1.w;
    float lit = 0.0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            vec2 offset = scSM2.xy + vec2(float(i), float(j)) * scSM2.zw;
            lit += 0.25 * Tap(s.xy + offset + 0.25 * scSM2.zw, s.z);
        }
    }
    vec3 light = mix(cstAm, cstSc + cstEm, lit);
    vec3 scaled = (light - cstAm) * cstRan;
    o_color0 = vec4(vec3(0.25) + 0.75 * scaled, 1.0);
}
