#pragma once
// A trading table and thin cards, thrown the way the game throws them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/harness.h"

namespace cs::testing {

constexpr float kStep = 0.02f;  // one frame, one fixed step
inline const glm::vec3 kCardSize{0.63f, 0.01f, 0.88f};
inline const glm::vec3 kTableSize{8.f, 0.2f, 6.f};
constexpr float kTableTop = 0.1f;  // the table's top face, its centre at the origin

class PhysicsTest : public EngineTest {
  protected:
    PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }

    // The table is kinematic: code turns it, cards lie on it.
    GameObject* MakeTable(bool withRigidbody = true) {
        GameObject* t = Make("Table");
        t->AddComponent<BoxCollider>(kTableSize);
        if (withRigidbody) t->AddComponent<Rigidbody>().SetKinematic(true);
        return t;
    }
    GameObject* MakeCard(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                         const char* name = "Card") {
        GameObject* c = Make(name);
        c->transform().SetPosition(position);
        c->transform().SetRotation(rotation);
        c->AddComponent<Rigidbody>();
        c->AddComponent<BoxCollider>(kCardSize);
        return c;
    }
    // How the trade throws a card: placed at the throw point, a velocity change towards the
    // ground point plus a spread, then made a child of the table keeping its world pose.
    GameObject* Throw(GameObject* table, glm::vec3 throwPoint, glm::vec3 velocityChange,
                      glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* card = MakeCard(glm::vec3(0, 5, 0), rotation);
        card->transform().SetPosition(throwPoint);
        card->GetComponent<Rigidbody>()->AddForce(velocityChange, ForceMode::VelocityChange);
        card->SetParent(table, true);
        return card;
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kStep + 0.5f); i < n; ++i) Step(kStep);
    }
    static Rigidbody& Body(GameObject* go) { return *go->GetComponent<Rigidbody>(); }
    // Card resting flat on the table top.
    static void ExpectResting(GameObject* card, const char* where = "") {
        SCOPED_TRACE(where);
        const glm::vec3 p = card->transform().position();
        EXPECT_NEAR(p.y, kTableTop + kCardSize.y / 2, 0.01f);
        EXPECT_LT(std::abs(p.x), kTableSize.x / 2);
        EXPECT_LT(std::abs(p.z), kTableSize.z / 2);
        EXPECT_GT(std::abs(card->transform().up().y), 0.999f);
        EXPECT_LT(glm::length(Body(card).velocity()), 0.05f);
    }
};

}  // namespace cs::testing
