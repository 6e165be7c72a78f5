// The file the batch image is saved to, checked before anything renders: a
// save that cannot happen would otherwise be known only after the last
// iteration, and one onto a file the run reads would replace its own input.
#pragma once

#include <filesystem>
#include <string>

namespace vlr_host {

class ImageOutput {
public:
    explicit ImageOutput(std::filesystem::path path);

    // Throws HostError (BadInput) naming the folder the image is saved in
    // (where a link at the path leads) and why, when it is missing, is not a
    // folder or cannot be written.
    void checkFolder() const;
    // Throws HostError (BadInput) when the path is, or leads to, the input
    // file: compared by identity, so that other names and links of it count.
    void checkNotInput(const std::string& what, const std::filesystem::path& input) const;

private:
    std::filesystem::path m_path;
};

}  // namespace vlr_host
