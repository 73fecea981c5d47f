// The light shafts, into the glow target: sixteen steps from the pixel towards the sun's place
// on the screen, weighted by vLightShaftBlurWeights, broken up by the noise and tinted by
// vLightShaftPower; left out while the power is zero (see gglow.frag).
//
//@ sampler sLight 0
//@ sampler sNoise 1
//@ float3 vLightViewPos
//@ float4 vLightShaftPower
//@ float3 vLightShaftNoizeParams
//@ float4 vLightShaftBlurWeights 4

uniform sampler2D sLight;
uniform sampler2D sNoise;

void main() {
    vec2 uv = v_texcoord0.xy;
    vec3 shaft = vec3(0.0);
#ifdef ZSET_vLightShaftPower
    vec2 sun = vec2(vLightViewPos.x * 0.5 + 0.5, 0.5 - vLightViewPos.y * 0.5);
    vec2 step = (sun - uv) / 16.0;
    for (int i = 0; i < 16; ++i) {
        vec4 w = vLightShaftBlurWeights[i / 4];
        float weight = (i % 4 == 0) ? w.x : (i % 4 == 1) ? w.y : (i % 4 == 2) ? w.z : w.w;
        shaft += texture(sLight, uv + step * float(i)).rgb * weight;
    }
    float noise = texture(sNoise, uv * vLightShaftNoizeParams.x + vec2(vLightShaftNoizeParams.y, 0.0)).r;
    shaft *= vLightShaftPower.rgb * mix(1.0, noise, clamp(vLightShaftNoizeParams.z, 0.0, 1.0));
#endif
    o_color0 = vec4(shaft, 1.0);
}
