// The lens flare's pass: the bright-pass texture dimmed (the ghosts themselves are drawn as
// tinted rectangles of it).
//
//@ sampler sSrc 0

uniform sampler2D sSrc;

void main() {
    o_color0 = texture(sSrc, v_texcoord0.xy) * 0.5;
}
