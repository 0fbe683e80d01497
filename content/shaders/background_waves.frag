#version 330 core
// Animated background: soft horizontal waves between two colours, drifting with _Time.
in vec2 v_uv;
in vec4 v_color;
uniform float _Time;
uniform vec4 _ColorA;
uniform vec4 _ColorB;
uniform float _Speed;
uniform float _Frequency;
out vec4 fragColor;
void main() {
    float t = _Time * _Speed;
    float w = sin(v_uv.y * _Frequency + sin(v_uv.x * 4.0 + t) * 0.8 + t);
    float k = smoothstep(-1.0, 1.0, w) * 0.7 + v_uv.y * 0.3;
    fragColor = vec4(mix(_ColorA.rgb, _ColorB.rgb, k), 1.0) * v_color;
}
