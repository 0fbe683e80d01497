#version 330 core
// Animated background: rays turning slowly around the centre, fading to _EdgeColor.
in vec2 v_uv;
in vec4 v_color;
uniform float _Time;
uniform vec4 _RayColor = vec4(1.0, 0.78, 0.25, 1.0);
uniform vec4 _GapColor = vec4(0.95, 0.45, 0.15, 1.0);
uniform vec4 _EdgeColor = vec4(0.45, 0.12, 0.08, 1.0);
uniform float _Rays = 12.0;
uniform float _Speed = 0.25;
out vec4 fragColor;
void main() {
    vec2 p = v_uv - 0.5;
    float a = atan(p.y, p.x) + _Time * _Speed;
    float ray = smoothstep(-0.15, 0.15, sin(a * _Rays));
    vec3 c = mix(_GapColor.rgb, _RayColor.rgb, ray);
    c = mix(c, _EdgeColor.rgb, smoothstep(0.2, 0.75, length(p)));
    fragColor = vec4(c, 1.0) * v_color;
}
