#version 330 core
// Animated background: a deep gradient with twinkling stars on a grid of cells.
in vec2 v_uv;
in vec4 v_color;
uniform float _Time;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform float _Density;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec3 c = mix(_TopColor.rgb, _BottomColor.rgb, v_uv.y);
    vec2 cell = floor(v_uv * _Density);
    vec2 f = fract(v_uv * _Density) - 0.5;
    float h = hash(cell);
    vec2 offset = vec2(hash(cell + 3.1), hash(cell + 7.7)) - 0.5;
    float d = length(f - offset * 0.6);
    float twinkle = 0.5 + 0.5 * sin(_Time * (1.5 + h * 3.0) + h * 40.0);
    float star = step(0.6, h) * smoothstep(0.12, 0.0, d) * twinkle;
    fragColor = vec4(c + vec3(star), 1.0) * v_color;
}
