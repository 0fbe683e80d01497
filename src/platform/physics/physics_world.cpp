#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"

namespace cs {

namespace {

// Bullet multiplies the two frictions of a contact: 0.7 each gives about 0.5 between two bodies.
constexpr float kFriction = 0.7f;
// Bullet's defaults (0.8 units/s, 1 rad/s) put slowly sliding cards to sleep mid-slide.
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.3f;

// Bullet damping multiplies velocity by (1 - d) each second; drag as game engines define it
// slows by exp(-drag) per second.
float DampingFromDrag(float drag) {
    return 1.f - std::exp(-std::max(0.f, drag));
}

float MinComponent(glm::vec3 v) {
    return std::min(v.x, std::min(v.y, v.z));
}

}  // namespace

bool PhysicsBody::dynamic() const {
    return rigidbody && !rigidbody->isKinematic();
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<GameObject*, PhysicsBody*> byOwner;
    std::vector<PhysicsBody*> driven;

    Impl() {
        // Only bodies that are awake or were moved need new bounds each step.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (auto& b : bodies)
            if (b->body) world.removeRigidBody(b->body.get());
    }

    // Sleeping bodies lying on one that goes away or changes would hang in the air.
    void WakeTouching(btRigidBody& body) {
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0() == &body) const_cast<btCollisionObject*>(m->getBody1())->activate();
            if (m->getBody1() == &body) const_cast<btCollisionObject*>(m->getBody0())->activate();
        }
    }
    void Take(btRigidBody& body) {
        WakeTouching(body);
        world.removeRigidBody(&body);
    }

    PhysicsBody& FindOrCreate(GameObject& owner) {
        if (auto it = byOwner.find(&owner); it != byOwner.end()) return *it->second;
        auto made = std::make_unique<PhysicsBody>();
        made->owner = &owner;
        made->index = bodies.size();
        PhysicsBody& b = *made;
        bodies.push_back(std::move(made));
        byOwner.emplace(&owner, &b);
        return b;
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only when the service is replaced: cut their links.
    for (auto& b : impl_->bodies) {
        if (b->rigidbody) {
            b->rigidbody->body_ = nullptr;
            b->rigidbody->world_ = nullptr;
        }
        for (BoxCollider* c : b->colliders) c->world_ = nullptr;
    }
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Warning("PhysicsWorld: ignored a gravity that is not a finite vector");
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));  // reaches every body that uses gravity
    for (auto& b : impl_->bodies)
        if (b->dynamic() && b->rigidbody->useGravity()) b->body->activate();
}

