// A file in a private temporary folder that a fuzz target rewrites with each
// input, for readers that take a path rather than bytes.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchFile {
public:
    // fileName: the name the reader expects; folderPrefix names the folder.
    ScratchFile(const std::string& folderPrefix, const std::string& fileName)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
        m_file = m_folder / fileName;
    }
    ~ScratchFile()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's content with the input.
    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream file(m_file, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return m_file;
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};
