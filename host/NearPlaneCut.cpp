#include "NearPlaneCut.h"

#include <cmath>

#include "NumberText.h"
#include "RendererPrecision.h"

namespace vlr_host {

namespace {

// A tenth of the triangles in view: a part of the model, not a corner of
// the floor under the camera.
constexpr std::size_t kCutShareDivisor = 10;

}  // namespace

NearPlaneCut::NearPlaneCut(const creo_host::View& view)
    : m_eye{view.view[12], view.view[13], view.view[14]},
      m_perspective(view.projectionType != PRO_AR_PROJECTION_ORTHOGRAPHIC)
{
    // The view matrix holds the camera's axes in its first three rows
    // (right, up, backwards), scaled by the zoom.
    const Vector3 right{view.view[0], view.view[1], view.view[2]};
    const double axisScale = length(right);
    if (!(axisScale > 0.0) || !(view.projection[0] > 0.0) || !(view.projection[5] > 0.0)) return;
    m_right = right * (1.0 / axisScale);
    m_up = normalized({view.view[4], view.view[5], view.view[6]});
    m_forward = normalized({-view.view[8], -view.view[9], -view.view[10]});
    m_halfWidth = 1.0 / view.projection[0];
    m_halfHeight = 1.0 / view.projection[5];
    if (!m_perspective) m_halfWidth *= axisScale, m_halfHeight *= axisScale;
}

void NearPlaneCut::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    if (!(m_halfWidth > 0.0)) return;
    const Vector3 offset = (a + b + c) * (1.0 / 3.0) - m_eye;
    // Depth along the view axis: where the renderer's near plane lies for
    // either projection.
    const double depth = dot(offset, m_forward);
    if (!(depth > 0.0)) return;
    const double reach = m_perspective ? depth : 1.0;
    if (!(std::abs(dot(offset, m_right)) <= m_halfWidth * reach) ||
        !(std::abs(dot(offset, m_up)) <= m_halfHeight * reach))
        return;
    ++m_inView;
    if (depth < kRendererNearPlane) ++m_cut;
}

std::optional<std::string> NearPlaneCut::problem() const
{
    if (m_cut == 0 || m_cut * kCutShareDivisor < m_inView) return std::nullopt;
    return roundedText(100.0 * double(m_cut) / double(m_inView)) +
           " % of the model's triangles in the file camera's view lie within the renderer's near plane (" +
           roundedText(kRendererNearPlane) + " mm), nearer than which it shows nothing";
}

}  // namespace vlr_host
