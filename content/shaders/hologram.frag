#version 330 core
// A see-through hologram: tinted, with scanlines that _ScanlineOffset (0 .. 1) rolls upwards.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _ScanlineOffset;
uniform float _Alpha;
uniform vec4 _Tint;
uniform float _Lines;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float line = 0.65 + 0.35 * sin((v_uv.y + _ScanlineOffset) * _Lines * 6.2831853);
    fragColor = vec4(_Tint.rgb * (0.3 + lum) * line, base.a * _Alpha);
}
