// An uber material: parameters by id (0x100..0x133), each a value (four
// floats or an unsigned) or a link to a material node or another uber
// material; the latest set of an id wins. Rendering sees the parameters as
// they were at the latest commit.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <variant>

#include "MaterialNode.h"
#include "Object.h"
#include "UberContext.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class UberMaterial : public Object {
public:
    static constexpr unsigned kUberType = 1;

    using Value = std::variant<unsigned, std::array<float, 4>, std::shared_ptr<MaterialNode>,
                               std::shared_ptr<UberMaterial>>;

    explicit UberMaterial(std::shared_ptr<UberContext> context);

    const UberContext& uberContext() const { return *m_context; }

    // VLR_ERROR_INVALID_PARAMETER for ids outside the range and for a link
    // that would close a cycle of uber materials; a null link unsets the id.
    void setParameter(unsigned id, Value value);

    // Makes the current parameters the rendered ones, resolving links to
    // image-texture nodes into textures.
    void commit();
    // The state of the latest commit; null before the first.
    const trace::MaterialPtr& committed() const { return m_committed; }

private:
    bool reaches(const UberMaterial* target) const;

    std::shared_ptr<UberContext> m_context;
    std::map<unsigned, Value> m_parameters;
    trace::MaterialPtr m_committed;
};

}  // namespace vlrsdk
