// The demo fog layers' pixel program: the height fog of height_fog.frag for its first layer (the
// layer's band), written as the fog's colour with its amount as alpha, to be blended over the scene.
// CLOUDS: the sea-cloud image thickens the fog by up to a half where a cloud covers it (the clouds
// lower the image's alpha). MASK: the fog only where the blurred volume mask is bright.
//
//@ sampler sDepth 1
//@ sampler sCloud 3
//@ sampler sMask 4 if MASK
//@ float4 vP2V
//@ matrix mV2W
//@ float2 hfogFadeIn
//@ float2 hfogParams 4
//@ float4 hfogColors 4

uniform sampler2D sDepth;
uniform sampler2D sCloud;
#ifdef MASK
uniform sampler2D sMask;
#endif

void main() {
    float z = texture(sDepth, v_texcoord0.xy).r;
    float d = -vP2V.y / (z + vP2V.x);
    vec3 view = vec3(v_texcoord1.x * vP2V.z * d, v_texcoord1.y * vP2V.w * d, -d);
    vec3 world = (vec4(view, 1.0) * mV2W).xyz;
    float scale = 1.0;
#ifdef DISTANCE
    scale = z < v_texcoord1.z ? 0.0 : clamp(d * hfogFadeIn.x + hfogFadeIn.y, 0.0, 1.0);
#endif
    float h = clamp(world.y * hfogParams[0].x + hfogParams[0].y, 0.0, 1.0);
    float amount = (1.0 - h) * hfogColors[0].w * scale;
    float cloud = clamp((1.0 - texture(sCloud, v_texcoord0.xy).a) * 4.0, 0.0, 1.0);
    amount *= 1.0 + 0.5 * cloud;
#ifdef MASK
    amount *= texture(sMask, v_texcoord0.xy).r;
#endif
    o_color0 = vec4(hfogColors[0].rgb, clamp(amount, 0.0, 1.0));
}
