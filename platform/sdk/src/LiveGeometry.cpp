/*
 * Counts live meshes and their vertex and index bytes in two process-wide atomics. share raises
 * both, and the deleter it gives the shared pointer lowers both by the same amounts. Relaxed
 * ordering is used because the counters are only read as totals and order no other data.
 */
#include "LiveGeometry.h"

#include <atomic>
#include <memory>

namespace vlrsdk {

namespace {

std::atomic<std::size_t> g_meshes{0};
std::atomic<std::size_t> g_bytes{0};

std::size_t bytesOf(const trace::Mesh& mesh)
{
    return sizeof(float) * (mesh.positions.size() + mesh.normals.size() + mesh.uvs.size()) +
           sizeof(uint32_t) * mesh.indices.size();
}

}  // namespace

trace::MeshPtr LiveGeometry::share(trace::Mesh&& mesh)
{
    const std::size_t size = bytesOf(mesh);
    auto owned = std::make_unique<trace::Mesh>(std::move(mesh));
    // Counted before the shared pointer is made: should that fail, its
    // deleter runs and takes the count back.
    g_meshes.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    // The size is captured in the lambda, so the deleter subtracts exactly what share added rather
    // than measuring the mesh again.
    return trace::MeshPtr(owned.release(), [size](const trace::Mesh* dead) {
        delete dead;
        g_meshes.fetch_sub(1, std::memory_order_relaxed);
        g_bytes.fetch_sub(size, std::memory_order_relaxed);
    });
}

std::size_t LiveGeometry::meshCount()
{
    return g_meshes.load(std::memory_order_relaxed);
}

std::size_t LiveGeometry::bytes()
{
    return g_bytes.load(std::memory_order_relaxed);
}

}  // namespace vlrsdk
