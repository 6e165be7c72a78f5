#include "trace/PathTracer.h"

#include <algorithm>

namespace vlrsdk::trace {

struct PathTracer::Impl {};

PathTracer::PathTracer() : m_impl(std::make_unique<Impl>()) {}
PathTracer::~PathTracer() = default;

void PathTracer::renderPass(const SceneSnapshot&, const RenderSettings&,
                            Accumulation& accumulation) {
    accumulation.sum.resize(size_t(4) * accumulation.width * accumulation.height, 0.f);
    ++accumulation.passes;
}

void PathTracer::resolve(const Accumulation& accumulation, float* rgba) {
    const size_t pixels = size_t(accumulation.width) * accumulation.height;
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) rgba[4 * i + c] = 0.f;
        rgba[4 * i + 3] = 1.f;
    }
}

}  // namespace vlrsdk::trace
