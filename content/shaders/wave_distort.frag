#version 330 core
// Ripples the picture sideways; _WaveOffset (0 .. 1, one cycle) moves the waves, _WaveStrength
// is their width in picture units.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _WaveOffset;
uniform float _WaveStrength;
uniform float _WaveCount;
out vec4 fragColor;
void main() {
    float phase = (v_uv.y * _WaveCount + _WaveOffset) * 6.2831853;
    vec2 uv = v_uv + vec2(sin(phase) * _WaveStrength, 0.0);
    fragColor = texture(_MainTex, clamp(uv, 0.0, 1.0)) * v_color;
}
