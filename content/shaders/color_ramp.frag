#version 330 core
// Gradient map: the picture's luminosity picks a colour on a three-stop ramp.
// _ColorRampLuminosity slides the picture along the ramp (-1 .. 1); _RampStrength blends.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _ColorRampLuminosity = 0.0;
uniform float _RampStrength = 0.85;
uniform vec4 _RampColorA = vec4(0.10, 0.05, 0.35, 1.0);
uniform vec4 _RampColorB = vec4(0.95, 0.25, 0.55, 1.0);
uniform vec4 _RampColorC = vec4(1.00, 0.92, 0.45, 1.0);
out vec4 fragColor;
vec3 ramp(float t) {
    t = clamp(t, 0.0, 1.0);
    return t < 0.5 ? mix(_RampColorA.rgb, _RampColorB.rgb, t * 2.0) : mix(_RampColorB.rgb, _RampColorC.rgb, t * 2.0 - 1.0);
}
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    vec3 mapped = ramp(lum + _ColorRampLuminosity);
    fragColor = vec4(mix(base.rgb, mapped, _RampStrength), base.a);
}
