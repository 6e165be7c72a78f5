// What a file named as a shared library is, when it is none. The loader's
// own reasons ("invalid ELF header", "file too short") do not tell the user
// what they named.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vlr_host {

// Why the file cannot be loaded as a shared library, seen from its type and
// first bytes: "no such file"; "not a shared library: " and what it is (a
// folder, an empty file, a text file, an ELF executable, ...); a library
// built for another machine; or a truncated one, whose segments or headers
// run past the file's end (the loader would map them and crash on the
// first page beyond). None for what looks like a whole shared library of
// this machine, or a file that cannot be read: the loader's reason tells
// more then.
std::optional<std::string> notASharedLibrary(const std::filesystem::path& file);

}  // namespace vlr_host
