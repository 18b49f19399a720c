#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The temporary HOME of this test program.
const std::filesystem::path& TestHome();
// A new, empty folder under the temporary HOME.
std::filesystem::path FreshTestFolder(const std::string& name);

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
