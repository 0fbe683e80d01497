#version 330 core
// Dissolves the picture through the _NoiseTex pattern as _DissolveAmount goes 0 .. 1, with a
// glowing _EdgeColor rim where it burns away.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform float _DissolveAmount;
uniform vec4 _EdgeColor;
uniform float _EdgeWidth;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    // A plain white noise picture (none given) falls back to blocky procedural noise.
    float n = texture(_NoiseTex, v_uv).r;
    if (n > 0.995) n = hash(floor(v_uv * 24.0));
    float cut = n - _DissolveAmount;
    if (cut < 0.0) discard;
    float rim = 1.0 - smoothstep(0.0, _EdgeWidth, cut);
    fragColor = vec4(mix(base.rgb, _EdgeColor.rgb, rim * step(0.001, _DissolveAmount)), base.a);
}
