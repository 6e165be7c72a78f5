/*
 * Makes a uniquely named folder with mkdtemp and removes it, with all its content, in the
 * destructor.
 */
#include "TemporaryDirectory.h"

#include <stdlib.h>

#include <cstdlib>
#include <iostream>

#include "QuotedWord.h"

namespace vlr_host {

TemporaryDirectory::TemporaryDirectory(const std::string& stem)
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; mkdtemp replaces the six X's in place.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    if (mkdtemp(pattern.data())) m_path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    if (m_path.empty()) return;
    std::error_code error;
    // This is the error_code form, so a failed removal only warns and the destructor never throws.
    std::filesystem::remove_all(m_path, error);
    if (error)
        std::cerr << "vlr_host: warning: could not remove " << shownPath(m_path.string()) << ": "
                  << error.message() << "\n";
}

}  // namespace vlr_host
