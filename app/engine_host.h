#pragma once
// The automation host over a running engine: taps and labels through the user interface's
// automation hook (labels in the world too), the game state from the save store, screenshots
// through the scene renderer.
#include <functional>
#include <string>

#include "automation/automation_host.h"

namespace cs {

class Engine;
class GameObject;

class EngineHost : public automation::AutomationHost {
  public:
    explicit EngineHost(Engine& engine) : engine_(engine) {}

    bool Tap(const std::string& path, std::string* why) override;
    std::optional<bool> IsActive(const std::string& path) override;
    std::optional<std::string> LabelText(const std::string& path, std::string* why) override;
    std::optional<std::string> FieldValue(const std::string& path, const std::string& component,
                                          const std::string& field, std::string* why) override;
    std::string DumpState() override;
    bool Screenshot(const std::string& file, std::string* why) override;
    std::vector<std::string> AdsOnScreen() override;
    AdClose CloseAd() override;
    bool Back(std::string* why) override;
    bool Wheel(const std::string& path, double lines, std::string* why) override;

    // `path` with every "#N" segment replaced by the name of its parent's N-th active child
    // (from 0); a segment that names none stays as it is.
    std::string Resolve(const std::string& path);

  private:
    GameObject* Find(const std::string& path);
    Engine& engine_;
};

}  // namespace cs
