// Downsampling: the mean of the four samples around the destination pixel.
//
//@ sampler sSrc 0

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy) + texture(sSrc, v_texcoord0.zw) +
             texture(sSrc, v_texcoord1.xy) + texture(sSrc, v_texcoord1.zw);
    o_color0 = c * 0.25;
}
