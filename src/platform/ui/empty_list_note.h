#pragma once
// Shows `note` while the object it sits on (a list's content holder) has no child that is shown
// and staying, and hides it otherwise: the words a screen puts where an empty list would leave
// a blank. Checked once a frame after the screens' updates, so a list emptied or filled in a
// frame is reflected before that frame is drawn, or at the latest in the next one (cells
// destroyed this frame go at its end).
#include "platform/core/component.h"

namespace cs {

class EmptyListNote : public Component {
  public:
    Ref<GameObject> note;

    // Whether no cell of the list is shown (hidden and dying cells do not count).
    bool ListIsEmpty() const;

  protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

  private:
    void Refresh();
};

}  // namespace cs
