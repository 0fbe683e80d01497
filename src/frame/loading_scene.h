#pragma once
// The start scene's component: at start-up it asks the loading overlay for the main menu.
#include "platform/core/component.h"

namespace cs {

class LoadingScene : public Component {
  public:
    static constexpr const char* kFirstScene = "MainMenu";

  protected:
    void Start() override;
};

}  // namespace cs
