#include "GltfExporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FileReplacement.h"
#include "Matrices.h"
#include "PngWriter.h"
#include "StatusError.h"
#include "TemporaryFiles.h"
#include "UberParameters.h"
#include "trace/ShadingMaterial.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

using tinygltf::Value;

constexpr double kPi = 3.14159265358979323846;
constexpr float kDefaultGrey = 0.5f;

// glTF gives point and spot lights in candela and directional lights in
// lux, the renderer in W/sr and W/m^2: the readers of these files convert
// at the luminous efficacy of 555 nm light, and so does the export.
constexpr double kLumensPerWatt = 683.0;

// The readers of these files show a transmissive surface as transparency
// of 0.9 x its transmission (the rest meets the surface's reflection), so
// a rendered transparency is written as that share of transmission.
constexpr float kTransparencyOfTransmission = 0.9f;

// glTF matrices are column-major.
std::vector<double> columnMajor(const trace::Matrix& rows)
{
    std::vector<double> m(16);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) m[4 * column + row] = rows[4 * row + column];
    }
    return m;
}

bool isIdentity(const trace::Matrix& m)
{
    return m == identityMatrix();
}

double clamp01(double value)
{
    return value > 0.0 ? std::min(value, 1.0) : 0.0;
}

bool endsWithGlb(const std::string& path)
{
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".glb";
}

// The folder part of path with its slash; empty for a bare file name.
std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The .bin beside a .gltf: the file name without its last extension.
std::string bufferFileName(const std::string& path)
{
    std::string name = path.substr(parentOf(path).size());
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name + ".bin";
}

// The URI of a file beside the .gltf, percent-encoded (RFC 3986): every
// byte but the unreserved characters, so that '%', '+', blanks and
// non-ASCII names read back as they were written.
std::string relativeUri(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80) {
            uri += c;
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

Value object(std::initializer_list<std::pair<const std::string, Value>> members)
{
    return Value(Value::Object(members));
}

// The largest channel of a colour and the colour scaled to it, for glTF's
// split of light colour and intensity (in the renderer's units).
std::pair<std::vector<double>, double> colourAndIntensity(const std::array<float, 3>& power)
{
    const double peak = std::max({double(power[0]), double(power[1]), double(power[2])});
    if (!(peak > 0.0)) return {{1.0, 1.0, 1.0}, 0.0};
    return {{power[0] / peak, power[1] / peak, power[2] / peak}, peak};
}

}  // namespace

GltfExporter::GltfExporter()
{
    m_model.asset.version = "2.0";
    m_model.asset.generator = "VeltraLumora glTF exporter";
    m_model.buffers.emplace_back();
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    m_model.samplers.push_back(sampler);
}

void GltfExporter::addScene(const trace::SceneSnapshot& snapshot)
{
    tinygltf::Scene scene;
    // Named, so that a scene without nodes is still written as an object
    // (an empty one would be written as null, which readers reject).
    scene.name = "scene" + std::to_string(m_model.scenes.size());
    for (const trace::Instance& instance : snapshot.instances) {
        if (!instance.visible || !instance.mesh || instance.mesh->indices.empty()) continue;
        tinygltf::Node node;
        node.name = "shape" + std::to_string(instance.id);
        node.mesh = addMesh(*instance.mesh, addMaterial(instance.material.get()));
        if (!isIdentity(instance.transform)) node.matrix = columnMajor(instance.transform);
        scene.nodes.push_back(addNode(std::move(node)));
    }
    if (snapshot.hasCamera) {
        tinygltf::Node node;
        node.name = "camera";
        node.camera = addCamera(snapshot.camera);
        node.matrix = columnMajor(snapshot.camera.cameraToWorld);
        scene.nodes.push_back(addNode(std::move(node)));
    }
    for (const trace::Light& light : snapshot.lights) {
        const int index = addLight(light);
        if (index < 0) continue;
        tinygltf::Node node;
        node.name = "light" + std::to_string(index);
        node.extensions["KHR_lights_punctual"] = object({{"light", Value(index)}});
        if (!isIdentity(light.transform)) node.matrix = columnMajor(light.transform);
        scene.nodes.push_back(addNode(std::move(node)));
    }
    m_model.scenes.push_back(std::move(scene));
    if (m_model.defaultScene < 0) m_model.defaultScene = 0;
}

