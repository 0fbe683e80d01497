#version 330 core
// A rainbow band across the picture's diagonal; _ColorRampLuminosity moves it (about -0.54 .. 0.54),
// weighted by the picture's own brightness so dark outlines stay dark.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _ColorRampLuminosity = 0.0;
uniform float _GradientStrength = 0.65;
out vec4 fragColor;
vec3 hue(float h) {
    return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float t = (v_uv.x + v_uv.y) * 0.5 + _ColorRampLuminosity;
    vec3 rainbow = hue(fract(t));
    vec3 tinted = mix(base.rgb, rainbow * (0.35 + lum), _GradientStrength * smoothstep(0.05, 0.4, lum));
    fragColor = vec4(tinted, base.a);
}
