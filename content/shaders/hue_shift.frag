#version 330 core
// Rotates the picture's hue by _HueShift turns (0 .. 1).
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _HueShift;
out vec4 fragColor;
vec3 rotateHue(vec3 c, float turns) {
    float a = turns * 6.2831853;
    const vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    fragColor = vec4(clamp(rotateHue(base.rgb, _HueShift), 0.0, 1.0), base.a);
}
