#version 330 core
// Background: the _PatternTex picture repeated _Scale times, its light parts in _ColorB over _ColorA.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _PatternTex;
uniform float _Scale;
uniform vec4 _ColorA;
uniform vec4 _ColorB;
out vec4 fragColor;
void main() {
    vec4 p = texture(_PatternTex, fract(v_uv * _Scale));
    float k = dot(p.rgb, vec3(0.333)) * p.a;
    fragColor = vec4(mix(_ColorA.rgb, _ColorB.rgb, k), 1.0) * v_color;
}
