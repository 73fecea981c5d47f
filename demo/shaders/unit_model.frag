// The demo unit model library's pixel program: the lit vertex colour, with the highlight's rim
// colour blended over it by its alpha.
//
//@ float4 cRim

void main() {
    o_color0 = vec4(mix(v_color0.rgb, cRim.rgb, clamp(cRim.a, 0.0, 1.0)), v_color0.a);
}
