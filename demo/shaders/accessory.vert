// The demo accessory library's vertex program: a card in the billboard accessory's basis. The
// card's corners are local offsets turned by the accessory's local-to-projection rows (mBbL2P,
// the card's basis times the view-projection); the card's origin is bone 0's position (column 3
// of mL2W) taken through mW2P. Texture set 0 is offset by the first texture transform (txTrs01.xy).
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ float4 mBbL2W 3
//@ float4 mBbL2P 3
//@ float4 txTrs01

void main() {
    vec3 origin = vec3(mL2W[0].w, mL2W[1].w, mL2W[2].w);
    gl_Position = a_position.x * mBbL2P[0] + a_position.y * mBbL2P[1] + a_position.z * mBbL2P[2] +
                  vec4(origin, 1.0) * mW2P;
    v_color0 = vec4(1.0);
    v_texcoord0 = vec4(a_texcoord0.xy + txTrs01.xy, 0.0, 0.0);
    v_texcoord1 = vec4(mBbL2W[0].xyz, 0.0);
    v_fog = 1.0;
}