int GltfExporter::addNode(tinygltf::Node node)
{
    m_model.nodes.push_back(std::move(node));
    return int(m_model.nodes.size() - 1);
}

int GltfExporter::addMesh(const trace::Mesh& mesh, int material)
{
    const auto key = std::make_pair(&mesh, material);
    if (const auto it = m_meshes.find(key); it != m_meshes.end()) return it->second;

    const MeshAccessors& accessors = accessorsOf(mesh);
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.indices = accessors.indices;
    primitive.attributes["POSITION"] = accessors.positions;
    if (accessors.normals >= 0) primitive.attributes["NORMAL"] = accessors.normals;
    if (accessors.uvs >= 0) primitive.attributes["TEXCOORD_0"] = accessors.uvs;
    primitive.material = material;

    tinygltf::Mesh gltfMesh;
    gltfMesh.primitives.push_back(std::move(primitive));
    m_model.meshes.push_back(std::move(gltfMesh));
    const int index = int(m_model.meshes.size() - 1);
    m_meshes.emplace(key, index);
    return index;
}

const GltfExporter::MeshAccessors& GltfExporter::accessorsOf(const trace::Mesh& mesh)
{
    if (const auto it = m_accessors.find(&mesh); it != m_accessors.end()) return it->second;

    MeshAccessors accessors;
    const size_t vertexCount = mesh.positions.size() / 3;

    accessors.positions = addAccessor(
        addBufferView(mesh.positions.data(), vertexCount * 3 * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertexCount);
    std::vector<double> low(3, std::numeric_limits<double>::max());
    std::vector<double> high(3, std::numeric_limits<double>::lowest());
    for (size_t v = 0; v < vertexCount; ++v) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], double(mesh.positions[3 * v + c]));
            high[c] = std::max(high[c], double(mesh.positions[3 * v + c]));
        }
    }
    m_model.accessors[accessors.positions].minValues = low;
    m_model.accessors[accessors.positions].maxValues = high;

    if (mesh.normals.size() == mesh.positions.size()) {
        // glTF wants unit normals; callers' normals may be scaled or zero.
        std::vector<float> unit(mesh.normals.size());
        for (size_t v = 0; v < vertexCount; ++v) {
            const float* n = &mesh.normals[3 * v];
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            const bool usable = length > 1e-20f && std::isfinite(length);
            for (int c = 0; c < 3; ++c) unit[3 * v + c] = usable ? n[c] / length : (c == 2 ? 1.f : 0.f);
        }
        accessors.normals =
            addAccessor(addBufferView(unit.data(), unit.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertexCount);
    }
    if (mesh.uvs.size() == vertexCount * 2) {
        // The renderer puts v = 0 at an image's bottom row, glTF at its top.
        std::vector<float> uvs(mesh.uvs);
        for (size_t v = 0; v < vertexCount; ++v) uvs[2 * v + 1] = 1.f - uvs[2 * v + 1];
        accessors.uvs =
            addAccessor(addBufferView(uvs.data(), uvs.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, vertexCount);
    }
    accessors.indices =
        addAccessor(addBufferView(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t),
                                  TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, mesh.indices.size());
    return m_accessors.emplace(&mesh, accessors).first->second;
}

// Maps the uber parameters onto glTF's metallic-roughness model (below),
// the diffuse normal map, emission, and refraction and transparency as
// transmission with its IOR. Shapes without a material get the renderer's
// default, a mid-grey diffuse.
int GltfExporter::addMaterial(const trace::Material* material)
{
    if (const auto it = m_materials.find(material); it != m_materials.end()) return it->second;

    using uber::parameterOf;
    tinygltf::Material gltf;
    gltf.name = material ? "material" + std::to_string(m_model.materials.size()) : "default";
    gltf.doubleSided = true;

    // In metalness mode the metal's colour is its reflection colour (the
    // diffuse layer of a metal has no weight), so glTF's one base colour
    // blends the diffuse colour x weight with it by the metalness.
    const double reflection = clamp01(parameterOf(material, uber::kReflectionWeight).value[0]);
    const bool metalnessMode =
        std::lround(parameterOf(material, uber::kReflectionMode).value[0]) == uber::kModeMetalness;
    const double iorOrMetalness = parameterOf(material, uber::kReflectionIorOrMetalness).value[0];
    const double metallic = metalnessMode ? clamp01(iorOrMetalness) * reflection : 0.0;
    auto diffuse = parameterOf(material, uber::kDiffuseColor);
    if (!material) diffuse.value = {kDefaultGrey, kDefaultGrey, kDefaultGrey, 1.f};
    const auto weight = parameterOf(material, uber::kDiffuseWeight).value;
    const auto metal = parameterOf(material, uber::kReflectionColor);
    for (int c = 0; c < 3; ++c) {
        const double dielectricColour = (diffuse.texture ? 1.0 : diffuse.value[c]) * weight[c];
        const double metalColour = metal.texture ? 1.0 : metal.value[c];
        gltf.pbrMetallicRoughness.baseColorFactor[c] =
            clamp01(dielectricColour * (1.0 - metallic) + metalColour * metallic);
    }
    gltf.pbrMetallicRoughness.baseColorFactor[3] = 1.0;
    if (diffuse.texture)
        gltf.pbrMetallicRoughness.baseColorTexture.index = addTexture(*diffuse.texture, true);
    gltf.pbrMetallicRoughness.metallicFactor = metallic;

    if (const auto normal = parameterOf(material, uber::kDiffuseNormal); normal.texture) {
        gltf.normalTexture.index = addTexture(*normal.texture, false);
    }

    // glTF's roughness is the renderer's (both square it for GGX). It is
    // the reflection's; a surface that only refracts has its refraction's.
    const double refraction = clamp01(parameterOf(material, uber::kRefractionWeight).value[0]);
    double roughness = 1.0;
    if (reflection > 0.0) {
        roughness = parameterOf(material, uber::kReflectionRoughness).value[0];
    } else if (refraction > 0.0) {
        roughness = parameterOf(material, uber::kRefractionRoughness).value[0];
    }
    gltf.pbrMetallicRoughness.roughnessFactor = clamp01(roughness);

    const auto emissionColour = parameterOf(material, uber::kEmissionColor);
    const auto emissionWeight = parameterOf(material, uber::kEmissionWeight).value;
    std::array<double, 3> emission{};
    for (int c = 0; c < 3; ++c) {
        emission[c] =
            std::max(0.0, (emissionColour.texture ? 1.0 : emissionColour.value[c]) * emissionWeight[c]);
    }
    const double peak = std::max({emission[0], emission[1], emission[2]});
    if (peak > 0.0) {
        const double scale = peak > 1.0 ? 1.0 / peak : 1.0;
        gltf.emissiveFactor = {emission[0] * scale, emission[1] * scale, emission[2] * scale};
        if (peak > 1.0) {
            gltf.extensions["KHR_materials_emissive_strength"] = object({{"emissiveStrength", Value(peak)}});
            useExtension("KHR_materials_emissive_strength");
        }
        if (emissionColour.texture) gltf.emissiveTexture.index = addTexture(*emissionColour.texture, true);
    }

    // Transparency (light passing straight through) is read back from
    // transmission at kTransparencyOfTransmission; beyond what full
    // transmission gives, the rest is written as the colour's alpha.
    // In single precision, as the renderer holds it, so that 0.9 gives 1.
    const float transparency = float(clamp01(parameterOf(material, uber::kTransparency).value[0]));
    const double transmission =
        std::max(refraction, std::min(1.0, double(transparency / kTransparencyOfTransmission)));
    double ior = 0.0;
    if (transmission > 0.0) {
        gltf.extensions["KHR_materials_transmission"] = object({{"transmissionFactor", Value(transmission)}});
        useExtension("KHR_materials_transmission");
        ior = parameterOf(material, uber::kRefractionIor).value[0];
    } else if (reflection > 0.0 && !metalnessMode) {
        ior = iorOrMetalness;
    }
    if (ior >= 1.0) {
        gltf.extensions["KHR_materials_ior"] =
            object({{"ior", Value(std::min(ior, double(trace::kLargestIor)))}});
        useExtension("KHR_materials_ior");
    }
    if (transparency > kTransparencyOfTransmission) {
        gltf.alphaMode = "BLEND";
        gltf.pbrMetallicRoughness.baseColorFactor[3] = 1.0 - transparency;
    }

    m_model.materials.push_back(std::move(gltf));
    const int index = int(m_model.materials.size() - 1);
    m_materials.emplace(material, index);
    return index;
}

int GltfExporter::addTexture(const trace::Image& image, bool colour)
{
    const auto key = std::make_pair(&image, colour);
    if (const auto it = m_textures.find(key); it != m_textures.end()) return it->second;

    // 8-bit sources keep their stored values; float (HDR) sources are linear
    // and are sRGB-encoded where glTF expects colour.
    const std::vector<uint8_t> bytes =
        image.bytes.empty() ? PngWriter::toBytes(image.texels.data(), image.width, image.height, 4, colour)
                            : image.bytes;
    const std::vector<uint8_t> png = PngWriter::encode(bytes, image.width, image.height, 4);
    require(!png.empty(), VLR_ERROR_INVALID_IMAGE, "cannot encode a texture");

    tinygltf::Image gltfImage;
    gltfImage.name = "image" + std::to_string(m_model.images.size());
    gltfImage.mimeType = "image/png";
    gltfImage.bufferView = addBufferView(png.data(), png.size(), 0);
    m_model.images.push_back(std::move(gltfImage));

    tinygltf::Texture texture;
    texture.source = int(m_model.images.size() - 1);
    texture.sampler = 0;
    m_model.textures.push_back(texture);
    const int index = int(m_model.textures.size() - 1);
    m_textures.emplace(key, index);
    return index;
}

int GltfExporter::addCamera(const trace::Camera& camera)
{
    tinygltf::Camera gltf;
    // glTF needs 0 < znear < zfar; a camera without a usable near plane gets
    // a small one.
    const double zNear = camera.nearPlane > 0.f ? camera.nearPlane : 1e-6;
    const double zFar = std::isfinite(camera.farPlane) && camera.farPlane > zNear ? camera.farPlane : 0.0;
    if (camera.perspective) {
        gltf.type = "perspective";
        gltf.perspective.yfov = 2.0 * std::atan(0.5 * camera.sensorHeight / camera.focalLength);
        gltf.perspective.aspectRatio = double(camera.sensorWidth) / camera.sensorHeight;
        gltf.perspective.znear = zNear;
        gltf.perspective.zfar = zFar;  // 0: infinite
    } else {
        gltf.type = "orthographic";
        gltf.orthographic.xmag = 0.5 * camera.orthoWidth;
        gltf.orthographic.ymag = 0.5 * camera.orthoHeight;
        gltf.orthographic.znear = zNear;
        gltf.orthographic.zfar = zFar > 0.0 ? zFar : zNear * 1e9;
    }
    m_model.cameras.push_back(std::move(gltf));
    return int(m_model.cameras.size() - 1);
}

// Point, spot and directional lights; glTF has no environment or sky
// light, so those are left out (-1).
int GltfExporter::addLight(const trace::Light& light)
{
    tinygltf::Light gltf;
    switch (light.type) {
    case trace::LightType::Point: gltf.type = "point"; break;
    case trace::LightType::Spot: {
        gltf.type = "spot";
        const double outer = std::clamp(double(light.outerAngle), 1e-4, kPi / 2);
        gltf.spot.outerConeAngle = outer;
        // glTF requires the inner cone to be strictly inside the outer one.
        gltf.spot.innerConeAngle = std::clamp(double(light.innerAngle), 0.0, outer * 0.999);
        break;
    }
    case trace::LightType::Directional: gltf.type = "directional"; break;
    default: return -1;
    }
    auto [colour, intensity] = colourAndIntensity(light.power);
    gltf.color = colour;
    gltf.intensity = intensity * kLumensPerWatt;
    m_model.lights.push_back(std::move(gltf));
    return int(m_model.lights.size() - 1);
}

int GltfExporter::addBufferView(const void* data, size_t bytes, int target)
{
    std::vector<unsigned char>& buffer = m_model.buffers[0].data;
    buffer.resize((buffer.size() + 3) & ~size_t(3));  // 4-byte alignment for every view
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* source = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), source, source + bytes);
    m_model.bufferViews.push_back(view);
    return int(m_model.bufferViews.size() - 1);
}

