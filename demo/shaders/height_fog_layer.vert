// The demo fog layers' vertex program: the 2 x 2 plane around the origin given in clip space, its
// image coordinate (top left 0, 0) in v_texcoord0 and its clip position in v_texcoord1 (xy) with
// the depth-image value of the fog start (z).
//
//@ float hfogStart

void main() {
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
    v_texcoord0 = vec4(0.5 + 0.5 * a_position.x, 0.5 - 0.5 * a_position.y, 0.0, 1.0);
    v_texcoord1 = vec4(a_position.xy, hfogStart, 1.0);
}
