#version 330 core
// Shared by every material: positions arrive in pass space (screen pixels or world units).
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
