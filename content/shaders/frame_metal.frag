#version 330 core
// Metal frame: the frame picture tinted with _Tint and a soft diagonal sheen, stronger with _Shininess.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _Shininess;
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * v_color;
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float sheen = pow(0.5 + 0.5 * sin((v_uv.x - v_uv.y) * 9.0), 4.0) * _Shininess;
    vec3 metal = _Tint.rgb * (0.45 + 0.75 * lum) + vec3(sheen * 0.5);
    fragColor = vec4(metal, base.a);
}
