// The demo water library's pixel program. The normal: two reads of the ripples map (x, y, z in
// red, green, blue) averaged, tilted from straight up by wtAmp x 10. The view through wtW2E (world
// to eye) gives the cosine c between the normal and the way to the eye, and the reflection weight
// F = wtF0 + wtF1 x (first weight x (1 - c)^5 + second weight x (1 - c)^2): F0 at normal
// incidence, wtRfCol at grazing angles. Under the surface, the water column scatters the light
// back: the sun's part wtCol0 fades with wtFad along the sun's slant (wtFad.w = 1/elevation) and
// back up; the ambient part wtCol1 less the light lost to the bottom, wtCol2. LOG_FRACTIONS: the
// column is one depth unit deep and the light that reaches its floor is given by the log2
// fractions wtFDif and wtFAmb of the total wtCol2. The scattered light is tinted by the depth
// ramp at the pixel's distance over the far end of wtDRange. The water texture (the reflection of
// the frame, drawn through the mirrored view, RGBS: colour x alpha x wtRGBS) is read where the
// pixel's world point lands in it (v_texcoord2 over its z), moved a little by the ripples, and
// mixed in by F. RIVER: the running water of a river lies over its bed, half covering it, and
// fades out with the vertex alpha where the river ends.
//
//@ sampler sWater 1
//@ sampler sRipples 3
//@ sampler sDepthRamp 4
//@ float4 wtCol0
//@ float4 wtCol1
//@ float4 wtCol2
//@ float4 wtFad
//@ float3 wtFDif if LOG_FRACTIONS
//@ float3 wtFAmb if LOG_FRACTIONS
//@ float4 wtF0
//@ float4 wtF1
//@ float4 wtW2E 3
//@ float wtAmp
//@ float wtRGBS if RGBS
//@ float4 wtDRange

uniform sampler2D sWater;
uniform sampler2D sRipples;
uniform sampler2D sDepthRamp;

void main() {
    vec3 r = texture(sRipples, v_texcoord0.xy).rgb + texture(sRipples, v_texcoord0.zw).rgb - vec3(1.0);
    // The map's z is up out of the surface; the world's up is y.
    vec3 normal = normalize(vec3(r.x * wtAmp * 10.0, 1.0, r.y * wtAmp * 10.0));
    vec3 eye = vec3(dot(v_texcoord1, wtW2E[0]), dot(v_texcoord1, wtW2E[1]), dot(v_texcoord1, wtW2E[2]));
    vec3 n = vec3(dot(normal, wtW2E[0].xyz), dot(normal, wtW2E[1].xyz), dot(normal, wtW2E[2].xyz));
    float c = clamp(dot(normalize(n), normalize(-eye)), 0.0, 1.0);
    float grazing = 1.0 - c;
    float g2 = grazing * grazing;
    vec3 f = clamp(wtF0.rgb + wtF1.rgb * (wtF0.w * g2 * g2 * grazing + wtF1.w * g2), 0.0, 1.0);

    vec3 down = wtFad.rgb;
#ifdef LOG_FRACTIONS
    vec3 sun = wtCol0.rgb * (vec3(1.0) - exp2(down * (wtFad.w + 1.0)));
    vec3 ambient = wtCol1.rgb * (vec3(1.0) - exp2(2.0 * down));
    vec3 floorLight = wtCol2.rgb * (exp2(wtFDif + down * wtFad.w) + exp2(wtFAmb + down)) * exp2(down);
    vec3 under = sun + ambient + 0.25 * floorLight;
#else
    vec3 sun = wtCol0.rgb * (vec3(1.0) - exp2(down * (wtFad.w + 1.0)));
    vec3 under = sun + wtCol1.rgb * wtCol1.w - wtCol2.rgb;
#endif
    float depth = wtDRange.w > 0.0 ? clamp(length(eye) / (wtDRange.w * 10.0), 0.0, 1.0) : 1.0;
    under *= texture(sDepthRamp, vec2(depth, 0.5)).rgb;

    const float kRippleShift = 0.01;
    vec2 at = v_texcoord2.z > 0.0001 ? v_texcoord2.xy / v_texcoord2.z : vec2(0.5);
    vec4 w = texture(sWater, at + r.xy * kRippleShift);
#ifdef RGBS
    vec3 reflected = w.rgb * w.a * wtRGBS;
#else
    vec3 reflected = w.rgb;
#endif
#ifdef RIVER
    const float kRiverCover = 0.5;
    o_color0 = vec4(mix(max(under, vec3(0.0)), reflected, f), kRiverCover * v_color0.a);
#else
    o_color0 = vec4(mix(max(under, vec3(0.0)), reflected, f), 1.0);
#endif
}
