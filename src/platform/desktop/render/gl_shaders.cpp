#include "platform/desktop/render/gl_shaders.h"

namespace platform::gl::shaders {

// --- world -------------------------------------------------------------------------------

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
// Pushes the mesh back in depth by this much of normalised depth (a polygon offset that is a
// uniform: software rasterisers build a new pipeline for every polygon-offset state).
uniform float u_depthOffset;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_localNormal;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_local = a_position;
  v_localNormal = a_normal;
  gl_Position = u_viewProjection * world;
  gl_Position.z += u_depthOffset * gl_Position.w;
}
)";

// Fog factors shared by the lit surface and the particles: 1 is clear, 0 all fog. FOG_MODE
// (0 none, 1 linear, 2 exponential, 3 exponential squared) is compiled in.
#define VELMORA_FOG_GLSL                                                         \
  "uniform vec3 u_fogColor;\n"                                                  \
  "uniform vec3 u_fog;\n"                                                       \
  "float fogFactor(float d) {\n"                                                \
  "#if FOG_MODE == 1\n"                                                         \
  "  return clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);\n"   \
  "#elif FOG_MODE == 2\n"                                                       \
  "  return exp(-u_fog.x * d);\n"                                               \
  "#elif FOG_MODE == 3\n"                                                       \
  "  float k = u_fog.x * d;\n"                                                  \
  "  return exp(-k * k);\n"                                                     \
  "#else\n"                                                                     \
  "  return 1.0;\n"                                                             \
  "#endif\n"                                                                    \
  "}\n"

// What depends only on the material and the lights comes in per draw, worked out once on the
// CPU (WorldPass::drawMesh): a software rasteriser would redo it for every pixel.
const char* const kMeshFragment = VELMORA_FOG_GLSL R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_localNormal;
uniform float u_alpha;
uniform vec3 u_emission;
uniform vec3 u_ambientDiffuse;  // diffuse colour times ambient light
uniform vec3 u_fresnel;         // specular colour times ambient light times smoothness
uniform float u_shininess;      // specular exponent over 16
uniform vec3 u_cameraPosition;
// LIGHT_COUNT (1..4) is compiled in, so the loop unrolls to exactly the lights there are.
uniform vec3 u_lightToward[LIGHT_COUNT];   // unit vectors towards each light
uniform vec3 u_lightDiffuse[LIGHT_COUNT];  // diffuse colour times light colour
uniform vec3 u_lightSpecular[LIGHT_COUNT]; // specular colour times light colour times the exponent's normalisation
// Edge lines of a unit box (EDGE_LINES 1): colour, and width in pixels.
uniform vec4 u_outline;
out vec4 o_color;
#if EDGE_LINES
// 1 within u_outline.a pixels of an edge of the box face being drawn, fading over a pixel.
float edgeLine() {
  vec3 axis = abs(v_localNormal);
  vec3 pixels = (0.5 - abs(v_local)) / max(fwidth(v_local), vec3(1e-6));
  float d = 1e6;
  // The face's own axis is at the edge everywhere on it: only the two across it count.
  if (axis.x < 0.5) d = min(d, pixels.x);
  if (axis.y < 0.5) d = min(d, pixels.y);
  if (axis.z < 0.5) d = min(d, pixels.z);
  return 1.0 - smoothstep(u_outline.a - 0.5, u_outline.a + 0.5, d);
}
#endif
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = u_cameraPosition - v_world;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  // Sky above, ground bounce below: flat faces of a box read apart even in ambient light.
  vec3 color = u_ambientDiffuse * (0.6 + 0.4 * n.y);
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 l = u_lightToward[i];
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    // pow(n.h, e) as (1 - e / 16 (1 - n.h))^16: four products instead of a log and an exp,
    // the same highlight wherever it shows.
    float spec = max(1.0 - u_shininess * (1.0 - dot(n, h)), 0.0);
    spec *= spec;
    spec *= spec;
    spec *= spec;
    spec *= spec;
    color += (u_lightDiffuse[i] + u_lightSpecular[i] * spec) * ndl;
  }
  float rim = 1.0 - max(dot(n, v), 0.0);
  float rim2 = rim * rim;
  color += u_fresnel * (rim2 * rim2 * rim);
  color += u_emission;
