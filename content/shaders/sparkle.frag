#version 330 core
// Sparks that flash on a grid over the picture; _SparklePhase (0 .. 1) drives their twinkle.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _SparklePhase;
uniform vec4 _SparkColor;
uniform float _SparkDensity;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    vec2 cell = floor(v_uv * _SparkDensity);
    vec2 f = fract(v_uv * _SparkDensity) - 0.5;
    float h = hash(cell);
    float blink = max(0.0, sin((_SparklePhase + h) * 6.2831853));
    float d = abs(f.x) * abs(f.y) * 40.0 + length(f) * 2.0;  // a four-pointed star
    float spark = step(0.55, h) * blink * clamp(1.0 - d, 0.0, 1.0);
    fragColor = vec4(base.rgb + _SparkColor.rgb * spark * base.a, base.a);
}
