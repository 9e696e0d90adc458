#pragma once
// The lines of a text file as the lists tests read their samples: split at LF, a CR before it dropped.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quillon::test {

inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace quillon::test