int GltfExporter::addAccessor(int bufferView, int componentType, int type, size_t count)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = bufferView;
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    m_model.accessors.push_back(std::move(accessor));
    return int(m_model.accessors.size() - 1);
}

void GltfExporter::useExtension(const std::string& name)
{
    auto& used = m_model.extensionsUsed;
    if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
}

void GltfExporter::write(const std::string& path)
{
    require(!path.empty(), VLR_ERROR_IO_ERROR, "empty path");
    // A scene without geometry or textures has no buffer at all.
    if (!m_model.buffers.empty() && m_model.buffers[0].data.empty()) m_model.buffers.clear();

    if (endsWithGlb(path)) {
        tinygltf::TinyGLTF writer;
        std::ostringstream stream;
        require(writer.WriteGltfSceneToStream(&m_model, stream, false, true), VLR_ERROR_IO_ERROR,
                "cannot serialise the scene");
        const std::string bytes = stream.str();
        FileReplacement::write(path, bytes.data(), bytes.size());
        return;
    }
    if (m_model.buffers.empty()) {
        const std::string text = gltfText(std::string());
        FileReplacement::write(path, text.data(), text.size());
        return;
    }
    // Both files are written in full before either replaces its old one,
    // and the old .bin is kept until the .gltf is in place, so a failure at
    // any step leaves the old pair as it was. The .bin lies beside the file
    // the .gltf is written to, which is where a link at path leads.
    FileReplacement gltfFile(path);
    const std::string binName = bufferFileName(gltfFile.target());
    FileReplacement binFile(parentOf(gltfFile.target()) + binName);
    require(gltfFile.target() != binFile.target(), VLR_ERROR_IO_ERROR,
            "the buffer file would be the glTF file itself");
    const std::string text = gltfText(relativeUri(binName));
    const std::vector<unsigned char>& buffer = m_model.buffers[0].data;
    gltfFile.stage(text.data(), text.size());
    binFile.stage(buffer.data(), buffer.size());
    binFile.keepOld();
    // A signal finds the old pair or the new one, never half of each.
    const TemporaryFiles::Hold hold;
    binFile.commit();
    try {
        gltfFile.commit();
    } catch (...) {
        binFile.restore();
        throw;
    }
}

std::string GltfExporter::gltfText(const std::string& bufferUri)
{
    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    if (m_model.buffers.empty()) {
        require(writer.WriteGltfSceneToStream(&m_model, stream, true, false), VLR_ERROR_IO_ERROR,
                "cannot serialise the scene");
        return stream.str();
    }
    // The stream form would embed the buffer as base64: it is serialised
    // without its bytes and then pointed at the .bin file.
    std::vector<unsigned char> bytes = std::move(m_model.buffers[0].data);
    m_model.buffers[0].data.clear();
    const bool serialised = writer.WriteGltfSceneToStream(&m_model, stream, true, false);
    m_model.buffers[0].data = std::move(bytes);
    require(serialised, VLR_ERROR_IO_ERROR, "cannot serialise the scene");
    nlohmann::json document = nlohmann::json::parse(stream.str(), nullptr, false);
    require(!document.is_discarded(), VLR_ERROR_INTERNAL_ERROR, "unreadable serialised scene");
    nlohmann::json& buffer = document["buffers"][0];
    buffer["uri"] = bufferUri;
    buffer["byteLength"] = m_model.buffers[0].data.size();
    return document.dump(2) + "\n";
}

}  // namespace vlrsdk
