#version 330 core
// A colour band across the picture's diagonal taken from the _ColorRamp picture (a horizontal
// gradient); _ColorRampLuminosity moves it (about -0.54 .. 0.54). Weighted by the picture's own
// brightness so dark outlines stay dark. Without a ramp picture (plain white) a rainbow is used.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform sampler2D _ColorRamp;
uniform float _ColorRampLuminosity;
uniform float _GradientStrength;
out vec4 fragColor;
vec3 hue(float h) {
    return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float t = fract((v_uv.x + v_uv.y) * 0.5 + lum * 0.3 + _ColorRampLuminosity);
    vec3 ramp = texture(_ColorRamp, vec2(t, 0.5)).rgb;
    if (all(greaterThan(ramp, vec3(0.995)))) ramp = hue(t);
    vec3 tinted = mix(base.rgb, ramp * (0.35 + lum), _GradientStrength * smoothstep(0.05, 0.4, lum));
    fragColor = vec4(tinted, base.a);
}
