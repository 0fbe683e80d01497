/*
 * Adapts desktop GLSL sources to the platform's dialect and supplies default uniform values from a
 * JSON file in the shader folder. The two halves are independent: one rewrites text, the other
 * fills a table by shader and uniform name. Problems in the JSON go to the load report and cost
 * only the entries concerned, so a partly wrong file still yields its good values.
 */
#include "platform/render/shader_source.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/json.h"

namespace cs {
namespace {

constexpr std::string_view kDesktopVersion = "#version 330 core";

// A single number lands in x with the rest zero, so 0.5 becomes (0.5, 0, 0, 0). Lists must have
// exactly four numbers; a three-part colour is refused.
std::optional<glm::vec4> ReadValue(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return glm::vec4(static_cast<float>(d), 0.0f, 0.0f, 0.0f);
    }
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    glm::vec4 out{0.0f};
    for (int i = 0; i < 4; ++i) {
        if (!v[i].is_number()) return std::nullopt;
        out[i] = v[i].get<float>();
    }
    return out;
}

}  // namespace

ShaderDialect NativeShaderDialect() {
#ifdef __EMSCRIPTEN__
    return ShaderDialect::GlslEs300;
#else
    return ShaderDialect::Glsl330;
#endif
}

// The version line must open the source: with even a blank line before it, the text is returned
// unchanged.
std::string ShaderForDialect(const std::string& source, ShaderDialect dialect, bool fragment) {
    if (dialect == ShaderDialect::Glsl330 || source.compare(0, kDesktopVersion.size(), kDesktopVersion) != 0)
        return source;
    std::string header = "#version 300 es";
    if (fragment) header += "\nprecision highp float;";
    return header + source.substr(kDesktopVersion.size());
}

UniformDefaults UniformDefaults::Load(const std::filesystem::path& shaderDir, LoadReport& report) {
    UniformDefaults out;
    std::error_code ec;
    // Having no defaults file is normal and goes unreported; the error code keeps a failed lookup
    // from throwing.
    if (!std::filesystem::exists(shaderDir / kFile, ec)) return out;
    const std::string file = std::string("shaders/") + kFile;
    std::string why;
    std::optional<std::string> text = ReadContentFile(shaderDir, kFile, &why);
    if (!text) {
        report.Add(file, "", "missing-file", why);
        return out;
    }
    std::optional<Json> doc = ParseContentJson(*text, file, report);
    if (!doc) return out;
    if (!doc->is_object()) {
        report.Add(file, "", "file-type", "an object of shaders, each an object of uniform values");
        return out;
    }
    for (const auto& [shader, uniforms] : doc->items()) {
        if (!uniforms.is_object()) {
            report.Add(file, shader, "field-type", "an object of uniform values");
            continue;
        }
        for (const auto& [uniform, value] : uniforms.items()) {
            if (std::optional<glm::vec4> v = ReadValue(value))
                out.values_[shader][uniform] = *v;
            else
                report.Add(file, shader + "." + uniform, "field-type", "a number or a list of four numbers");
        }
    }
    return out;
}

// Unknown names give zeros, which a caller cannot tell from a stored zero.
glm::vec4 UniformDefaults::Get(const std::string& shader, const std::string& uniform) const {
    auto s = values_.find(shader);
    if (s == values_.end()) return glm::vec4(0.0f);
    auto u = s->second.find(uniform);
    return u == s->second.end() ? glm::vec4(0.0f) : u->second;
}

}  // namespace cs
