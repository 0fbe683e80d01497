#pragma once
// Shader files are written once, in GLSL 3.30 without uniform initialisers (GLSL ES forbids
// them); the values a uniform starts from are data (shaders/uniform_defaults.json), applied after
// linking. WebGL2 takes the same files with their first line made GLSL ES 3.00.
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

#include "platform/data/load_report.h"

namespace cs {

enum class ShaderDialect { Glsl330, GlslEs300 };

// The dialect of the GL the renderer draws with on this target.
ShaderDialect NativeShaderDialect();

// `source` for `dialect`: for GLSL ES 3.00 the "#version 330 core" line becomes "#version 300 es"
// and fragment shaders get a default float precision. Nothing else changes.
std::string ShaderForDialect(const std::string& source, ShaderDialect dialect, bool fragment);

// Starting values of uniforms, by shader name then uniform name; floats fill x, the rest 0.
class UniformDefaults {
  public:
    // Reads `relative` (uniform_defaults.json) in `shaderDir`; a missing file means no defaults.
    // Problems (a value that is neither a number nor four numbers) go to `report`.
    static UniformDefaults Load(const std::filesystem::path& shaderDir, LoadReport& report);
    // 0 for a uniform the data does not name.
    glm::vec4 Get(const std::string& shader, const std::string& uniform) const;
    // Every default, by shader then uniform.
    const std::unordered_map<std::string, std::unordered_map<std::string, glm::vec4>>& all() const {
        return values_;
    }

    static constexpr const char* kFile = "uniform_defaults.json";

  private:
    std::unordered_map<std::string, std::unordered_map<std::string, glm::vec4>> values_;
};

}  // namespace cs
