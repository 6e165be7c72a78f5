// Material systems, material nodes and the support library's uber
// materials.
#include "ApiCall.h"
#include "Context.h"
#include "Image.h"
#include "MaterialNode.h"
#include "MaterialSystem.h"
#include "Shape.h"
#include "UberContext.h"
#include "UberMaterial.h"
#include "vlrsdk/vlrx.h"

using namespace vlrsdk;
using api::apiCall;

namespace {

Registry& registry()
{
    return Registry::instance();
}

// Validates the input name (non-null, then non-empty) before looking up the node. It then runs
// apply under the node's lock, so a bad name or handle throws before anything changes.
template <class Apply>
void withNode(vlr_material_node node, const char* input, Apply apply)
{
    api::requireName(input);
    require(input[0] != '\0', VLR_ERROR_INVALID_PARAMETER, "empty input name");
    auto object = registry().get<MaterialNode>(node, ObjectKind::MaterialNode);
    auto guard = object->lock();
    apply(*object);
}

// Runs `apply` on an uber material of `context` under the context's lock.
template <class Apply>
void withUberMaterial(vlrx_context context, vlrx_material material, Apply apply)
{
    auto uberContext = registry().get<UberContext>(context, ObjectKind::UberContext);
    auto object = registry().get<UberMaterial>(material, ObjectKind::UberMaterial);
    require(&object->uberContext() == uberContext.get(), VLR_ERROR_INVALID_CONTEXT,
            "uber material of another support context");
    auto guard = object->lock();
    apply(*object);
}

// Kind tests passed to registry().remove with a handle.
bool isUberContext(ObjectKind kind)
{
    return kind == ObjectKind::UberContext;
}
bool isUberMaterial(ObjectKind kind)
{
    return kind == ObjectKind::UberMaterial;
}

}  // namespace

