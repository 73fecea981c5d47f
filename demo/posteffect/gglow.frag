// The glow laid over the scene, into the glow target: the bright part blurred in a small cross,
// weighted by fBloomWeight, and the light shafts: sixteen steps from the pixel towards the sun's
// place on the screen, weighted by vLightShaftBlurWeights, broken up by the noise and tinted by
// vLightShaftPower. Each part is gathered only when its weight or power can add anything, and
// each read off the centre takes two neighbouring taps at once: the linear filter blends the
// pair, read at the point between them that their weights give and counted with their summed
// weight, so the cross takes five reads for its ten taps and the shafts eight for sixteen. Each
// part is a loop run once or not at all, and stands inside the ZSET_ test of its weight or
// power: a rasterizer that runs its pixels side by side runs both sides of a test, and a loop
// none of them enters, for all of them; the back end leaves the part out while it is zero.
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
#ifdef ZSET_fBloomWeight
    for (int run = 0; run < int(fBloomWeight != 0.0); ++run) {
        // The cross's taps at -2 .. 2 steps along each axis, all of one weight.
        bloom = 2.0 * texture(sBright, uv).rgb;
        bloom += 2.0 * texture(sBright, uv + vec2(1.5 * 0.004, 0.0)).rgb;
        bloom += 2.0 * texture(sBright, uv - vec2(1.5 * 0.004, 0.0)).rgb;
        bloom += 2.0 * texture(sBright, uv + vec2(0.0, 1.5 * 0.006)).rgb;
        bloom += 2.0 * texture(sBright, uv - vec2(0.0, 1.5 * 0.006)).rgb;
        bloom *= fBloomWeight / 10.0;
    }
#endif

    vec3 shaft = vec3(0.0);
#ifdef ZSET_vLightShaftPower
    for (int run = 0; run < int(any(notEqual(vLightShaftPower.rgb, vec3(0.0)))); ++run) {
        vec2 sun = vec2(vLightViewPos.x * 0.5 + 0.5, 0.5 - vLightViewPos.y * 0.5);
        vec2 step = (sun - uv) / 16.0;
        for (int k = 0; k < 8; ++k) {
            vec4 w = vLightShaftBlurWeights[k / 2];
            vec2 pair = (k % 2 == 0) ? w.xy : w.zw;
            float weight = pair.x + pair.y;
            float at = float(2 * k) + (weight > 0.0 ? pair.y / weight : 0.0);
            shaft += texture(sLight, uv + step * at).rgb * weight;
        }
        float noise = texture(sNoise, uv * vLightShaftNoizeParams.x + vec2(vLightShaftNoizeParams.y, 0.0)).r;
        shaft *= vLightShaftPower.rgb * mix(1.0, noise, clamp(vLightShaftNoizeParams.z, 0.0, 1.0));
    }
#endif

    o_color0 = vec4(bloom + shaft, 1.0);
}
