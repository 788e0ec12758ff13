// Sky gradient: _HorizonColor at eye level (or _HorizonDrop below it) blending
// up to _Color overhead, with a warm glow towards the sun. Drawn first, on the
// inside of a big sphere.
in vec3 vWorld;

uniform vec4 _Color;
uniform vec4 _HorizonColor;
uniform vec4 _GlowColor;
uniform float _HorizonDrop;
uniform vec3 fw_LightDirection;
uniform vec3 fw_CameraPosition;

out vec4 fragColor;

void main() {
  vec3 d = normalize(vWorld - fw_CameraPosition);
  float up = clamp((d.y + _HorizonDrop) / (1.0 + _HorizonDrop), 0.0, 1.0);
  vec3 c = mix(_HorizonColor.rgb, _Color.rgb, pow(up, 0.6));
  float sun = max(dot(d, -normalize(fw_LightDirection)), 0.0);
  c += _GlowColor.rgb * pow(sun, 6.0) * 0.35;
  fragColor = vec4(c, 1.0);
}
