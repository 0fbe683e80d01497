#pragma once
// A perspective camera. It looks along its transform's forward (+Z) with +Y up; the world pass
// uses the active camera of lowest depth.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cs {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;

    glm::mat4 ViewMatrix() const;  // world to GL eye space (looking down -Z)
    // Eye to clip space for a viewport of that width/height ratio.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The ray through a point of the screen (pixels, origin top-left).
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const;
    // Where a world point lands on screen (pixels, origin top-left); z is the distance along forward.
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;

  protected:
    // The renderer keeps the enabled cameras, so that finding the main one each frame does not
    // search every object.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cs
