// Whole-file reads and atomic whole-file writes for the binary formats built on CDataStream.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Reads the whole file into out. Fails (with a message naming the file) when it cannot be
// opened or read, or when it is larger than maxBytes.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<char>& out, std::string& error,
                   std::size_t maxBytes = 2147483647u);

// Writes the bytes to a temporary file beside the target and renames it over the target only
// when every byte was written and flushed, so a failed write never destroys an existing file.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size, std::string& error);
