#pragma once

namespace cs {

// Makes the tutorial's components and their editor fields known to scene files, with catalogue
// parts as record references ({"category": "Img", "id": 3}) in those fields.
void RegisterTutorialComponents();

}  // namespace cs
