/*
 * Creates materials from shader names, alongside one shared default and copies of existing
 * materials. FromShader makes a new object on each call, whereas Default hands out the same one,
 * so changing that one affects everybody who uses it.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

Material::Material(ShaderKind shader, std::string shaderName)
    : Object(shaderName), shader_(shader), shaderName_(std::move(shaderName)) {}

const std::shared_ptr<Material>& Material::Default() {
    static const auto material = std::make_shared<Material>();
    return material;
}

std::shared_ptr<Material> Material::FromShader(const std::string& shaderName) {
    if (shaderName == "Custom/GreyNormal") return std::make_shared<Material>(ShaderKind::Grey, shaderName);
    if (shaderName == "Custom/Mystery") return std::make_shared<Material>(ShaderKind::Mystery, shaderName);
    // An unknown name still yields a usable material, which keeps the name it was asked for.
    if (shaderName != "Sprites/Default" && shaderName != "UI/Default")
        Log::Warning(Format("Material: unknown shader \"{0}\", drawing with the default", shaderName));
    return std::make_shared<Material>(ShaderKind::Default, shaderName);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader_, shaderName_);
    copy->name = name;
    copy->color = color;
    return copy;
}

}  // namespace engine
