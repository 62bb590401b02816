// The GL renderer's shaders. Written in the subset shared by GLSL 3.30 core and GLSL ES 3.00: the
// version line (and the ES precision line) is put in front when the program is built.
#pragma once

namespace hf::shaders {

// Meshes: Lambert light per vertex from up to 4 directional lights and 8 point lights (a range each)
// over the scene's ambient, and linear fog by distance, mixed in at the vertex too. (The primitives are
// low-poly: lighting and fogging their corners looks the same as doing it for each pixel, at a fraction
// of the cost on a software renderer, whose every pixel then only takes its one interpolated colour.)
inline constexpr const char* kMeshLighting = R"(
uniform mat4 uViewProjection;
uniform vec3 uAmbient;
uniform int uSunCount;
uniform vec3 uSunDirection[4];   // where each directional light shines to
uniform vec3 uSunColor[4];       // times intensity
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz; w: range
uniform vec3 uPointColor[8];     // times intensity
uniform vec3 uCameraPosition;
uniform vec4 uFog;               // start, end, on (0 or 1)
uniform vec3 uFogColor;
out vec4 vColor;
vec3 lightAt(vec3 world, vec3 n) {
  vec3 light = uAmbient;
  for (int i = 0; i < uSunCount; ++i) light += uSunColor[i] * max(dot(n, -uSunDirection[i]), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosition[i].xyz - world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
    light += uPointColor[i] * (max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall);
  }
  return light;
}
void shade(vec3 world, vec3 n, vec4 color, bool unlit) {
  vec3 lit = unlit ? color.rgb : color.rgb * lightAt(world, n);
  float keep = uFog.z > 0.5 ? clamp((uFog.y - length(world - uCameraPosition)) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0) : 1.0;
  vColor = vec4(mix(uFogColor, lit, keep), color.a);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Instanced: a model matrix, colour and unlit flag per instance; a colour per vertex multiplies the
// instance's (white for meshes without vertex colours). Normals go through the model's rotation and
// inverse scale, exact for what transforms make.
inline constexpr const char* kMeshInstancedMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iUnlit;
layout(location = 8) in vec4 aColor;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vec3 squares = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vec3 n = normalize(mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz) * (aNormal / max(squares, vec3(1e-12))));
  shade(world.xyz, n, iColor * aColor, iUnlit > 0.5);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The sky: a full-screen triangle at the far plane; the colour of each pixel's view direction (the
// same formula as skyColor() in platform/render/sky.cpp). The direction is linear across the screen,
// so it is worked out at the corners and interpolated.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uToSun;
uniform vec4 uFog;  // on in z
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  float y = dir.y;
  vec3 c;
  if (y >= 0.0) c = mix(uHorizon, uZenith, pow(min(y, 1.0), 0.6));
  else c = mix(uHorizon, uGround, clamp(-y * 4.0, 0.0, 1.0));
  float s = dot(dir, uToSun);
  if (s > 0.0) c += uSun * (pow(s, 600.0) + 0.25 * pow(s, 10.0));
  if (uFog.z > 0.5) c = mix(c, uFogColor, clamp(1.0 - abs(y) * 4.0, 0.0, 1.0));
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Blob shadows: instanced discs lying on the ground (xz), darkest at the centre.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterRadius;
layout(location = 2) in float iStrength;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
out vec3 vWorld;
void main() {
  vec3 world = iCenterRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCenterRadius.w;
  vLocal = aCorner;
  vStrength = iStrength;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in float vStrength;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = vStrength * (1.0 - smoothstep(0.35, 1.0, r));
  if (uFog.z > 0.5) {
    float dist = length(vWorld - uCameraPosition);
    a *= clamp((uFog.y - dist) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
  }
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Particles: instanced quads facing the camera, soft round dots.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * iPositionSize.w);
  vLocal = aCorner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float a = 1.0 - smoothstep(0.5, 1.0, length(vLocal));
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// 2D shapes and text (the UI, the GUI pass, texts in the world). aShape.x says what a vertex is:
// 0 a shape, 1 a letter from the distance-field atlas. Shapes are rounded rectangles (a plain one has
// radius 0, a circle is a square with half its side as radius): uv runs 0..1 over the quad, aShape.zw is
// its size in pixels and aShape.y the corner radius. For letters, aShape.y is the width of the outline's
// soft edge in field units when it is known ahead (screen text), else 0 (texts in the world).
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float a;
  if (vShape.x > 0.5) {
    float d = texture(uAtlas, vUv).r;
    float w = vShape.y > 0.0 ? vShape.y : max(fwidth(d) * 0.75, 0.001);
    a = smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    vec2 halfSize = 0.5 * vShape.zw;
    vec2 q = abs((vUv - 0.5) * vShape.zw) - (halfSize - vShape.y);
    a = clamp(0.5 - (length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.y), 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace hf::shaders
