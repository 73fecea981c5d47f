// The demo replace-colour library's pixel program: a colour whose three channels are nearly equal
// and bright (the key colour, white, however it is shaded) takes vReplaceColor at its shade; any
// other colour is drawn as it is.
//
//@ float4 vReplaceColor

void main() {
    vec3 c = v_color0.rgb;
    float low = min(min(c.r, c.g), c.b);
    float high = max(max(c.r, c.g), c.b);
    float key = step(high - low, 0.08) * step(0.25, low);
    o_color0 = vec4(mix(c, vReplaceColor.rgb * high, key), v_color0.a);
}
