/*
 * Wraps an uber material of the support library, which is made, changed, attached and deleted
 * through its Contextx. The stored context pointer is passed with every call, so the material can
 * only be used while that context lives. Parameters are set by id as unsigned values, four floats,
 * a linked material node or another uber material. commit makes the changes visible.
 */
#include "vlr/Materialx.h"

#include "vlr/Contextx.h"
#include "vlr/MaterialNode.h"
#include "vlr/Shape.h"

namespace vlr {

Materialx::Materialx(Contextx& contextx, std::uint32_t type) : m_contextx(&contextx)
{
    _vlrxmaterial* handle = nullptr;
    // Creation goes through the support context, not the plain SDK context, which is why
    // m_contextx is kept for every later call.
    checkStatus(vlrxCreateMaterial(m_contextx->handle(), type, &handle));
    reset(handle);
}

Materialx::~Materialx()
{
    // Only an object still holding a handle deletes it. Both fields are cleared before any failure
    // is reported, so the object is empty whatever the report does. A failed delete is reported
    // rather than thrown, since this is a destructor.
    if (m_handle != nullptr) {
        const int status = vlrxMaterialDelete(m_contextx->handle(), m_handle);
        m_contextx = nullptr;
        m_handle = nullptr;
        if (status != 0) detail::reportFailedDelete("vlrxMaterialDelete", status);
    }
}

void Materialx::setParameterU(std::uint32_t parameter, std::uint32_t value)
{
    checkStatus(vlrxMaterialSetParameterU(m_contextx->handle(), m_handle, parameter, value));
}

void Materialx::setParameterF(std::uint32_t parameter, float x, float y, float z, float w)
{
    checkStatus(vlrxMaterialSetParameterF(m_contextx->handle(), m_handle, parameter, x, y, z, w));
}

void Materialx::setParameterN(std::uint32_t parameter, const MaterialNode& node)
{
    checkStatus(vlrxMaterialSetParameterN(m_contextx->handle(), m_handle, parameter, node.handle()));
}

void Materialx::setParameterUber(std::uint32_t parameter, const Materialx& material)
{
    checkStatus(vlrxMaterialSetParameterUber(m_contextx->handle(), m_handle, parameter, material.handle()));
}

void Materialx::attachToShape(Shape& shape)
{
    checkStatus(vlrxShapeAttachMaterial(m_contextx->handle(), shape.handle(), m_handle));
}

void Materialx::commit()
{
    checkStatus(vlrxMaterialCommit(m_contextx->handle(), m_handle));
}

}  // namespace vlr
