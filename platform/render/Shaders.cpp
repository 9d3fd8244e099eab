/*
 * GLSL sources for lit meshes, shadow depth, billboards, sky and depth of field. kDepthVertex
 * fills the depth texture that the lit pair compares against, so both need the same light matrix.
 * For the depth of field, a pixel's blur travels in alpha: the lit and sky fragments write it, the
 * downsample makes a quarter-size picture weighted by blur measured from depth, the blur spreads
 * that and multiplies it by coverage, and the composite mixes it over the sharp scene. The lit
 * fragment's blur formula must stay equal to BlurAmount, or the blurred picture and the mix
 * disagree.
 */
#include "platform/render/Shaders.h"

namespace sf::shaders {

// SHADOWS must have the same value in both stages, since vShadowCoord exists only with it. Worked
// normal: scaling x by 2 gives cofactor columns (1,0,0), (0,2,0), (0,0,2), so normal (1,1,0)
// becomes (1,2,0), still perpendicular to the slope (1,-1,0) now stretched to (2,-1,0). Mirroring
// x flips the cofactor's sign as well; handedness turns it back, so an upward normal stays upward.
// vNormal leaves unnormalised and the fragment stage normalises it. The ambient factor runs from
// 0.7 facing down to 1.0 facing up.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uAmbient;
uniform vec3 uToFill;
uniform vec3 uFillColor;
#if SHADOWS
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;  // world units to push the lookup off the surface
#endif

out vec3 vWorldPosition;
out vec3 vNormal;
// One instance's own: flat, so no pixel pays to interpolate them.
flat out vec4 vColor;
flat out vec4 vEmission;  // alpha: rim-light strength
// Ambient and fill depend on the normal alone: found per vertex they are exact on flat
// faces and smooth on round ones, and cost each pixel one interpolation.
out vec3 vSmoothLight;
out float vForward;     // distance in front of the camera, for the depth of field
#if SHADOWS
// The shadow map's texture coordinates and depth: the light's projection is
// orthographic, so they run linearly across a triangle and need not be found per pixel.
out vec3 vShadowCoord;
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix is the inverse transpose times the determinant: normals stay
    // perpendicular under non-uniform scale without inverting anything.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vWorldPosition = world.xyz;
    vNormal = cofactor * aNormal * handedness;
    vColor = iColor;
    vEmission = iEmission;
    vec3 n = normalize(vNormal);
    vForward = dot(world.xyz - uCameraPosition, uCameraForward);
    // A little more ambient from above than below keeps unlit sides readable; the
    // fill only lifts the side the sun leaves dark.
    vSmoothLight = uAmbient * (0.85 + 0.15 * n.y) + uFillColor * max(dot(n, uToFill), 0.0);
#if SHADOWS
    vec3 offset = n * uNormalOffset;
    vShadowCoord = (uLightViewProjection * vec4(world.xyz + offset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Built with SHADOWS (0 or 1) and POINT_LIGHTS (a constant count) defined: constant
// loop bounds and no dead branches run several times faster on software GL.
const char* const kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;  // alpha: rim-light strength
in vec3 vSmoothLight;
in float vForward;

uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uToSun;       // unit vector towards the sun
uniform vec3 uSunColor;    // colour x intensity, black when the sun is off
uniform vec3 uRimColor;    // the rim light of materials that ask for one
uniform float uToonBands;  // lit levels of the sun's light; below 2 the light is smooth
#if POINT_LIGHTS > 0
uniform vec4 uPointPositionInverseRange[POINT_LIGHTS];  // position, 1 / range
uniform vec3 uPointColor[POINT_LIGHTS];  // black for unused slots
#endif

#if SHADOWS
in vec3 vShadowCoord;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowFadeFrom;  // where the fade-out towards the border starts, 0..1
#endif

uniform float uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
// With the depth of field on, opaque meshes write how blurred they are (as its
// downsample measures it) in alpha instead of their colour's: the composite then
// needs no depth lookup per screen pixel.
uniform float uAlphaIsBlur;
uniform float uFocus;

out vec4 fragColor;

float SunVisibility() {
#if SHADOWS
    vec3 c = vShadowCoord;
    // One lookup: linear filtering with comparison blends four depth tests, and the
    // bands below turn that blend into a clean step.
    float lit = texture(uShadowMap, c);
    // Fade out towards the map's border so the shadowed area has no hard edge, and
    // beyond it (the clamped lookups would repeat the border) nothing is shadowed.
    float edge = max(abs(c.x - 0.5), abs(c.y - 0.5)) * 2.0;
    lit = mix(lit, 1.0, max(smoothstep(uShadowFadeFrom, 1.0, edge), step(1.0, c.z)));
    return 1.0 - uShadowStrength * (1.0 - lit);
#else
    return 1.0;
#endif
}

// Steps `x` (0..1) into uToonBands flat levels, each edge a pixel wide so it does not
// crawl. Levels step up early: most of a lit side reads as fully lit, only the
// grazing part falls to the middle level.
float Band(float x) {
    if (uToonBands < 2.0) return x;
    float steps = uToonBands - 1.0;
    float b = x * steps + 0.75;
    float w = clamp(fwidth(b), 1e-4, 0.1);
    return min((floor(b) + smoothstep(1.0 - w, 1.0, fract(b))) / steps, 1.0);
}

void main() {
    // Back faces are culled, so the normal always faces the eye's side.
    vec3 n = normalize(vNormal);
    vec3 eye = uCameraPosition - vWorldPosition;
    float eyeDistance = length(eye);
    vec3 toEye = eye / max(eyeDistance, 1e-4);

    vec3 diffuse = vSmoothLight;
    vec3 specular = vec3(0.0);

    float sunFacing = dot(n, uToSun);
    if (sunFacing > 0.0) {
        float visible = SunVisibility();
        // Shadow and facing are banded together, so a shadow edge is one clean step.
        diffuse += uSunColor * Band(sunFacing * visible);
        // The 40th power by squaring: software GL pays far more for pow().
        float h = max(dot(n, normalize(uToSun + toEye)), 0.0);
        float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h32 = h8 * h8 * h8 * h8;
        float highlight = h32 * h8;
        if (uToonBands >= 2.0) highlight = smoothstep(0.45, 0.55, highlight) * 0.6;
        specular += uSunColor * (highlight * 0.25 * visible);
    }
#if POINT_LIGHTS > 0
    // Point lights give diffuse light only: highlights come from the sun.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPositionInverseRange[i].xyz - vWorldPosition;
        float inverseDistance = inversesqrt(max(dot(d, d), 1e-8));
        float falloff = clamp(1.0 - dot(d, d) * inverseDistance * uPointPositionInverseRange[i].w, 0.0, 1.0);
        diffuse += uPointColor[i] * (falloff * falloff * max(dot(n, d), 0.0) * inverseDistance);
    }
#endif
    // The rim depends on the eye as well: per pixel, since a wall's or a floor's corners
    // see the eye at angles its middle never does.
    float facingAway = 1.0 - max(dot(n, toEye), 0.0);
    diffuse += uAmbient * (facingAway * facingAway * facingAway * 0.3);
    // A material's rim is a hard band along the silhouette: it cuts a character out of
    // whatever stands behind it, lit or dark.
    float edge = fwidth(facingAway);
    vec3 rimLight = uRimColor * (vEmission.a * smoothstep(0.72 - edge, 0.72 + edge, facingAway));
    vec3 color = vColor.rgb * diffuse + specular + vEmission.rgb + rimLight;
    float fog = uFogOn * clamp((eyeDistance - uFogRange.x) /
                               max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    float blur = clamp(abs(vForward - uFocus) / max(vForward, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), mix(vColor.a, blur, uAlphaIsBlur));
}
)";

// Takes position and model matrix from the same locations as kLitVertex, so one vertex setup can
// feed both. The surface is drawn where it is; the normal offset is applied only when kLitVertex
// looks the map up.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;

uniform mat4 uLightViewProjection;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Depth is written by the fixed pipeline and the shadow framebuffer has no colour buffer, so
// nothing is left to output. The stage still has to exist, as an ES program does not link without
// one.
const char* const kDepthFragment = R"(
void main() {}
)";

// Only the centre goes through uView; the turned corner is added afterwards along the view's own x
// and y, which keeps the quad parallel to the screen however the camera turns. With size (2,4),
// corner (0.5,0.5) moves by (1,2) unrotated and by (-2,1) after a quarter turn. V runs against the
// corner's y, so the top edge reads v = 0.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;            // -0.5 .. 0.5
layout(location = 1) in vec4 iPositionRotation;  // world position, radians
layout(location = 2) in vec2 iSize;
layout(location = 3) in vec4 iColor;

uniform mat4 uView;
uniform mat4 uProjection;

out vec2 vUv;
out vec4 vColor;
out float vDistance;

void main() {
    float c = cos(iPositionRotation.w);
    float s = sin(iPositionRotation.w);
    vec2 corner = aCorner * iSize;
    vec4 viewPosition = uView * vec4(iPositionRotation.xyz, 1.0);
    viewPosition.xy += vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vColor = iColor;
    vDistance = length(viewPosition.xyz);
    gl_Position = uProjection * viewPosition;
}
)";

