#version 330 core
// A glossy streak crossing the picture; _ShineLocation 0 .. 1 is where it stands (0 before the left
// edge, 1 past the right one).
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _ShineLocation;
uniform float _ShineWidth;
uniform float _ShineGloss;
uniform vec4 _ShineColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    // Slanted coordinate running from -0.25 to 1.25 so the streak starts and ends off the picture.
    float s = v_uv.x + (1.0 - v_uv.y) * 0.3 - 0.15;
    float centre = mix(-0.25, 1.25, _ShineLocation);
    float d = abs(s - centre) / max(_ShineWidth, 0.001);
    float k = pow(clamp(1.0 - d, 0.0, 1.0), 1.5) * _ShineGloss;
    fragColor = vec4(mix(base.rgb, _ShineColor.rgb, k * base.a), base.a);
}
