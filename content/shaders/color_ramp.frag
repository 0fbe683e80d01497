#version 330 core
// Gradient map: the picture's luminosity picks a colour on a three-stop ramp.
// _ColorRampLuminosity slides the picture along the ramp (-1 .. 1); _RampStrength blends.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _ColorRampLuminosity;
uniform float _RampStrength;
uniform vec4 _RampColorA;
uniform vec4 _RampColorB;
uniform vec4 _RampColorC;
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