#if EDGE_LINES
  color = mix(color, u_outline.rgb, edgeLine());
#endif
  o_color = vec4(mix(u_fogColor, color, fogFactor(dist)), u_alpha);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_center;  // xyz, size
layout(location = 2) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out float v_distance;
void main() {
  vec4 eye = u_view * vec4(a_center.xyz, 1.0);
  eye.xy += a_corner * a_center.w;
  v_uv = a_corner * 2.0;
  v_color = a_color;
  v_distance = length(eye.xyz);
  gl_Position = u_projection * eye;
}
)";

const char* const kParticleFragment = VELMORA_FOG_GLSL R"(
in vec2 v_uv;
in vec4 v_color;
in float v_distance;
out vec4 o_color;
void main() {
  float r = length(v_uv);
  float glow = clamp(1.0 - r, 0.0, 1.0);
  glow = glow * glow * (3.0 - 2.0 * glow);
  // Additive light fades into fog instead of taking its colour.
  o_color = vec4(v_color.rgb * (v_color.a * glow * fogFactor(v_distance)), 1.0);
}
)";

// --- screen effects ----------------------------------------------------------------------

const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBrightFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_threshold;
out vec4 o_color;
void main() {
  vec3 c = texture(u_source, v_uv + u_texel * vec2(-0.5, -0.5)).rgb
         + texture(u_source, v_uv + u_texel * vec2(0.5, -0.5)).rgb
         + texture(u_source, v_uv + u_texel * vec2(-0.5, 0.5)).rgb
         + texture(u_source, v_uv + u_texel * vec2(0.5, 0.5)).rgb;
  c *= 0.25;
  float brightness = max(c.r, max(c.g, c.b));
  // A narrow soft knee: glowing things fade in instead of popping, while a pale background
  // just under the threshold stays crisp.
  float knee = max(u_threshold * 0.1, 1e-4);
  float soft = clamp(brightness - u_threshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee);
  float weight = max(soft, brightness - u_threshold) / max(brightness, 1e-4);
  o_color = vec4(c * weight, 1.0);
}
)";

const char* const kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;  // one texel along the blur direction
#if ADD_COARSE
// The last pass of the finer level also mixes in the coarser, already blurred level, so the
// full-size composite reads one bloom texture.
uniform sampler2D u_coarse;
#endif
out vec4 o_color;
void main() {
  // Nine-tap Gaussian in five fetches (linear filtering merges pairs of taps).
  vec3 c = texture(u_source, v_uv).rgb * 0.2270270;
  c += texture(u_source, v_uv + u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_source, v_uv - u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_source, v_uv + u_step * 3.2307692).rgb * 0.0702703;
  c += texture(u_source, v_uv - u_step * 3.2307692).rgb * 0.0702703;
#if ADD_COARSE
  c = c * 0.6 + texture(u_coarse, v_uv).rgb * 0.4;
#endif
  o_color = vec4(c, 1.0);
}
)";

// SCALED, BLOOM and GRADING (0 or 1) are compiled in: this pass runs for every pixel of the
// screen. SCALED: the scene is smaller than the screen and filtered up.
const char* const kCompositeFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;  // the size of the screen (read texel for texel) or capped
uniform sampler2D u_bloom;  // both bloom levels, mixed
uniform float u_bloomIntensity;
uniform vec3 u_colorFilter;
uniform vec3 u_grade;  // exposure multiplier, saturation factor, contrast factor
out vec4 o_color;
void main() {
#if SCALED
  vec3 c = texture(u_scene, v_uv).rgb;
#else
  vec3 c = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
#if BLOOM
  c += texture(u_bloom, v_uv).rgb * u_bloomIntensity;
#endif
#if GRADING
  c *= u_grade.x;
  c *= u_colorFilter;
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(luma), c, u_grade.y);
  c = (c - 0.5) * u_grade.z + 0.5;