// Fog grows linearly: with a range of 20 to 60, a distance of 40 gives 0.5. A range of no width
// becomes a hard step instead of a division by zero. The additive branch changes alpha alone, so
// it fades only under a blend function that scales colour by source alpha.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;

uniform sampler2D uTexture;
uniform float uAdditive;
uniform float uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 fragColor;

void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    float fog = uFogOn * clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    // Light that is added fades into fog; paint that covers takes the fog's colour.
    if (uAdditive > 0.5) color.a *= 1.0 - fog;
    else color.rgb = mix(color.rgb, uFogColor, fog);
    fragColor = color;
}
)";

// Needs no vertex buffer: draw three vertices, and ids 0, 1, 2 give p = (0,0), (2,0), (0,2), which
// is (-1,-1), (3,-1), (-1,3) in clip space. That triangle overhangs the screen, and the part left
// after clipping has vUv from 0 to 1, with no diagonal seam as two triangles would have.
const char* const kFullscreenVertex = R"(
out vec2 vUv;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same oversized triangle as kFullscreenVertex, but with z equal to w, so its depth is exactly
// 1. Against a buffer cleared to 1 it passes GL_LEQUAL and would fail GL_LESS. The inverse matrix
// yields w times (point, 1), so subtracting the camera times w leaves w times the direction. The
// division can be skipped because normalising removes a positive scale.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
// From the eye to the far-plane point, unnormalised: w times the world direction runs
// linearly across the screen, so it is found here and only normalised per pixel.
out vec3 vDirection;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    // On the far plane: drawn after the opaque meshes, it fills only what they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both branches give uHorizon at d.y = 0, so no line shows there. The square root leaves the
// horizon colour fast: d.y = 0.25 is already halfway to uTop. Below, the ground colour is halfway
// at -0.1 and full from -0.2. Clamping g at 0 matters, since an even power would otherwise draw a
// second glow opposite the sun.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uAlpha;  // how blurred the far plane is, with the depth of field on
out vec4 fragColor;

