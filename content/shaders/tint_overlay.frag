#version 330 core
// Tints the picture towards _Tint by _Strength, keeping its light and shade.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _Strength;
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(base.rgb, _Tint.rgb * (lum * 1.2), clamp(_Strength, 0.0, 1.0)), base.a);
}
