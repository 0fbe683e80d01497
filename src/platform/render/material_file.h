#pragma once
// Materials as content files, for scenes and templates whose objects carry their own look:
// content/materials/<name>.json (names may have folders: "showcase/shine"), a document
//   { "shader": "shaders/shine",
//     "floats": {"_ShineWidth": 0.2},
//     "colors": {"_TopColor": [0.2, 0.45, 0.28, 1]},        (or "#rrggbbaa")
//     "textures": {"_RampTex": "art/ramps/frost.png"} }
// A field naming a material ("material": "showcase/shine") loads the file once; every user
// shares that instance (copy it to change one alone).
#include <memory>
#include <string>

#include "platform/core/material.h"
#include "platform/data/json.h"
#include "platform/data/load_report.h"

namespace cs {

class Engine;

// The material of one file; null with its problems in `report`.
std::shared_ptr<Material> MaterialFromJson(Engine& engine, const std::string& name, const Json& doc,
                                           const std::string& file, LoadReport& report);

// Makes material files a content asset kind (installed with the scene files).
void RegisterMaterialFiles();

}  // namespace cs
