// The glow laid over the scene, into the work texture: the bright part blurred in a small cross,
// weighted by fBloomWeight, and the light shafts: sixteen steps from the pixel towards the sun's
// place on the screen, weighted by vLightShaftBlurWeights, broken up by the noise and tinted by
// vLightShaftPower. Each part is gathered only when its weight or power can add anything: the
// loops run to a count the parameters decide, so a software rasterizer leaves them after one
// empty turn instead of sampling for nothing.
//
//@ sampler sBright 0
//@ sampler sLight 1
//@ sampler sNoise 2
//@ float fBloomWeight
//@ float3 vLightViewPos
//@ float4 vLightShaftPower
//@ float3 vLightShaftNoizeParams
//@ float4 vLightShaftBlurWeights 4

uniform sampler2D sBright;
uniform sampler2D sLight;
uniform sampler2D sNoise;

void main() {
    vec2 uv = v_texcoord0.xy;
    vec3 bloom = vec3(0.0);
    int bloomTaps = fBloomWeight != 0.0 ? 5 : 0;
    for (int k = 0; k < bloomTaps; ++k) {
        float i = float(k - 2);
        bloom += texture(sBright, uv + vec2(i * 0.004, 0.0)).rgb;
        bloom += texture(sBright, uv + vec2(0.0, i * 0.006)).rgb;
    }
    bloom *= fBloomWeight / 10.0;

    vec3 shaft = vec3(0.0);
    if (any(notEqual(vLightShaftPower.rgb, vec3(0.0)))) {
        vec2 sun = vec2(vLightViewPos.x * 0.5 + 0.5, 0.5 - vLightViewPos.y * 0.5);
        vec2 step = (sun - uv) / 16.0;
        for (int i = 0; i < 16; ++i) {
            vec4 w = vLightShaftBlurWeights[i / 4];
            float weight = (i % 4 == 0) ? w.x : (i % 4 == 1) ? w.y : (i % 4 == 2) ? w.z : w.w;
            shaft += texture(sLight, uv + step * float(i)).rgb * weight;
        }
        float noise = texture(sNoise, uv * vLightShaftNoizeParams.x + vec2(vLightShaftNoizeParams.y, 0.0)).r;
        shaft *= vLightShaftPower.rgb * mix(1.0, noise, clamp(vLightShaftNoizeParams.z, 0.0, 1.0));
    }

    o_color0 = vec4(bloom + shaft, 1.0);
}
