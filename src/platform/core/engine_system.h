#pragma once
// A module of the engine layer (tweens, physics, input, rendering) that the frame loop calls
// at fixed points. Systems are engine services: see Engine::Service<T>().
namespace cs {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep() {}     // after the fixed updates of each fixed step
    virtual void BeforeUpdate() {}  // before the updates (input dispatch)
    virtual void LateTick() {}      // after the late updates (tweens)
    virtual void EndOfFrame() {}    // after deferred destroys and scene activation
    virtual void Render() {}        // last
};

}  // namespace cs