#endif
  o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// --- interface ---------------------------------------------------------------------------

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;  // screen units, origin bottom left
layout(location = 1) in vec2 a_local;     // units from the rectangle's centre; atlas uv for glyphs
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;     // half width, half height, corner radius, shape
layout(location = 4) in vec4 a_fill;      // method (-1: none), origin, clockwise, amount
layout(location = 5) in vec4 a_halo;      // outline colour; alpha 0: none
uniform vec2 u_screen;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_shape;
flat out vec4 v_fill;
flat out vec4 v_halo;
void main() {
  v_local = a_local;
  v_color = a_color;
  v_shape = a_shape;
  v_fill = a_fill;
  v_halo = a_halo;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_shape;
flat in vec4 v_fill;
flat in vec4 v_halo;
uniform sampler2D u_atlas;
uniform sampler2D u_icon;
uniform float u_pictureHalo;  // outline width around pictures, share of the half size
out vec4 o_color;

// Eight directions for the outline's taps.
const vec2 HALO_TAPS[8] = vec2[8](vec2(1.0, 0.0), vec2(0.7071, 0.7071), vec2(0.0, 1.0), vec2(-0.7071, 0.7071),
                                  vec2(-1.0, 0.0), vec2(-0.7071, -0.7071), vec2(0.0, -1.0), vec2(0.7071, -0.7071));

// The outline's taps around a pixel of this opacity: none without an outline, nor where the
// pixel itself is opaque and hides it. A loop's count rather than a constant under an if: a
// software rasteriser runs an if's body for every pixel, but leaves a loop once no pixel of
// the batch needs it (taps of a constant loop would all be unrolled and paid by every quad).
int haloTaps(float alpha) { return v_halo.a > 0.0 && alpha < 1.0 ? 8 : 0; }

// `top` drawn over `bottom`, neither premultiplied.
vec4 over(vec4 top, vec4 bottom) {
  float a = top.a + bottom.a * (1.0 - top.a);
  vec3 c = (top.rgb * top.a + bottom.rgb * bottom.a * (1.0 - top.a)) / max(a, 1e-4);
  return vec4(c, a);
}

const float PI = 3.14159265;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
// Coverage of a signed distance (negative inside), a pixel wide at the edge.
float cover(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
vec2 rot90(vec2 v, bool ccw) { return ccw ? vec2(-v.y, v.x) : vec2(v.y, -v.x); }
// Clockwise angle from a to b in [0, 2pi).
float clockwiseAngle(vec2 a, vec2 b) {
  float t = atan(a.y, a.x) - atan(b.y, b.x);
  return mod(t + 4.0 * PI, 2.0 * PI);
}

bool filledOut(vec2 p, vec2 h) {
  float method = v_fill.x;
  if (method < 0.0) return false;
  int origin = int(v_fill.y + 0.5);
  bool clockwise = v_fill.z > 0.5;
  float amount = v_fill.w;
  if (amount >= 1.0) return false;
  if (amount <= 0.0) return true;
  if (method < 0.5) {  // horizontal
    float t = (p.x + h.x) / (2.0 * h.x);
    return (origin == 1 ? 1.0 - t : t) > amount;
  }
  if (method < 1.5) {  // vertical
    float t = (p.y + h.y) / (2.0 * h.y);
    return (origin == 1 ? 1.0 - t : t) > amount;
  }
  vec2 pivot = vec2(0.0);
  vec2 start;
  float range;
  if (method < 2.5) {  // radial 90, from a corner
    vec2 corner = origin == 0 ? vec2(-1, -1) : origin == 1 ? vec2(-1, 1) : origin == 2 ? vec2(1, 1) : vec2(1, -1);
    pivot = corner * h;
    vec2 inward = -corner;
    start = normalize(rot90(inward, clockwise) + inward);
    range = 0.5 * PI;
  } else if (method < 3.5) {  // radial 180, from an edge
    vec2 edge = origin == 0 ? vec2(0, -1) : origin == 1 ? vec2(-1, 0) : origin == 2 ? vec2(0, 1) : vec2(1, 0);
    pivot = edge * h;
    start = rot90(-edge, clockwise);
    range = PI;
  } else {  // radial 360, from the centre
    start = origin == 0 ? vec2(0, -1) : origin == 1 ? vec2(1, 0) : origin == 2 ? vec2(0, 1) : vec2(-1, 0);
    range = 2.0 * PI;
  }
  vec2 d = p - pivot;
  float a = clockwise ? clockwiseAngle(start, d) : clockwiseAngle(d, start);
  return a > amount * range;
}

// Pictures drawn from shapes: colour (multiplied by the image colour) and coverage.
vec4 picture(int shape, vec2 p, vec2 h, float radius) {
  float s = min(h.x, h.y);
  vec2 q = p / s;  // the square of the picture, -1..1
  if (shape == 1) return vec4(1.0, 1.0, 1.0, cover(roundBox(p, h, min(radius, s))));
  if (shape == 2) {  // ring
    return vec4(1.0, 1.0, 1.0, cover((abs(length(q) - 0.86) - 0.12) * s));
  }
  if (shape == 3) return vec4(1.0, 1.0, 1.0, cover((length(q) - 0.95) * s));
  if (shape == 4) {  // coin
    float r = length(q);
    float disc = cover((r - 0.92) * s);
    float rim = cover((abs(r - 0.66) - 0.07) * s);
    vec3 gold = mix(vec3(1.0, 0.80, 0.22), vec3(0.93, 0.60, 0.10), clamp(0.5 - q.y * 0.5, 0.0, 1.0));
    return vec4(mix(gold, vec3(0.80, 0.48, 0.06), rim), disc);
  }
  if (shape == 5) {  // heart
    vec2 a = vec2(abs(q.x), q.y) * 0.62 + vec2(0.0, 0.52);
    float d;
    if (a.y + a.x > 1.0) d = length(a - vec2(0.25, 0.75)) - 0.35355;
    else d = min(length(a - vec2(0.0, 1.0)), length(a - vec2(0.5 * max(a.x + a.y, 0.0)))) * sign(a.x - a.y);
    return vec4(0.95, 0.27, 0.33, cover(d / 0.62 * s));
  }
  if (shape == 6) {  // check mark
    float d = min(segment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.45)), segment(q, vec2(-0.18, -0.45), vec2(0.66, 0.5)));
    return vec4(1.0, 1.0, 1.0, cover((d - 0.14) * s));
  }
  if (shape == 7) {  // padlock
    float body = roundBox(q - vec2(0.0, -0.3), vec2(0.62, 0.5), 0.12);
    float shackle = abs(length(vec2(q.x, max(q.y - 0.25, 0.0))) - 0.38) - 0.1;
    shackle = max(shackle, -(q.y - 0.15));
    float hole = length(q - vec2(0.0, -0.28)) - 0.11;
    return vec4(1.0, 1.0, 1.0, cover(max(min(body, shackle), -hole) * s));
  }
  if (shape == 8) {  // key
    float bow = abs(length(q - vec2(-0.45, 0.0)) - 0.3) - 0.12;
    float shaft = roundBox(q - vec2(0.25, 0.0), vec2(0.45, 0.09), 0.04);
    float tooth1 = roundBox(q - vec2(0.52, -0.18), vec2(0.07, 0.14), 0.02);
    float tooth2 = roundBox(q - vec2(0.30, -0.15), vec2(0.06, 0.1), 0.02);
    float d = min(min(bow, shaft), min(tooth1, tooth2));
    return vec4(1.0, 0.84, 0.30, cover(d * s));
  }
  if (shape == 9) {  // shield
    vec2 a = vec2(abs(q.x), q.y);
    float top = roundBox(a - vec2(0.0, 0.35), vec2(0.7, 0.5), 0.12);
    float tip = length(a - vec2(0.0, -0.2)) - 0.7;
    tip = max(tip, a.y - 0.4);
    float d = min(top, max(tip, -(a.y + 0.92)));
    float inner = roundBox(a - vec2(0.0, 0.35), vec2(0.52, 0.32), 0.08);
    vec3 c = mix(vec3(0.26, 0.56, 1.0), vec3(0.50, 0.76, 1.0), cover(inner * s));
    return vec4(c, cover(d * s));
  }
  if (shape == 10 || shape == 11) {  // a toggle switch, on or off
    bool on = shape == 10;
    float track = roundBox(q, vec2(0.95, 0.5), 0.5);
    float knob = length(q - vec2(on ? 0.45 : -0.45, 0.0)) - 0.38;
    vec3 trackColor = on ? vec3(0.30, 0.85, 0.55) : vec3(0.55, 0.58, 0.64);
    vec3 c = mix(trackColor, vec3(1.0), cover(knob * s));
    return vec4(c, cover(track * s));
  }
  if (shape == 12) {  // a block: three faces of a cube
    vec3 tint = v_fill.yzw;
    float hexagon = max(abs(q.x) - 0.78, abs(q.x) * 0.5 + abs(q.y) * 0.866 - 0.78);
    vec3 c = q.y > 0.577 * abs(q.x) ? tint * 1.12 : (q.x < 0.0 ? tint * 0.82 : tint * 0.6);
    return vec4(min(c, vec3(1.0)), cover(hexagon * s));
  }
  if (shape == 13) {  // an avatar: a shaded ball
    vec3 tint = v_fill.yzw;
    float r = length(q);
    float light = clamp(dot(normalize(vec3(q, sqrt(max(1.0 - r * r, 0.0)))), normalize(vec3(-0.4, 0.5, 0.8))), 0.0, 1.0);
    vec3 c = tint * (0.35 + 0.75 * light) + vec3(pow(light, 24.0) * 0.5);
    return vec4(c, cover((r - 0.9) * s));
  }
  if (shape == 15) {  // the outline of a rounded rectangle, a fixed share of its size wide
    float w = 0.04 * s;
    float d = abs(roundBox(p, h - 0.5 * w, max(min(radius, s) - 0.5 * w, 0.0))) - 0.5 * w;
    return vec4(1.0, 1.0, 1.0, cover(d));
  }
  return vec4(1.0, 1.0, 1.0, cover(roundBox(p, h, min(radius, s))));
}

