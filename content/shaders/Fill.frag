// Paintable part: a flood of colour spreading from the touched point.
//   _Color       the settled colour (drawn where the flood has not reached)
//   _FinalColor  the colour the part ends on (inside the flood)
//   _FillColor   the colour on the brush: the soft bright rim at the flood's edge
//   _Touch.xy    texture coordinate of the touch, where the flood starts
//   _Fill        progress; <= 0 nothing yet, >= 1 the whole part
//   _WrapU       1 when u wraps around the mesh (lathes, spheres, cylinders)
//   _UVAspect    how much longer the surface is along u than along v (2 for a
//                sphere: u goes all the way round, v only pole to pole)
//   _Occlu       1 visible; lower values darken the part
// Lit like the lit surface, with a little wrap so no side goes dark, and a soft
// darkening at grazing angles that reads as a pencil outline.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform vec4 _FillColor;
uniform vec4 _FinalColor;
uniform vec4 _Touch;
uniform float _Fill;
uniform float _WrapU;
uniform float _UVAspect;
uniform float _Occlu;
uniform float _Glossiness;
uniform sampler2D _MainTex;
uniform vec3 fw_LightDirection;
uniform vec4 fw_LightColor;
uniform vec4 fw_AmbientColor;
uniform vec3 fw_CameraPosition;

out vec4 fragColor;

float Hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
             mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

vec3 Flood() {
  if (_Fill <= 0.0) return _Color.rgb;
  if (_Fill >= 1.0) return _FinalColor.rgb;
  bool wrap = _WrapU > 0.5;
  float aspect = _UVAspect > 0.0 ? _UVAspect : 1.0;
  vec2 d = vUV - _Touch.xy;
  if (wrap) d.x -= floor(d.x + 0.5);  // the nearer way round
  d.x *= aspect;
  float dist = length(d);
  // The furthest any point can be, plus the ragged edge: _Fill = 1 covers all.
  float furthest = length(vec2(wrap ? 0.5 * aspect : aspect, 1.0)) + 0.08;
  // Slow at first, faster later: the far side of a round part (out of sight)
  // fills last, so what the child sees spreads through most of the second.
  float reach = furthest * pow(_Fill, 2.2);
  // A ragged, paper-like edge rather than a perfect circle.
  float ragged = (Noise(vUV * 14.0) - 0.5) * 0.06 + (Noise(vUV * 37.0) - 0.5) * 0.025;
  float front = reach - dist - ragged * min(reach * 8.0, 1.0);  // > 0 inside the flood
  float inside = smoothstep(-0.005, 0.005, front);
  vec3 c = mix(_Color.rgb, _FinalColor.rgb, inside);
  // The rim: a soft band just inside the edge, the brush colour lifted towards white.
  vec3 rimColour = mix(_FillColor.rgb, vec3(1.0), 0.45);
  float rim = exp(-pow((front - 0.02) / 0.022, 2.0)) * inside;
  float fade = 1.0 - smoothstep(0.9, 1.0, _Fill);  // the rim leaves as the flood lands
  return mix(c, rimColour, rim * 0.85 * fade);
}

void main() {
  vec4 tex = texture(_MainTex, vUV) * vColor;
  vec3 albedo = Flood() * tex.rgb;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(fw_LightDirection);
  float ndl = max((dot(n, l) + 0.35) / 1.35, 0.0);
  vec3 v = normalize(fw_CameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float gloss = clamp(_Glossiness, 0.0, 1.0);
  float specular = gloss > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * ndl : 0.0;
  vec3 c = albedo * (fw_AmbientColor.rgb + fw_LightColor.rgb * ndl) + fw_LightColor.rgb * specular * 0.4;
  float outline = smoothstep(0.05, 0.45, abs(dot(n, v)));
  c = mix(vec3(0.22, 0.22, 0.25), c, mix(0.55, 1.0, outline));
  c *= mix(0.3, 1.0, clamp(_Occlu, 0.0, 1.0));
  fragColor = vec4(c, _Color.a * tex.a);
}
