#version 330 core
// Background: vertical gradient from _TopColor to _BottomColor.
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _TopColor = vec4(0.95, 0.95, 0.98, 1.0);
uniform vec4 _BottomColor = vec4(0.70, 0.75, 0.85, 1.0);
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(_TopColor.rgb, _BottomColor.rgb, v_uv.y), 1.0) * v_color;
}
