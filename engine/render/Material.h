#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

// Which look a renderer draws with. Effects are applied to the pixels on the CPU (and cached),
// so every renderer the backend may pick draws them the same.
enum class ShaderKind {
    Default,
    Grey,     // "Custom/GreyNormal": luminance only, alpha kept
    Mystery,  // "Custom/Mystery": hides the picture's detail, keeps it playable
};

class Material : public Object {
public:
    explicit Material(ShaderKind shader = ShaderKind::Default, std::string shaderName = "Sprites/Default");

    // The shared default material.
    static const std::shared_ptr<Material>& Default();
    // A new material for a shader by name ("Custom/GreyNormal", "Custom/Mystery", anything else is
    // the default); an unknown name logs a warning.
    static std::shared_ptr<Material> FromShader(const std::string& shaderName);
    // A new material copied from this one.
    std::shared_ptr<Material> Clone() const;

    ShaderKind shader() const { return shader_; }
    const std::string& shaderName() const { return shaderName_; }
    Color color = Color::white();

private:
    ShaderKind shader_;
    std::string shaderName_;
};

}  // namespace engine
