// The demo constant-colour library's pixel program: the material's colour; in the tinted form times
// the vertex's colour; in the faded form times the vertex's colour (TEXTURED: and the texture of
// stage 0), then the fog colour over it by the visibility the vertex program passes.
//
//@ float4 cDiff
//@ sampler sStage0 0 if TEXTURED
//@ float4 cFog if FADED

#ifdef TEXTURED
uniform sampler2D sStage0;
#endif

void main() {
    vec4 c = cDiff;
#ifdef TINTED
    c *= v_color0;
#endif
#ifdef FADED
    c *= v_color0;
#ifdef TEXTURED
    c *= texture(sStage0, v_texcoord0.xy);
#endif
    c.rgb = mix(cFog.rgb, c.rgb, v_fog);
#endif
    o_color0 = c;
}
