#version 330 core
// Background: the _PatternTex picture repeated _Scale times, its light parts in _ColorB over _ColorA.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _PatternTex;
uniform float _Scale = 4.0;
uniform vec4 _ColorA = vec4(0.2, 0.4, 0.15, 1.0);
uniform vec4 _ColorB = vec4(0.35, 0.25, 0.1, 1.0);
out vec4 fragColor;
void main() {
    vec4 p = texture(_PatternTex, fract(v_uv * _Scale));
    float k = dot(p.rgb, vec3(0.333)) * p.a;
    fragColor = vec4(mix(_ColorA.rgb, _ColorB.rgb, k), 1.0) * v_color;
}
