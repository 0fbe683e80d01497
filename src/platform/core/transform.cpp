#include "platform/core/transform.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/game_object.h"

namespace cs {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

glm::quat Transform::QuatFromEuler(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

static float Normalise360(float deg) {
    float a = std::fmod(deg, 360.f);
    if (a < 0.f) a += 360.f;
    // fmod of a tiny negative gives 360 after the shift; and snap values within rounding of 360.
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

glm::vec3 Transform::EulerFromQuat(glm::quat q) {
    q = glm::normalize(q);
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    // Pitched straight up or down, Y and Z turn about the same axis and only their sum or
    // difference is defined: rounding would split it anew on every read, so a scene's dump would
    // not load back to itself. The whole turn goes to Z.
    if (std::abs(std::cos(x)) < 1e-3f) {
        for (float roll : {z - y, z + y}) {
            if (std::abs(glm::dot(QuatFromEuler(glm::degrees(glm::vec3(x, 0.f, roll))), q)) > 1.f - 1e-5f) {
                y = 0.f;
                z = roll;
                break;
            }
        }
    }
    return {Normalise360(glm::degrees(x)), Normalise360(glm::degrees(y)), Normalise360(glm::degrees(z))};
}

}  // namespace cs
