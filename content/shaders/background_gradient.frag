#version 330 core
// Background: vertical gradient from _TopColor to _BottomColor.
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(_TopColor.rgb, _BottomColor.rgb, v_uv.y), 1.0) * v_color;
}
