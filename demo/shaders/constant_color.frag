// The demo constant-colour library's pixel program: the material's colour, its alpha times the
// vertex's in the faded form, times the stage texture in the textured form.
//
//@ float4 cDiff
//@ sampler sStage0 0 if TEXTURED

#ifdef TEXTURED
uniform sampler2D sStage0;
#endif

void main() {
    vec4 c = cDiff;
#ifdef FADED
    c.a *= v_color0.a;
#endif
#ifdef TEXTURED
    c *= texture(sStage0, v_texcoord0.xy);
#endif
    o_color0 = c;
}
