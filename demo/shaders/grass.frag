// The demo grass library's pixel program: the blade's atlas tile, cut out by its alpha and by
// the vertex program's fade.
//
//@ sampler sAtlas 0

uniform sampler2D sAtlas;

void main() {
    vec4 c = texture(sAtlas, v_texcoord0.xy);
    float a = c.a * v_color0.a;
    if (a < 0.5) discard;
    o_color0 = vec4(c.rgb * v_color0.rgb, 1.0);
}
