// A light of one of the five kinds; the kind is fixed at creation and the
// setters of other kinds refuse it.
#pragma once

#include <array>
#include <memory>

#include "Image.h"
#include "Object.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class Light : public Object {
public:
    Light(std::shared_ptr<ContextLock> lock, trace::LightType type);

    trace::LightType type() const { return m_light.type; }

    void setTransform(const trace::Matrix& rows) { m_light.transform = rows; }
    void setPower(float r, float g, float b) { m_light.power = {r, g, b}; }
    void setCone(float inner, float outer);
    void setImage(std::shared_ptr<Image> image);
    void setDirection(float x, float y, float z) { m_light.direction = {x, y, z}; }
    void setScale(float scale) { m_light.scale = scale; }

    // Throws VLR_ERROR_INVALID_OBJECT unless the light is of `type`.
    void requireType(trace::LightType type) const;

    const trace::Light& traceLight() const { return m_light; }

private:
    trace::Light m_light;
    std::shared_ptr<Image> m_image;  // keeps the environment image alive
};

}  // namespace vlrsdk