void main() {
    vec3 d = normalize(vDirection);
    vec3 sky = mix(uHorizon, uTop, sqrt(clamp(d.y, 0.0, 1.0)));
    vec3 color = d.y >= 0.0 ? sky : mix(uHorizon, uGround, smoothstep(0.0, 0.2, -d.y));
    // A soft glow round the sun ties the sky to the key light.
    // The 48th power by squaring: software GL pays far more for pow().
    float g = max(dot(d, uToSun), 0.0);
    float g2 = g * g, g4 = g2 * g2, g16 = g4 * g4 * g4 * g4;
    color += uSunColor * (0.35 * g16 * g16 * g16);
    fragColor = vec4(color, uAlpha);
}
)";

// A prelude without a main. ForwardDistance undoes a perspective projection: with near 1 and far
// 100, depth 0 gives 1, depth 1 gives 100 and depth 0.5 only about 1.98. With the focus at 10, a
// distance of 8 blurs by 0.25, 20 by 0.5, and anything at 5 or nearer by 1, while far things
// approach 1 without reaching it.
const char* const kDofFocusFunctions = R"(
uniform vec2 uNearFar;
uniform float uFocus;

float ForwardDistance(float depth) {
    float z = depth * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    return 2.0 * n * f / (f + n - z * (f - n));
}

// 0 in focus, 1 far from it: |distance - focus| / distance, clamped.
float BlurAmount(float depth) {
    float d = ForwardDistance(depth);
    return clamp(abs(d - uFocus) / max(d, 1e-4), 0.0, 1.0);
}
)";

// Needs kDofFocusFunctions in front for BlurAmount, and linear filtering on uScene. Output pixel
// (0,0) samples at (1,1), (3,1), (1,3) and (3,3), each the shared corner of four pixels. Blurs of
// 0, 0, 0.5 and 1 mix the last two colours one third to two thirds and store the largest, 1, as
// the amount. If all four are sharp, the tiny starting weight gives black with amount 0 rather
// than 0 / 0.
const char* const kDofDownsampleFragment = R"(
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform vec2 uSceneTexel;  // one full-size pixel in texture units
out vec4 fragColor;

