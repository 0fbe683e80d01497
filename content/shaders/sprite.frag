#version 330 core
// Plain picture tinted by the vertex colour and the material's _Color.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
