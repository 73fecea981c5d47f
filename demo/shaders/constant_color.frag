// The demo constant-colour library's pixel program: the material's colour, its alpha times the
// vertex's in the faded form.
//
//@ float4 cDiff

void main() {
    vec4 c = cDiff;
#ifdef FADED
    c.a *= v_color0.a;
#endif
    o_color0 = c;
}