void PhysicsWorld::SetSubsteps(int n) {
    substeps_ = std::clamp(n, 1, 16);
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

size_t PhysicsWorld::awakeBodyCount() const {
    size_t n = 0;
    for (auto& b : impl_->bodies)
        if (b->dynamic() && b->body->isActive()) ++n;
    return n;
}

// --- membership ---------------------------------------------------------------------------

void PhysicsWorld::Attach(Rigidbody& rb) {
    PhysicsBody& b = impl_->FindOrCreate(rb.gameObject());
    if (b.rigidbody && b.rigidbody != &rb) {
        Log::Warning(rb.gameObject().ToString() +
                     " has more than one Rigidbody; only the first is simulated");
        return;
    }
    b.rigidbody = &rb;
    rb.body_ = &b;
    rb.world_ = this;
    Rebuild(b, true);
}

void PhysicsWorld::Detach(Rigidbody& rb) {
    PhysicsBody* b = rb.body_;
    if (!b) return;
    if (b->dynamic()) {
        rb.velocity_ = ToGlm(b->body->getLinearVelocity());
        rb.angularVelocity_ = ToGlm(b->body->getAngularVelocity());
    }
    b->rigidbody = nullptr;
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    if (b->colliders.empty())
        Remove(*b);
    else
        Rebuild(*b);  // its colliders stay behind as a fixed obstacle
}

void PhysicsWorld::Attach(BoxCollider& c) {
    PhysicsBody& b = impl_->FindOrCreate(c.gameObject());
    if (std::find(b.colliders.begin(), b.colliders.end(), &c) == b.colliders.end()) b.colliders.push_back(&c);
    c.world_ = this;
    Rebuild(b);
}

void PhysicsWorld::Detach(BoxCollider& c) {
    c.world_ = nullptr;
    auto it = impl_->byOwner.find(&c.gameObject());
    if (it == impl_->byOwner.end()) return;
    PhysicsBody& b = *it->second;
    std::erase(b.colliders, &c);
    if (!b.rigidbody && b.colliders.empty())
        Remove(b);
    else
        Rebuild(b);
}

void PhysicsWorld::ColliderChanged(BoxCollider& c) {
    if (auto it = impl_->byOwner.find(&c.gameObject()); it != impl_->byOwner.end()) Rebuild(*it->second);
}

void PhysicsWorld::Remove(PhysicsBody& b) {
    if (b.body) impl_->Take(*b.body);
    if (b.driven) std::erase(impl_->driven, &b);
    impl_->byOwner.erase(b.owner);
    auto& list = impl_->bodies;
    const size_t i = b.index;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();  // b is gone from here on
}

void PhysicsWorld::Drive(PhysicsBody& b) {
    if (b.driven) return;
    b.driven = true;
    impl_->driven.push_back(&b);
}

// --- shape and settings -------------------------------------------------------------------

void PhysicsWorld::Rebuild(PhysicsBody& b, bool joining) {
    Transform& t = b.owner->transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const bool dynamic = b.dynamic();

    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    const bool wasDynamic = b.body && !b.body->isStaticOrKinematicObject();
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
        impl_->Take(*b.body);
    }

    // Shape: one box as it is, several (or an offset one) in a compound.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    float thinnest = std::numeric_limits<float>::infinity();
    auto makeBox = [&](const BoxCollider& c) {
        const glm::vec3 half = 0.5f * glm::abs(c.size()) * scale;
        thinnest = std::min(thinnest, MinComponent(half));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps the margin inside a box; it must stay below the thinnest half extent.
        box->setMargin(std::min(0.04f, 0.5f * MinComponent(half)));
        btCollisionShape* raw = box.get();
        shapes.push_back(std::move(box));
        return raw;
    };
    btCollisionShape* root = nullptr;
    if (b.colliders.size() == 1 && b.colliders[0]->center() == glm::vec3(0.f)) {
        root = makeBox(*b.colliders[0]);
    } else {
        auto compound = std::make_unique<btCompoundShape>();
        for (BoxCollider* c : b.colliders) {
            btCollisionShape* box = makeBox(*c);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center() * scale)), box);
        }
        root = compound.get();
        shapes.push_back(std::move(compound));
    }

    const float mass = dynamic ? b.rigidbody->mass() : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (b.colliders.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6.f);  // a unit cube's
        else
            root->calculateLocalInertia(mass, inertia);
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, root, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
    } else {
        b.body->setCollisionShape(root);
        b.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *b.body;
    b.shapes = std::move(shapes);  // the old shapes go only now that the body has let them go

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    const bool gravity = dynamic && b.rigidbody->useGravity();
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.setFriction(kFriction);
    body.setRestitution(0.f);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (dynamic) {
        body.setDamping(DampingFromDrag(b.rigidbody->drag()), DampingFromDrag(b.rigidbody->angularDrag()));
    } else {
        body.setDamping(0.f, 0.f);
    }

    // Continuous detection sweeps a sphere inside the body along its motion of each step and
    // stops it where the sphere would touch: the thinnest dimension decides both values.
    const bool continuous = dynamic && !b.colliders.empty() &&
                            b.rigidbody->collisionDetectionMode() == CollisionDetectionMode::Continuous &&
                            thinnest > 0.f;
    body.setCcdMotionThreshold(continuous ? thinnest : 0.f);
    body.setCcdSweptSphereRadius(continuous ? 0.9f * thinnest : 0.f);

    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    const btTransform pose(ToBt(q), ToBt(p));
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.pose = p;
    b.rotation = q;
    b.scale = scale;
    b.moveAsked = false;
    b.force = b.torque = btVector3(0, 0, 0);

    if (!dynamic) {
        linear = angular = btVector3(0, 0, 0);
    } else if (joining) {
        linear = ToBt(b.rigidbody->velocity_);
        angular = ToBt(b.rigidbody->angularVelocity_);
    } else if (!wasDynamic) {
        linear = angular = btVector3(0, 0, 0);
    }
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    impl_->world.addRigidBody(&body);
    body.activate(true);
}

// --- stepping -----------------------------------------------------------------------------

