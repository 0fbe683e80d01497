#version 330 core
// Brightens the picture towards _GlowColor by _GlowIntensity (0 .. 1), strongest at its centre.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _GlowIntensity;
uniform vec4 _GlowColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float centre = 1.0 - clamp(length(v_uv - 0.5) * 1.6, 0.0, 1.0);
    float k = clamp(_GlowIntensity, 0.0, 1.0) * (0.35 + 0.65 * centre) * base.a;
    fragColor = vec4(mix(base.rgb, _GlowColor.rgb, k) + _GlowColor.rgb * k * 0.25, base.a);
}
