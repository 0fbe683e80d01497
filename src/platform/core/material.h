#pragma once
// A material: a shader program by name with named float, colour and texture properties.
// Plain data shared by handle; copy it to change properties without touching the original.
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

namespace cs {

class Material {
  public:
    Material() = default;
    // A material drawn with the named shader and no properties yet.
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    Material(const Material&) = default;
    // Not assignable: an assignment would move the values FloatSlot hands out.
    Material& operator=(const Material&) = delete;

    // An independent copy (as a new shared handle), e.g. for one card's animated effect.
    static std::shared_ptr<Material> CopyOf(const Material& m) { return std::make_shared<Material>(m); }

    // The name records and scene files know the material by.
    const std::string& name() const { return name_; }
    // Renames the material.
    void SetName(std::string n) { name_ = std::move(n); }
    // The name of the shader that draws it.
    const std::string& shader() const { return shader_; }
    // Draws it with another shader.
    void SetShader(std::string s) { shader_ = std::move(s); }

    // Whether float property `p` is set.
    bool HasFloat(const std::string& p) const { return floats_.count(p) != 0; }
    // Float property `p`; `fallback` when it is not set.
    float GetFloat(const std::string& p, float fallback = 0.f) const {
        auto it = floats_.find(p);
        return it == floats_.end() ? fallback : it->second;
    }
    // Sets float property `p`.
    void SetFloat(const std::string& p, float v) { floats_[p] = v; }
    // Where property p's value is kept (made with value v when missing). It stays put for the
    // material's life, since properties are never removed: a writer every frame (an animated
    // effect) looks the name up once.
    float* FloatSlot(const std::string& p, float v) { return &floats_.try_emplace(p, v).first->second; }

    // Whether colour property `p` is set.
    bool HasColor(const std::string& p) const { return colors_.count(p) != 0; }
    // Colour property `p` (RGBA, 0 to 1); `fallback` when it is not set.
    glm::vec4 GetColor(const std::string& p, glm::vec4 fallback = glm::vec4(1.f)) const {
        auto it = colors_.find(p);
        return it == colors_.end() ? fallback : it->second;
    }
    // Sets colour property `p`.
    void SetColor(const std::string& p, glm::vec4 v) { colors_[p] = v; }

    // Texture properties hold picture names ("art/x.svg", "emoji:...").
    std::string GetTexture(const std::string& p) const {
        auto it = textures_.find(p);
        return it == textures_.end() ? std::string() : it->second;
    }
    // Sets texture property `p` to a picture name.
    void SetTexture(const std::string& p, std::string picture) { textures_[p] = std::move(picture); }

    // Every float property by name.
    const std::map<std::string, float>& floats() const { return floats_; }
    // Every colour property by name.
    const std::map<std::string, glm::vec4>& colors() const { return colors_; }
    // Every texture property by name.
    const std::map<std::string, std::string>& textures() const { return textures_; }

  private:
    std::string name_;
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, std::string> textures_;
};

}  // namespace cs
