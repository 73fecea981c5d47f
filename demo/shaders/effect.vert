// The demo effect library's vertex program: an effect vertex is already in world space; the pass
// camera's view and projection place it, and its colour and texture coordinate pass on.
//
//@ matrix mW2P

void main() {
    gl_Position = vec4(a_position.xyz, 1.0) * mW2P;
    v_color0 = a_color0;
    v_texcoord0 = vec4(a_texcoord0.xy, 0.0, 1.0);
    v_fog = 1.0;
}
