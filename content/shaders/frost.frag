#version 330 core
// Frost creeping over the picture: the _FrostTex pattern whitens and cools it by _FrostAmount.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform sampler2D _FrostTex;
uniform float _FrostAmount;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float pattern = dot(texture(_FrostTex, v_uv * 2.0).rgb, vec3(0.333));
    float edge = clamp(length(v_uv - 0.5) * 1.4, 0.0, 1.0);
    float k = clamp(_FrostAmount * (0.5 + edge) * (0.6 + 0.4 * pattern), 0.0, 1.0);
    vec3 cold = mix(base.rgb, vec3(0.75, 0.9, 1.0), k);
    fragColor = vec4(cold, base.a);
}
