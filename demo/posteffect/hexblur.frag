// One sub-draw of the hexagonal blur: eight samples of both sources along the offsets, into both
// targets, at the render weight.
//
//@ sampler sA 0
//@ sampler sB 1
//@ float gHexWeight

uniform sampler2D sA;
uniform sampler2D sB;

void main() {
    vec4 a = texture(sA, v_texcoord0.xy) + texture(sA, v_texcoord0.zw) + texture(sA, v_texcoord1.xy) +
             texture(sA, v_texcoord1.zw) + texture(sA, v_texcoord2.xy) + texture(sA, v_texcoord2.zw) +
             texture(sA, v_texcoord3.xy) + texture(sA, v_texcoord3.zw);
    vec4 b = texture(sB, v_texcoord0.xy) + texture(sB, v_texcoord0.zw) + texture(sB, v_texcoord1.xy) +
             texture(sB, v_texcoord1.zw) + texture(sB, v_texcoord2.xy) + texture(sB, v_texcoord2.zw) +
             texture(sB, v_texcoord3.xy) + texture(sB, v_texcoord3.zw);
    o_color0 = a * (gHexWeight / 8.0);
    o_color1 = b * (gHexWeight / 8.0);
}