extern "C" {

int vlrContextCreateMaterialSystem(vlr_context context, unsigned reserved, vlr_material_system* out)
{
    return apiCall(
        "vlrContextCreateMaterialSystem",
        [&] {
            api::requireOut(out);
            // Only 0 is accepted, so other flag values fail here.
            require(reserved == 0, VLR_ERROR_INVALID_PARAMETER, "reserved flags must be 0");
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            api::publish(std::make_shared<MaterialSystem>(ctx->contextLock()), out);
        },
        context, reserved, out);
}

int vlrMaterialSystemCreateNode(vlr_material_system system, unsigned type, vlr_material_node* out)
{
    return apiCall(
        "vlrMaterialSystemCreateNode",
        [&] {
            api::requireOut(out);
            auto materialSystem = registry().get<MaterialSystem>(system, ObjectKind::MaterialSystem);
            auto guard = materialSystem->lock();
            api::publish(std::make_shared<MaterialNode>(materialSystem->contextLock(), type), out);
        },
        system, type, out);
}

int vlrMaterialNodeSetInputU(vlr_material_node node, const char* input, unsigned value)
{
    return apiCall(
        "vlrMaterialNodeSetInputU",
        [&] { withNode(node, input, [&](MaterialNode& n) { n.setInput(input, value); }); }, node, input,
        value);
}

int vlrMaterialNodeSetInputF(vlr_material_node node, const char* input, float x, float y, float z, float w)
{
    return apiCall(
        "vlrMaterialNodeSetInputF",
        [&] {
            // Checked before the node is looked up, so a NaN or infinite value fails whatever node
            // is named.
            api::requireFinite({x, y, z, w});
            withNode(node, input, [&](MaterialNode& n) {
                n.setInput(input, std::array<float, 4>{x, y, z, w});
            });
        },
        node, input, x, y, z, w);
}

int vlrMaterialNodeSetInputN(vlr_material_node node, const char* input, vlr_material_node input_node)
{
    return apiCall(
        "vlrMaterialNodeSetInputN",
        [&] {
            // other may be null. Then no context check is made and setInputNode receives null. The
            // lookup happens before the node's lock is taken.
            auto other = registry().getOrNull<MaterialNode>(input_node, ObjectKind::MaterialNode);
            withNode(node, input, [&](MaterialNode& n) {
                // Refuses to link nodes of different contexts.
                if (other) requireSameContext(n, *other);
                n.setInputNode(input, std::move(other));
            });
        },
        node, input, input_node);
}

int vlrMaterialNodeSetInputImageData(vlr_material_node node, const char* input, vlr_image image)
{
    return apiCall(
        "vlrMaterialNodeSetInputImageData",
        [&] {
            // As for nodes, a null image skips the context check and passes null to setInput.
            auto object = registry().getOrNull<Image>(image, ObjectKind::Image);
            withNode(node, input, [&](MaterialNode& n) {
                if (object) requireSameContext(n, *object);
                n.setInput(input, std::move(object));
            });
        },
        node, input, image);
}

int vlrxCreateContext(vlr_material_system materialSystem, unsigned flags, vlrx_context* out)
{
    return apiCall(
        "vlrxCreateContext",
        [&] {
            api::requireOut(out);
            // Exactly 1 is accepted; 0 and every other value fail.
            require(flags == 1, VLR_ERROR_INVALID_PARAMETER, "support context flags must be 1");
            auto system = registry().get<MaterialSystem>(materialSystem, ObjectKind::MaterialSystem);
            auto guard = system->lock();
            // The support context is created with a shared pointer to the material system.
            api::publish(std::make_shared<UberContext>(system), out);
        },
        materialSystem, api::Hex{flags}, out);
}

int vlrxDeleteContext(vlrx_context context)
{
    return apiCall(
        "vlrxDeleteContext",
        [&] {
            // released holds the context until the lambda ends. Its address therefore cannot be
            // taken by a new object while removeAll compares materials against it.
            std::shared_ptr<Object> released = registry().remove(context, isUberContext);
            // Its materials' handles end with it; shapes keep the materials
            // they use.
            auto materials = registry().removeAll([&](const Object& object) {
                return object.kind() == ObjectKind::UberMaterial &&
                       &static_cast<const UberMaterial&>(object).uberContext() == released.get();
            });
        },
        context);
}

int vlrxCreateMaterial(vlrx_context context, unsigned type, vlrx_material* out)
{
    return apiCall(
        "vlrxCreateMaterial",
        [&] {
            api::requireOut(out);
            // kUberType is the only type accepted.
            require(type == UberMaterial::kUberType, VLR_ERROR_INVALID_PARAMETER, "unknown material type");
            auto uberContext = registry().get<UberContext>(context, ObjectKind::UberContext);
            auto guard = uberContext->lock();
            api::publish(std::make_shared<UberMaterial>(uberContext), out);
        },
        context, type, out);
}

int vlrxMaterialDelete(vlrx_context context, vlrx_material material)
{
    return apiCall(
        "vlrxMaterialDelete",
        [&] {
            auto uberContext = registry().get<UberContext>(context, ObjectKind::UberContext);
            auto object = registry().get<UberMaterial>(material, ObjectKind::UberMaterial);
            // The material must belong to this support context before its handle is removed.
            require(&object->uberContext() == uberContext.get(), VLR_ERROR_INVALID_CONTEXT,
                    "uber material of another support context");
            // Drops this call's reference, so released is the last reference this call holds when
            // the lambda ends.
            object.reset();
            std::shared_ptr<Object> released = registry().remove(material, isUberMaterial);
        },
        context, material);
}

int vlrxMaterialSetParameterU(vlrx_context context, vlrx_material material, unsigned parameter,
                              unsigned value)
{
    return apiCall(
        "vlrxMaterialSetParameterU",
        [&] {
            // withUberMaterial checks that the material belongs to the context and holds its lock
            // while the parameter is set.
            withUberMaterial(context, material, [&](UberMaterial& m) { m.setParameter(parameter, value); });
        },
        context, material, api::Hex{parameter}, value);
}

int vlrxMaterialSetParameterF(vlrx_context context, vlrx_material material, unsigned parameter, float x,
                              float y, float z, float w)
{
    return apiCall(
        "vlrxMaterialSetParameterF",
        [&] {
            // Checked before any lookup, so non-finite values fail even for a bad handle.
            api::requireFinite({x, y, z, w});
            withUberMaterial(context, material, [&](UberMaterial& m) {
                m.setParameter(parameter, std::array<float, 4>{x, y, z, w});
            });
        },
        context, material, api::Hex{parameter}, x, y, z, w);
}

int vlrxMaterialSetParameterN(vlrx_context context, vlrx_material material, unsigned parameter,
                              vlr_material_node node)
{
    return apiCall(
        "vlrxMaterialSetParameterN",
        [&] {
            // A null node skips the context check and passes null to setParameter.
            auto object = registry().getOrNull<MaterialNode>(node, ObjectKind::MaterialNode);
            withUberMaterial(context, material, [&](UberMaterial& m) {
                if (object) requireSameContext(m, *object);
                m.setParameter(parameter, std::move(object));
            });
        },
        context, material, api::Hex{parameter}, node);
}

int vlrxMaterialSetParameterUber(vlrx_context context, vlrx_material material, unsigned parameter,
                                 vlrx_material other)
{
    return apiCall(
        "vlrxMaterialSetParameterUber",
        [&] {
            // Looked up before the target's lock is taken; a null result passes null to
            // setParameter.
            auto object = registry().getOrNull<UberMaterial>(other, ObjectKind::UberMaterial);
            withUberMaterial(context, material, [&](UberMaterial& m) {
                if (object) requireSameContext(m, *object);
                m.setParameter(parameter, std::move(object));
            });
        },
        context, material, api::Hex{parameter}, other);
}

int vlrxShapeAttachMaterial(vlrx_context context, vlr_shape shape, vlrx_material material)
{
    return apiCall(
        "vlrxShapeAttachMaterial",
        [&] {
            auto uberContext = registry().get<UberContext>(context, ObjectKind::UberContext);
            auto target = registry().get<Shape>(shape, ObjectKind::Shape);
            auto object = registry().getOrNull<UberMaterial>(material, ObjectKind::UberMaterial);
            // The shape must belong to the support context's context.
            requireSameContext(*uberContext, *target);
            // A null material passes the check and is handed to setMaterial as null. Only the
            // shape's lock is taken for the change.
            require(!object || &object->uberContext() == uberContext.get(), VLR_ERROR_INVALID_CONTEXT,
                    "uber material of another support context");
            auto guard = target->lock();
            target->setMaterial(std::move(object));
        },
        context, shape, material);
}

int vlrxMaterialCommit(vlrx_context context, vlrx_material material)
{
    return apiCall(
        "vlrxMaterialCommit",
        [&] { withUberMaterial(context, material, [](UberMaterial& m) { m.commit(); }); }, context, material);
}

}  // extern "C"