void main() {
    // A quarter-size pixel covers four by four full-size ones: four bilinear lookups
    // at the corners between them average each two-by-two, and one depth from each
    // says how blurred it is. Sharp pixels give no colour, so the blurred picture
    // around an in-focus target holds what lies behind it, not the target spread out.
    ivec2 base = ivec2(gl_FragCoord.xy) * 4;
    vec3 sum = vec3(0.0);
    float weights = 1e-4, amount = 0.0;
    for (int i = 0; i < 4; ++i) {
        ivec2 corner = base + ivec2(1 + (i & 1) * 2, 1 + (i >> 1) * 2);
        float blur = BlurAmount(texelFetch(uDepth, corner, 0).r);
        sum += texture(uScene, vec2(corner) * uSceneTexel).rgb * blur;
        weights += blur;
        amount = max(amount, blur);
    }
    fragColor = vec4(sum / weights, amount);
}
)";

// The centre starts the sum with weight 1, so sum.a is never zero. The square root spaces taps by
// equal area: at radius 4 the first lies at about 0.7 and the last at about 3.9. With uMaxBlur 4,
// a tap 3 pixels away weighs 1 if its amount is 1, 0.4 if it is 0.6, and 0 if it is sharp. Colour
// leaves multiplied by coverage, so a sharp pixel is all zeros and adds nothing when the composite
// filters its neighbours.
const char* const kDofBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSmall;  // colour, blur amount in alpha
uniform vec2 uTexel;       // one of its pixels in texture units
uniform float uMaxBlur;    // in its pixels
uniform float uFullBlur;   // full-size pixels of blur that make a pixel wholly blurred
out vec4 fragColor;

const int kTaps = 16;

void main() {
    vec4 centre = texture(uSmall, vUv);
    float radius = centre.a * uMaxBlur;
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int i = 0; i < kTaps; ++i) {
        // A golden-angle spiral covers the disc evenly with few taps.
        float r = sqrt((float(i) + 0.5) / float(kTaps)) * radius;
        float a = float(i) * 2.39996;
        vec4 tap = texture(uSmall, vUv + vec2(cos(a), sin(a)) * r * uTexel);
        // A tap counts only if its own blur reaches this pixel, so sharp things do
        // not smear into the blurred background behind them.
        float weight = clamp(tap.a * uMaxBlur - r + 1.0, 0.0, 1.0);
        sum += vec4(tap.rgb * weight, weight);
    }
    // Weighted by how blurred it is, for the composite to leave sharp ones out.
    float coverage = clamp(centre.a * uFullBlur, 0.0, 1.0);
    fragColor = vec4(sum.rgb / sum.a * coverage, coverage);
}
)";

// Dividing by blurred.a undoes the coverage multiplied in by kDofBlurFragment. With uMaxBlur 8, an
// amount of 0.05 gives no blend and skips the lookup, 0.1 gives 0.3, and 0.1875 or more gives 1.
// Coverage under a quarter caps the mix, since at zero coverage the divided colour is just black.
// When uMaxBlur is 0 the blend is 0 throughout and the pass only stretches the scene. Alpha is
// written as 1 because the scene's alpha holds blur, not opacity.
const char* const kDofCompositeFragment = R"(
uniform sampler2D uScene;     // how blurred each pixel is in alpha
uniform sampler2D uBlurred;  // colour times coverage, coverage in alpha
uniform vec2 uScreenToScene; // the scene's size over the screen's
uniform vec2 uSceneTexel;    // one scene pixel in texture units
uniform vec2 uBlurredScale;  // scene pixels to the blurred picture's texture units
uniform float uMaxBlur;      // screen pixels
out vec4 fragColor;

void main() {
    // At the screen's size this lands on the scene pixel's centre, which filtering
    // leaves as it is; a smaller scene is stretched.
    vec2 scenePosition = gl_FragCoord.xy * uScreenToScene;
    vec4 sharp = texture(uScene, scenePosition * uSceneTexel);
    vec3 color = sharp.rgb;
    // Below about a pixel of blur the sharp picture is the right one.
    float blend = clamp(sharp.a * uMaxBlur - 0.5, 0.0, 1.0);
    if (blend > 0.0) {
        // The blurred picture is smaller: filtering its colour weighted by coverage takes
        // only its blurred pixels, so a sharp target's colour never reaches past its edge.
        vec4 blurred = texture(uBlurred, scenePosition * uBlurredScale);
        color = mix(color, blurred.rgb / max(blurred.a, 1e-3), min(blend, blurred.a * 4.0));
    }
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace sf::shaders
