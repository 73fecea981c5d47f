// The demo terrain library's pixel program: the base texture, the overlay layers blended in by
// the vertex's weights (red, green, blue for layers 1, 2, 3), the territory tint by the territory
// map's alpha, then the baked light.
//
//@ sampler sBase 0
//@ sampler sLayer1 1 if LAYERS1
//@ sampler sLayer2 2 if LAYERS2
//@ sampler sLayer3 3 if LAYERS3
//@ sampler sTerritory 4
//@ float3 cstAm
//@ float3 cstEm
//@ float3 cstSc

uniform sampler2D sBase;
#ifdef LAYERS1
uniform sampler2D sLayer1;
#endif
#ifdef LAYERS2
uniform sampler2D sLayer2;
#endif
#ifdef LAYERS3
uniform sampler2D sLayer3;
#endif
uniform sampler2D sTerritory;

void main() {
    vec2 uv = v_texcoord0.xy;
    vec3 c = texture(sBase, uv).rgb;
#ifdef LAYERS1
    c = mix(c, texture(sLayer1, uv).rgb, v_color0.r);
#endif
#ifdef LAYERS2
    c = mix(c, texture(sLayer2, uv).rgb, v_color0.g);
#endif
#ifdef LAYERS3
    c = mix(c, texture(sLayer3, uv).rgb, v_color0.b);
#endif
    vec4 tint = texture(sTerritory, v_texcoord1.xy);
    c = mix(c, tint.rgb, tint.a);
    vec3 light = max(cstSc, cstAm) + cstEm;
    o_color0 = vec4(c * light, 1.0);
}
