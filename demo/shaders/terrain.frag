// The demo terrain libraries' pixel program.
//
// NEAR: the near ground (the blend mesh, over the terrain's sampler set): the atlas texel of the
// cell (stage 0, rectangle A, and rectangle B's texel of the same atlas for a second scale), times
// the detail texture (stage 2, mid-grey = no change), lit, then tinted by the owner of the place
// the pixel lies in: the region map (stage 5, point sampled at the map coordinate) names the
// place's cell in the territory map (stage 6), whose colour is laid over as far as its alpha
// says. The same program draws the overlay layers with blending: the blend pattern's alpha
// (stage 7, at the pattern coordinate) is the layer's coverage. BASE: the base layer's form,
// which reads no pattern.
//
// FAR: the far mesh over its own set: the whole map's picture (stage 0) at the grid coordinate,
// the region map (stage 4) and the territory map (stage 5) at the map coordinate.
// HIGHLIGHT: the owners' colours laid on strongly, for the windows that pick forces or cities.
// BATTLE: the near ground of a battle map, under its field's light map (stage 3, at the map
// coordinate).
// SHADOW: the near ground under the sun's shadow: the float shadow map (stage 8, the depth in
// red) read once at the pixel's shadow-texture coordinate; where it holds something nearer the
// sun the pixel keeps only the sky's share of the light. A pixel the map does not cover, a
// texel no caster was drawn into, or a pixel drawn before any shadow pass placed the map (no
// coordinate) stays lit.
// The near and far ground write their depth (z / w of the view's projection, v_texcoord6) to
// the second target, the depth image the height fog reads its distances from.
// ROAD, RIVER: a ribbon's texel (the road set's stage 0, the river set's stage 4 at the river's
// second coordinate) times its vertex colour.
//
// ONE: the two scales are the same, so rectangle B is rectangle A and the mix of the texel with
// itself is the texel: rectangle B is not read.
//
// The ground's light is the same in red, green and blue (terrain.vert): only red is read, so that
// the rasterizer carries one value of it across each triangle, not three.
//
// The territory map holds the force colours as the interface shows them (sRGB bytes, not read
// as sRGB), so they are brought to linear light before the mix, near enough by squaring them
// (cheaper than the exact curve on a software rasterizer); the display encodes the result.
//
//@ sampler sAtlas 0 if NEAR
//@ sampler sDetail 2 if NEAR
//@ sampler sRegion 5 if NEAR
//@ sampler sTerritory 6 if NEAR
//@ sampler sPattern 7 if NEAR
//@ sampler sLight 3 if BATTLE
//@ sampler sShadow 8 if SHADOW
//@ sampler sFarGround 0 if FAR
//@ sampler sFarRegion 4 if FAR
//@ sampler sFarTerritory 5 if FAR
//@ sampler sRoad 0 if ROAD
//@ sampler sRiver 4 if RIVER

#if defined(ROAD)
uniform sampler2D sRoad;
#elif defined(RIVER)
uniform sampler2D sRiver;
#elif defined(FAR)
uniform sampler2D sFarGround;
uniform sampler2D sFarRegion;
uniform sampler2D sFarTerritory;
#else
uniform sampler2D sAtlas;
uniform sampler2D sDetail;
uniform sampler2D sRegion;
uniform sampler2D sTerritory;
uniform sampler2D sPattern;
#ifdef BATTLE
uniform sampler2D sLight;
#endif
#endif
#ifdef SHADOW
uniform sampler2D sShadow;
#endif

#ifdef HIGHLIGHT
const float kTint = 0.85;
#else
const float kTint = 0.5;
#endif

#if !defined(ROAD) && !defined(RIVER)
// The territory map's cell of the place a region texel names (its red the column and its green
// the row of the place's 5 x 5 cell; alpha 0 where no place owns the ground, as on the sea).
vec3 Tinted(vec3 c, vec4 region, sampler2D territory) {
    if (region.a < 0.5) return c;
    vec2 cell = floor(region.rg * 255.0 + 0.5);
    vec4 owner = texture(territory, (cell * 5.0 + 2.5) / 256.0);
    return mix(c, owner.rgb * owner.rgb, owner.a * kTint);
}
#endif

#ifdef SHADOW
// The share of the light left in the sun's shadow, and the depth by which the ground must lie
// behind what the map holds to be shadowed (the map's texels are large on the ground).
const float kShadowFloor = 0.55;
const float kShadowBias = 0.002;

float SunLight(vec4 t) {
    if (t.w <= 0.0) return 1.0;
    vec3 s = t.xyz / t.w;
    if (any(lessThan(s.xy, vec2(0.0))) || any(greaterThan(s.xy, vec2(1.0)))) return 1.0;
    // The light's depth range holds the casters: ground beyond it lies behind any caster the map
    // holds, and a texel still cleared (1) holds none.
    float caster = texture(sShadow, s.xy).r;
    if (caster >= 1.0) return 1.0;
    return s.z - kShadowBias <= caster ? 1.0 : kShadowFloor;
}
#endif

void main() {
#if defined(ROAD)
    o_color0 = texture(sRoad, v_texcoord0.xy) * v_color0;
#elif defined(RIVER)
    o_color0 = texture(sRiver, v_texcoord1.xy) * v_color0;
#elif defined(FAR)
    vec3 c = texture(sFarGround, v_texcoord0.xy).rgb * v_color0.r;
    c = Tinted(c, texture(sFarRegion, v_texcoord2.xy), sFarTerritory);
    o_color0 = vec4(c, 1.0);
    o_color1 = vec4(v_texcoord6.x / v_texcoord6.y, 0.0, 0.0, 1.0);
#else
#ifdef BASE
    // The base layer is drawn whole, without blending: its pattern coordinate is the sheet's
    // clear corner (0, 0), so its coverage is 0. Its own program leaves out the pattern and the
    // discard, so that the rasterizer may test the depth before it shades.
    const float coverage = 0.0;
#else
    // An overlay layer's pixel its pattern leaves clear would change nothing: it is left before
    // the ground is sampled.
    float coverage = texture(sPattern, v_texcoord1.xy).a;
    if (coverage <= 0.0 && any(greaterThan(v_texcoord1.xy, vec2(0.0)))) discard;
#endif
    vec3 a = texture(sAtlas, v_texcoord0.xy).rgb;
#ifndef ONE
    a = mix(a, texture(sAtlas, v_texcoord3.xy).rgb, 0.5);
#endif
    vec3 c = a * (2.0 * texture(sDetail, v_texcoord4.xy).rgb) * v_color0.r;
    c = Tinted(c, texture(sRegion, v_texcoord2.xy), sTerritory);
#ifdef BATTLE
    c *= texture(sLight, v_texcoord2.xy).rgb;
#endif
#ifdef SHADOW
    c *= SunLight(v_texcoord5);
#endif
    o_color0 = vec4(c, coverage);
    o_color1 = vec4(v_texcoord6.x / v_texcoord6.y, 0.0, 0.0, coverage);
#endif
}
