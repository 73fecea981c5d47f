// The demo height-fog library's vertex program: a full-screen quad given in clip space, its
// image coordinate in v_texcoord0 and its clip position in v_texcoord1 (xy) with the depth-image
// value of the fog start (z). (vP2V is the pixel program's: one name cannot be a constant of
// both programs.)
//
//@ float hfogStart

void main() {
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
    v_texcoord0 = vec4(a_texcoord0.xy, 0.0, 1.0);
    v_texcoord1 = vec4(a_position.xy, hfogStart, 1.0);
}
