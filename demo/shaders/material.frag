// The demo material library's pixel program: the texture of stage 0, times the second stage's
// (TWO) or plus half the environment map's (ENVMAP), times the lit colour; then the fog colour
// over it by the visibility the vertex program passes (FOG). "//@" lines as in material.vert.
//
//@ sampler sStage0 0
//@ sampler sStage1 1 if TWO
//@ sampler sSpMap 1 if ENVMAP
//@ float4 cFog if FOG

uniform sampler2D sStage0;
#ifdef TWO
uniform sampler2D sStage1;
#endif
#ifdef ENVMAP
uniform sampler2D sSpMap;
#endif

void main() {
    vec4 c = texture(sStage0, v_texcoord0.xy);
#ifdef TWO
    c *= texture(sStage1, v_texcoord0.xy);
#endif
#ifdef ENVMAP
    c.rgb += 0.5 * texture(sSpMap, v_texcoord1.xy * 0.5 + 0.5).rgb;
#endif
    c *= v_color0;
#ifdef FOG
    c.rgb = mix(cFog.rgb, c.rgb, v_fog);
#endif
    o_color0 = c;
}
