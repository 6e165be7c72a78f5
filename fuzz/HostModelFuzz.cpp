// Fuzz target: the host program's reading of a model file (.gltf or .glb,
// told apart by content, with the files it names) and its turning into the
// host's scene, textures checked and written. A refusal (HostError) is the
// expected end of bad input; any other exception, a crash, a sanitizer
// report, a hang or a runaway allocation is a finding.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>

#include "GltfDocument.h"
#include "HostError.h"
#include "HostSceneBuilder.h"
#include "TextureFiles.h"
#include "creo_host/Host.h"

namespace {

// A folder of its own for the model file and the written textures.
class Scratch {
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vlr-host-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
    }
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path model() const { return m_folder / "model.gltf"; }
    std::filesystem::path textures() const { return m_folder / "textures"; }

private:
    std::filesystem::path m_folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    {
        std::ofstream model(scratch.model(), std::ios::binary | std::ios::trunc);
        model.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::error_code error;
    std::filesystem::remove_all(scratch.textures(), error);
    std::filesystem::create_directory(scratch.textures(), error);
    try {
        const vlr_host::GltfDocument document(scratch.model());
        vlr_host::TextureFiles textures(document, scratch.textures());
        vlr_host::HostSceneBuilder builder(document, textures);
        builder.build(vlr_host::SceneRequest{64, 48, {}});
    } catch (const vlr_host::HostError&) {
        // Refused with a message: what the program does with bad input.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "HostModelFuzz: unexpected exception: %s\n", e.what());
        std::abort();
    }
    // The host's appearances and surface properties of this model.
    creo_host::reset();
    return 0;
}
