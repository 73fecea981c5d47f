// The demo constant-colour library's pixel program: the material's colour times the colour the
// vertex program passes (the vertex's where the material takes it: the map's markers); in the
// faded form (TEXTURED: times the texture of stage 0) the fog colour over it by the visibility the
// vertex program passes.
//
//@ float4 cDiff
//@ sampler sStage0 0 if TEXTURED
//@ float4 cFog if FADED

#ifdef TEXTURED
uniform sampler2D sStage0;
#endif

void main() {
    vec4 c = cDiff * v_color0;
#ifdef FADED
#ifdef TEXTURED
    c *= texture(sStage0, v_texcoord0.xy);
#endif
    c.rgb = mix(cFog.rgb, c.rgb, v_fog);
#endif
    o_color0 = c;
}
