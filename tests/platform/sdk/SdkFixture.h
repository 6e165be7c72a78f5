// Shared set-up of the SDK tests: a fresh CPU context per test, helpers that
// make objects and release them at the end, and a check that every object
// made was released.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TemporaryDirectory.h"
#include "vlrsdk/vlr.h"
#include "vlrsdk/vlr_gltf.h"
#include "vlrsdk/vlr_testing.h"
#include "vlrsdk/vlrx.h"

// Gives each test a fresh CPU context and helpers that record what they create. TearDown deletes
// uber materials first, then uber contexts, then core objects, each list newest first. It then
// checks the SDK's live-object count is back to the value taken in SetUp.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the baseline is read, so objects left over from an earlier test
        // do not count against this one.
        vlrTestReset();
        m_baseline = vlrTestLiveObjectCount();
        m_plugin = vlrRegisterPlugin("Corvo64.dll");
        // An ASSERT in SetUp ends the test early, but TearDown still runs and deletes whatever was
        // recorded up to that point.
        ASSERT_GE(m_plugin, 0);
        ASSERT_EQ(VLR_SUCCESS, vlrCreateContext(VLR_API_VERSION, &m_plugin, 1, VLR_CREATION_FLAGS_ENABLE_CPU,
                                                nullptr, "", &m_context));
        // The context is the first entry of m_core, so the reverse loop in TearDown deletes it
        // after every object made from it.
        m_core.push_back(m_context);
    }

    void TearDown() override
    {
        // Each material is deleted through the context it was created in, so the uber contexts
        // must outlive this loop.
        for (auto it = m_uberMaterials.rbegin(); it != m_uberMaterials.rend(); ++it) {
            EXPECT_EQ(VLR_SUCCESS, vlrxMaterialDelete(it->first, it->second));
        }
        for (auto it = m_uberContexts.rbegin(); it != m_uberContexts.rend(); ++it) {
            EXPECT_EQ(VLR_SUCCESS, vlrxDeleteContext(*it));
        }
        // The material systems behind the uber contexts are in m_core, so they are deleted only
        // after every uber context is gone.
        for (auto it = m_core.rbegin(); it != m_core.rend(); ++it) {
            EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(*it));
        }
        // Any object a test created outside these helpers and did not delete leaves the count
        // above the baseline, and the test fails here.
        EXPECT_EQ(m_baseline, vlrTestLiveObjectCount());
        vlrTestSetCallLogEnabled(0);
        vlrTestReset();
    }

    // The created handle is released in TearDown.
    void* keep(void* handle)
    {
        // Callers pass the typed handle and get the same pointer back, so a creation can be
        // written and recorded in one expression.
        m_core.push_back(handle);
        return handle;
    }

    vlr_scene makeScene()
    {
        vlr_scene scene = nullptr;
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateScene(m_context, &scene));
        return keep(scene);
    }

    // A triangle list mesh whose three attributes share the index list.
    vlr_shape makeMesh(const std::vector<float>& positions, const std::vector<int>& indices,
                       const std::vector<float>& normals = {}, const std::vector<float>& uvs = {})
    {
        // One face of three vertices per triangle: six indices give faces {3, 3}. Leftover indices
        // that do not make a whole triangle are not counted as a face.
        std::vector<int> faces(indices.size() / 3, 3);
        vlr_shape shape = nullptr;
        // Strides are in bytes: 12 for three floats, 8 for two floats, 4 for an int. The single
        // index list serves as the position, normal and uv indices. An empty normal or uv list is
        // passed as null with a count of 0.
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateMesh(
                                   m_context, positions.data(), positions.size() / 3, 12,
                                   normals.empty() ? nullptr : normals.data(), normals.size() / 3, 12,
                                   uvs.empty() ? nullptr : uvs.data(), uvs.size() / 2, 8, indices.data(), 4,
                                   indices.data(), 4, indices.data(), 4, faces.data(), faces.size(), &shape));
        return keep(shape);
    }

    // The unit square in z = 0 as two triangles.
    vlr_shape makeSquare()
    {
        // Four corners numbered counter-clockwise seen from +z. Every normal is (0, 0, 1), and
        // each uv equals the corner's x and y.
        return makeMesh({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 3},
                        {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 1, 1, 0, 1});
    }

    vlr_framebuffer makeFrameBuffer(unsigned width, unsigned height, int components = 4)
    {
        vlr_framebuffer frameBuffer = nullptr;
        const vlr_framebuffer_desc desc{width, height};
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateFrameBuffer(
                                   m_context, {components, VLR_COMPONENT_TYPE_FLOAT32}, &desc, &frameBuffer));
        return keep(frameBuffer);
    }

    vlr_material_system makeMaterialSystem()
    {
        vlr_material_system system = nullptr;
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateMaterialSystem(m_context, 0, &system));
        return keep(system);
    }

    vlrx_context makeUberContext(vlr_material_system system)
    {
        vlrx_context context = nullptr;
        EXPECT_EQ(VLR_SUCCESS, vlrxCreateContext(system, 1, &context));
        m_uberContexts.push_back(context);
        return context;
    }

    vlrx_material makeUberMaterial(vlrx_context context)
    {
        vlrx_material material = nullptr;
        EXPECT_EQ(VLR_SUCCESS, vlrxCreateMaterial(context, VLRX_MATERIAL_UBER, &material));
        m_uberMaterials.emplace_back(context, material);
        return material;
    }

    vlr_image makeImage(unsigned width, unsigned height, const std::vector<unsigned char>& rgba)
    {
        vlr_image image = nullptr;
        const vlr_image_desc desc{width, height, 1, 0, 0};
        // `rgba` must hold four bytes per pixel, width * height * 4 in all, because its data
        // pointer is handed over with no size.
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateImage(m_context, {4, VLR_COMPONENT_TYPE_UINT8}, &desc,
                                                     rgba.data(), &image));
        return keep(image);
    }

    // A fresh directory for files the test writes, removed with the fixture.
    const std::filesystem::path& directory() { return m_directory.path(); }

    // Joins `name` onto the fixture's temporary directory, which is removed with the fixture.
    std::string path(const std::string& name) { return (directory() / name).string(); }

    // Stays -1 until SetUp registers the plugin. The context's creation is given this value's
    // address as its one-element plugin list.
    int m_plugin = -1;
    vlr_context m_context = nullptr;

private:
    size_t m_baseline = 0;
    // Holds the context and every handle passed to keep, in creation order. Reverse order in
    // TearDown deletes dependents before what they were made from.
    std::vector<void*> m_core;
    std::vector<vlrx_context> m_uberContexts;
    // Each material is stored with its context because vlrxMaterialDelete needs both.
    std::vector<std::pair<vlrx_context, vlrx_material>> m_uberMaterials;
    test_support::TemporaryDirectory m_directory{"vlrsdk"};
};
