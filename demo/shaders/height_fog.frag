// The demo height-fog library's pixel program. The pixel's distance d from the depth image z:
// d = -vP2V.y / (z + vP2V.x); its camera-space point (x, y, -d) with x and y from the clip
// position and vP2V.zw; its world point through mV2W. DISTANCE: the distance fog ramp
// hfogFadeIn scales every layer. SCENE: the scene image is fogged and written; otherwise the fog
// colour is written with the fog's amount as alpha.
//
//@ sampler sScene 2
//@ sampler sDepth 1
//@ float4 vP2V
//@ matrix mV2W
//@ float2 hfogFadeIn
//@ float2 hfogParams 4
//@ float4 hfogColors 4

uniform sampler2D sScene;
uniform sampler2D sDepth;

void main() {
    float z = texture(sDepth, v_texcoord0.xy).r;
    float d = -vP2V.y / (z + vP2V.x);
    vec3 view = vec3(v_texcoord1.x * vP2V.z * d, v_texcoord1.y * vP2V.w * d, -d);
    vec3 world = (vec4(view, 1.0) * mV2W).xyz;
    float scale = 1.0;
#ifdef DISTANCE
    scale = z < v_texcoord1.z ? 0.0 : clamp(d * hfogFadeIn.x + hfogFadeIn.y, 0.0, 1.0);
#endif
#ifdef SCENE
    vec3 colour = texture(sScene, v_texcoord0.xy).rgb;
#else
    vec3 colour = vec3(0.0);
#endif
    float kept = 1.0;
    for (int i = 0; i < 4; ++i) {
        float h = clamp(world.y * hfogParams[i].x + hfogParams[i].y, 0.0, 1.0);
        float amount = (1.0 - h) * hfogColors[i].w * scale;
        colour = mix(colour, hfogColors[i].rgb, amount);
        kept *= 1.0 - amount;
    }
#ifdef SCENE
    o_color0 = vec4(colour, 1.0);
#else
    // The fog alone, to be blended over the scene: its colour is what the layers laid over black,
    // divided by the amount they cover.
    float cover = 1.0 - kept;
    o_color0 = vec4(cover > 0.0 ? colour / cover : vec3(0.0), cover);
#endif
}
