// The demo effect library's pixel program: the record's texture times the vertex colour.
//
//@ sampler sTex0 0

uniform sampler2D sTex0;

void main() {
    o_color0 = texture(sTex0, v_texcoord0.xy) * v_color0;
}
