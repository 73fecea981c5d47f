// Colour correction: the source tinted by cTint, more so towards the far plane; the depth of
// the scene's alpha is turned into a view distance with z2w (derived from NearFar).
//
//@ sampler sSrc 0
//@ float4 cTint
//@ float4 z2w

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy);
    float w = -z2w.y * z2w.z / (z2w.x + c.a * z2w.z);
    float far = clamp(w / z2w.x, 0.0, 1.0);
    o_color0 = vec4(mix(c.rgb, c.rgb * cTint.rgb, far), c.a);
}
