/*
 * Keeps an uber material's parameters in a map ordered by id and turns them into a renderer
 * material on commit. setParameter checks the id range and treats a null node or null uber link as
 * unsetting the id. It refuses an uber link whose target already reaches this material through its
 * own links, which the recursive reaches walk finds. commit builds a fresh trace::Material from
 * the map, keeping values and image textures and skipping what cannot be rendered, so edits after
 * a commit stay unseen until the next one.
 */
#include "UberMaterial.h"

#include "StatusError.h"
#include "UberParameters.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

UberMaterial::UberMaterial(std::shared_ptr<UberContext> context)
    : Object(ObjectKind::UberMaterial, context->contextLock()), m_context(std::move(context))
{
}

void UberMaterial::setParameter(unsigned id, Value value)
{
    require(uber::isParameter(id), VLR_ERROR_INVALID_PARAMETER, "uber parameter id out of range");
    // A null node link erases the id, so at commit the parameter falls back to its default.
    if (const auto* node = std::get_if<std::shared_ptr<MaterialNode>>(&value); node && !*node) {
        m_parameters.erase(id);
        return;
    }
    if (const auto* other = std::get_if<std::shared_ptr<UberMaterial>>(&value)) {
        if (!*other) {
            m_parameters.erase(id);
            return;
        }
        // Links hold their targets alive; a cycle would keep them forever.
        require(!(*other)->reaches(this), VLR_ERROR_INVALID_PARAMETER,
                "uber material link would close a cycle");
    }
    // Replaces any earlier value of the id, whatever its kind.
    m_parameters[id] = std::move(value);
}

bool UberMaterial::reaches(const UberMaterial* target) const
{
    // Depth-first walk over uber links. Example: A links to B; linking B to A asks whether A
    // reaches B, which is true, so the link is refused.
    if (this == target) return true;
    for (const auto& [id, value] : m_parameters) {
        if (const auto* other = std::get_if<std::shared_ptr<UberMaterial>>(&value)) {
            if ((*other)->reaches(target)) return true;
        }
    }
    return false;
}

void UberMaterial::commit()
{
    auto material = std::make_shared<trace::Material>();
    for (const auto& [id, value] : m_parameters) {
        trace::Parameter parameter;
        if (const auto* floats = std::get_if<std::array<float, 4>>(&value)) {
            parameter.value = *floats;
        } else if (const auto* u = std::get_if<unsigned>(&value)) {
            // An unsigned, such as a reflection mode, is stored as a float in the first component:
            // mode 2 becomes {2, 0, 0, 0}.
            parameter.value = {float(*u), 0.f, 0.f, 0.f};
        } else if (const auto* node = std::get_if<std::shared_ptr<MaterialNode>>(&value)) {
            parameter.texture = (*node)->textureImage();
            // A node the renderer cannot evaluate leaves the parameter at
            // its default.
            if (!parameter.texture) continue;
        } else {
            // Layering uber materials is not rendered; the parameter keeps
            // its default.
            continue;
        }
        material->parameters[id] = std::move(parameter);
    }
    // Replaced by a new object rather than edited in place, so the previously committed material
    // object is left unchanged.
    m_committed = std::move(material);
}

}  // namespace vlrsdk
