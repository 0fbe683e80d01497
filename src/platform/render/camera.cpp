/*
 * Builds the view and projection matrices and uses their product both ways: forwards to place a
 * world point on screen, inverted to turn a pixel into a world ray. Screen positions are pixels
 * with y down, so both directions flip y against clip space. Enabling and disabling keep the scene
 * renderer's camera list in step.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/scene_renderer.h"

namespace cs {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Position and rotation only: the object's scale does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The engine's forward is +Z; GL's eye looks down -Z.
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClipPlane,
                            farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const {
    glm::vec2 ndc{screen.x / screenSize.x * 2.0f - 1.0f, 1.0f - screen.y / screenSize.y * 2.0f};
    glm::mat4 inv = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
    // camera.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f), farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
    glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Negative behind the camera, where dividing by a negative w has mirrored x and y.
    float dist = glm::dot(world - transform().position(), transform().forward());
    return {(ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y, dist};
}

// A renderer made later finds the cameras already enabled.
void Camera::OnEnable() {
    if (auto* r = engine().FindService<SceneRenderer>();
        r && std::find(r->cameras_.begin(), r->cameras_.end(), this) == r->cameras_.end())
        r->cameras_.push_back(this);
}

void Camera::OnDisable() {
    // Entries whose camera is gone are dropped on the way.
    if (auto* r = engine().FindService<SceneRenderer>())
        std::erase_if(r->cameras_, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

}  // namespace cs
