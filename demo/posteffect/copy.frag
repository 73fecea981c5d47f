// A plain copy of the source.
//
//@ sampler sSrc 0

uniform sampler2D sSrc;

void main() {
    o_color0 = texture(sSrc, v_texcoord0.xy);
}
