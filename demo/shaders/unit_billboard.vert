// The demo far-figure sprite program: the plane of a sprite quad stood upright at its copy's
// place (a_texcoord3, already raised above the ground) and turned about the upright to face the
// eye. The quad's width and height are the scales of bone 0 of the palette (mL2W). The copy's
// colour (a_color1, white unless the figure is highlighted) shades the plane's own; the quad's
// coordinates (0-1 across and up) and the copy's frame (a_texcoord4) go to the pixel program.
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ float4 vEye

void main() {
    // The plane: 100 across, from 50 to 150 up.
    vec2 quad = vec2(a_position.x / 100.0 + 0.5, (a_position.y - 50.0) / 100.0);
    float wide = 200.0 * length(mL2W[0].xyz);
    float high = 200.0 * length(mL2W[1].xyz);
    vec3 at = a_texcoord3.xyz;
    vec2 toEye = vEye.xz - at.xz;
    float far = length(toEye);
    vec2 d = far > 0.001 ? toEye / far : vec2(0.0, 1.0);
    vec3 across = vec3(d.y, 0.0, -d.x);
    vec3 world = at + across * ((quad.x - 0.5) * wide) + vec3(0.0, quad.y * high, 0.0);
    gl_Position = vec4(world, 1.0) * mW2P;
    v_color0 = vec4(a_color0.rgb * a_color1.rgb, 1.0);
    v_texcoord0 = vec4(quad, a_texcoord4.xy);
    v_fog = 1.0;
}