// Small labels come from strongly reduced mips, where thin stems spread thin: a slightly
// sharper mip and a lift of faint coverage keep them readable. The atlas holds the letters'
// coverage in red and their outline's (the most coverage within its reach) in green.
vec2 glyphCoverage(vec2 uv) {
  vec2 a = texture(u_atlas, uv, -0.3).rg;
  return 1.0 - (1.0 - a) * (1.0 - a);
}

void main() {
  int shape = int(v_shape.w + 0.5);
  if (shape == 0) {  // a glyph of the font atlas
    vec2 a = glyphCoverage(v_local);
    o_color = vec4(v_color.rgb, v_color.a * a.x);
    if (v_halo.a > 0.0) o_color = over(o_color, vec4(v_halo.rgb, v_halo.a * a.y));
    return;
  }
  vec2 h = v_shape.xy;
  if (shape == 14) {  // a baked icon; its edges were averaged with clear black by the mips
    vec4 t = texture(u_icon, v_local / (2.0 * h) + 0.5);
    float a = t.a * cover(roundBox(v_local, h, v_shape.z));
    o_color = vec4(t.rgb / max(t.a, 1e-3) * v_color.rgb, a * v_color.a);
    return;
  }
  if (shape < 12 && filledOut(v_local, h)) discard;
  vec4 pic = picture(shape, v_local, h, v_shape.z);
  o_color = vec4(pic.rgb * v_color.rgb, pic.a * v_color.a);
  if (v_halo.a > 0.0) {
    float w = u_pictureHalo * min(h.x, h.y);
    float c = 0.0;
    for (int i = 0; i < haloTaps(o_color.a); ++i) {
      c = max(c, picture(shape, v_local + HALO_TAPS[i] * w, h, v_shape.z).a);
      c = max(c, picture(shape, v_local + HALO_TAPS[i] * w * 0.5, h, v_shape.z).a);
    }
    o_color = over(o_color, vec4(v_halo.rgb, v_halo.a * c));
  }
}
)";

}  // namespace platform::gl::shaders
