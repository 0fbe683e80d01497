#version 330 core
// Animated background: rays turning slowly around the centre, fading to _EdgeColor.
in vec2 v_uv;
in vec4 v_color;
uniform float _Time;
uniform vec4 _RayColor;
uniform vec4 _GapColor;
uniform vec4 _EdgeColor;
uniform float _Rays;
uniform float _Speed;
out vec4 fragColor;
void main() {
    vec2 p = v_uv - 0.5;
    float a = atan(p.y, p.x) + _Time * _Speed;
    float ray = smoothstep(-0.15, 0.15, sin(a * _Rays));
    vec3 c = mix(_GapColor.rgb, _RayColor.rgb, ray);
    c = mix(c, _EdgeColor.rgb, smoothstep(0.2, 0.75, length(p)));
    fragColor = vec4(c, 1.0) * v_color;
}