void PhysicsWorld::Pull(PhysicsBody& b) {
    Transform& t = b.owner->transform();
    btRigidBody& body = *b.body;
    b.awakeBeforeStep = body.isActive();
    bool moved = false;
    if (glm::abs(t.lossyScale()) != b.scale) {
        Rebuild(b);
        moved = true;
    } else {
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (p != b.pose || q != b.rotation) {
            // Code or a moving parent put the transform elsewhere: the body jumps there with
            // its velocity kept, and so does a kinematic one (no velocity from a jump).
            const btTransform to(ToBt(q), ToBt(p));
            body.setCenterOfMassTransform(to);
            body.setInterpolationWorldTransform(to);  // else Bullet gives a kinematic body a velocity
            body.activate(true);
            impl_->world.updateSingleAabb(&body);
            b.pose = p;
            b.rotation = q;
            moved = true;
        }
    }
    if (moved) b.awakeBeforeStep = true;
    if (b.moveAsked) b.moveFrom = body.getWorldTransform();
    // Bullet never puts kinematic bodies to sleep, and an awake one keeps everything that
    // touches it awake: it is awake exactly in the steps that move it.
    if (!b.dynamic()) {
        if (moved || b.moveAsked)
            body.activate(true);
        else
            body.setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Push(PhysicsBody& b) {
    Transform& t = b.owner->transform();
    if (b.moveAsked) {
        b.moveAsked = false;
        t.SetPosition(ToGlm(b.moveTo.getOrigin()));
        t.SetRotation(ToGlm(b.moveTo.getRotation()));
    } else if (b.dynamic() && (b.awakeBeforeStep || b.body->isActive())) {
        const btTransform& tr = b.body->getWorldTransform();
        t.SetPosition(ToGlm(tr.getOrigin()));
        t.SetRotation(ToGlm(tr.getRotation()));
    } else {
        return;
    }
    // What the transform reads back, so that the next step sees no change made by code.
    b.pose = t.position();
    b.rotation = t.rotation();
}

namespace {

// Hits of a body's own box swept along its motion, against what does not move under it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, const btVector3& motion)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), motion), self(self), motion(motion) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && other->isStaticOrKinematicObject() && other->hasContactResponse() &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0) return 1;  // moving away or along: no impact
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self;
    btVector3 motion;
};

}  // namespace

// Bullet's own continuous detection sweeps a sphere at the centre, which a thin card landing
// on its edge or a corner overshoots. Sweep the box itself and slow the approach so that it
// arrives at the surface by the end of the step; the contact takes over from there.
void PhysicsWorld::SweepFastBoxes(float h) {
    for (auto& bp : impl_->bodies) {
        PhysicsBody& b = *bp;
        if (!b.dynamic() || b.rigidbody->collisionDetectionMode() != CollisionDetectionMode::Continuous)
            continue;
        btRigidBody& body = *b.body;
        if (!body.isActive() || body.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
        const btVector3 v = body.getLinearVelocity();
        const btVector3 coming = v + (body.getGravity() + b.force * body.getInvMass()) * h;
        const btVector3 motion = coming * h;
        const btScalar threshold = body.getCcdMotionThreshold();
        if (motion.length2() <= threshold * threshold) continue;
        const btTransform& from = body.getWorldTransform();
        btTransform to = from;
        to.setOrigin(from.getOrigin() + motion);
        SweepCallback hit(&body, motion);
        hit.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
        hit.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
        impl_->world.convexSweepTest(static_cast<const btConvexShape*>(body.getCollisionShape()), from, to,
                                     hit);
        if (!hit.hasHit()) continue;
        const btVector3 n = hit.m_hitNormalWorld.normalized();
        // Motion into the surface that ordinary contacts catch (less than the half thickness,
        // as when resting or sliding) is left to them.
        const btScalar approach = -coming.dot(n);
        if (approach * h <= threshold) continue;
        const btScalar allowed = (hit.m_closestHitFraction * -motion.dot(n) + 0.5f * threshold) / h;
        if (approach <= allowed) continue;
        // An inelastic impact at the centre: the approach beyond what reaches the surface goes,
        // and friction takes its share of the sliding speed as a contact would.
        const btScalar dn = approach - allowed;
        const btVector3 slide = coming + n * approach;
        const btScalar slideSpeed = slide.length();
        const btScalar mu = body.getFriction() * hit.m_hitCollisionObject->getFriction();
        btVector3 dv = n * dn;
        if (slideSpeed > SIMD_EPSILON) dv -= slide * (std::min(slideSpeed, mu * dn) / slideSpeed);
        body.setLinearVelocity(v + dv);
    }
}

void PhysicsWorld::FixedStep() {
    auto& bodies = impl_->bodies;
    if (bodies.empty()) return;
    const float dt = engine_.time().fixedDeltaTime();
    for (auto& b : bodies) Pull(*b);

    const float h = dt / static_cast<float>(substeps_);
    for (int i = 0; i < substeps_; ++i) {
        const float k = static_cast<float>(i + 1) / static_cast<float>(substeps_);
        for (PhysicsBody* b : impl_->driven) {
            btRigidBody& body = *b->body;
            if (b->moveAsked) {
                btTransform tr;
                tr.setOrigin(b->moveFrom.getOrigin().lerp(b->moveTo.getOrigin(), k));
                tr.setRotation(b->moveFrom.getRotation().slerp(b->moveTo.getRotation(), k));
                body.setWorldTransform(tr);  // Bullet derives the velocity from the last pose
                body.activate(true);
            } else if (b->dynamic() && (!b->force.fuzzyZero() || !b->torque.fuzzyZero())) {
                body.applyCentralForce(b->force);
                body.applyTorque(b->torque);
                body.activate();
            }
        }
        SweepFastBoxes(h);
        impl_->world.stepSimulation(h, 0, h);
    }

    for (auto& b : bodies) Push(*b);
    for (PhysicsBody* b : impl_->driven) {
        b->driven = false;
        b->force = b->torque = btVector3(0, 0, 0);
    }
    impl_->driven.clear();
}

}  // namespace cs
