// The demo replace-colour library's pixel program: a far figure's sprite, a standing soldier
// drawn on the quad (v_texcoord0.xy, 0-1 across and up): the coat and legs take vReplaceColor,
// the side's colour, at the copy's shade (v_color0), the head stays skin-coloured and the spear
// wood-coloured; the rest of the quad is not drawn.
//
//@ float4 vReplaceColor

float Box(vec2 p, vec2 lo, vec2 hi) {
    return step(lo.x, p.x) * step(p.x, hi.x) * step(lo.y, p.y) * step(p.y, hi.y);
}

void main() {
    vec2 p = v_texcoord0.xy;
    float head = step(length((p - vec2(0.5, 0.86)) * vec2(1.0, 1.3)), 0.1);
    float coat = Box(p, vec2(0.34, 0.38), vec2(0.66, 0.76));
    float legs = Box(p, vec2(0.36, 0.0), vec2(0.47, 0.38)) + Box(p, vec2(0.53, 0.0), vec2(0.64, 0.38));
    float spear = Box(p, vec2(0.72, 0.08), vec2(0.77, 1.0));
    vec3 shade = min(v_color0.rgb, vec3(1.0));
    vec3 side = vReplaceColor.rgb * shade;
    if (head > 0.5) {
        o_color0 = vec4(vec3(0.88, 0.72, 0.56) * shade, 1.0);
    } else if (coat + legs > 0.5) {
        o_color0 = vec4(side * (legs > 0.5 ? 0.7 : 1.0), 1.0);
    } else if (spear > 0.5) {
        o_color0 = vec4(vec3(0.45, 0.33, 0.2) * shade, 1.0);
    } else {
        discard;
    }
}
