#include "Paths.h"

#include <algorithm>
#include <vector>

namespace quillon {
namespace fs = std::filesystem;

fs::path AbsolutePath(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical.lexically_normal();
}

bool SameFile(const fs::path& a, const fs::path& b) { return AbsolutePath(a) == AbsolutePath(b); }

namespace {
bool EqualNoCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
} // namespace

namespace {
// The entries of folder other than name itself whose names differ from it only in the case of
// ASCII letters and that Wanted accepts, least first in byte order ("BIG.BMP" before "Big.bmp"
// before "big.bmp"), so that no choice depends on the order of the folder.
template <typename TWanted>
std::vector<fs::path> OtherSpellings(const fs::path& folder, std::string_view name, TWanted Wanted) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code statError;
        if (path.filename().native() != name && EqualNoCase(path.filename().native(), name) &&
            Wanted(it->status(statError)))
            found.push_back(path);
    }
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
    return found;
}

// Whether folder holds name itself as an entry that Wanted accepts.
template <typename TWanted> bool HasExactly(const fs::path& folder, std::string_view name, TWanted Wanted) {
    std::error_code ec;
    return Wanted(fs::status(folder / fs::path(name), ec));
}

bool IsFile(const fs::file_status& status) { return fs::is_regular_file(status); }
bool IsFolder(const fs::file_status& status) { return fs::is_directory(status); }

// The search of a relative path's folders, depth first: at each level the exact spelling, then the
// others as OtherSpellings orders them, each followed down until the file is found below it. So the
// first path found is the one with the earliest spelling at the first level where there is a
// choice, and the exact path wins whenever it exists. A tree may hold many spellings at every level
// (or links that lead back up), so the search gives up after entering FoldersLeft folders by other
// spellings: its work is at most that many folder listings per level whatever the tree.
class TPathSearch {
public:
    // The most folders one lookup enters: far more than the few spellings a copied tree has.
    static constexpr int kMostFolders = 64;

    TPathSearch(const fs::path& relative) : FFile(relative.filename()) {
        for (const fs::path& part : relative.parent_path())
            if (!part.empty()) FFolders.push_back(part);
    }

    // The file below folder, its folders from level on.
    std::optional<fs::path> Below(const fs::path& folder, std::size_t level) {
        if (level == FFolders.size()) return FindFileNoCase(folder, FFile.native());
        const std::string& name = FFolders[level].native();
        // The exact spelling is followed without charge: it never branches.
        if (HasExactly(folder, name, IsFolder))
            if (std::optional<fs::path> found = Below(folder / name, level + 1)) return found;
        for (const fs::path& other : OtherSpellings(folder, name, IsFolder))
            if (std::optional<fs::path> found = Enter(other, level + 1)) return found;
        return std::nullopt;
    }

private:
    std::optional<fs::path> Enter(const fs::path& folder, std::size_t level) {
        if (FFoldersLeft == 0) return std::nullopt;
        --FFoldersLeft;
        return Below(folder, level);
    }

    std::vector<fs::path> FFolders; // the relative path's folders, outermost first
    fs::path FFile;
    int FFoldersLeft = kMostFolders; // folders this lookup may still enter
};
} // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name) {
    if (HasExactly(folder, name, IsFile)) return folder / fs::path(name);
    std::vector<fs::path> others = OtherSpellings(folder, name, IsFile);
    if (others.empty()) return std::nullopt;
    return others.front();
}

fs::path ExistingNameNoCase(const fs::path& path) {
    return FindFileNoCase(path.parent_path(), path.filename().native()).value_or(path);
}

std::optional<fs::path> FindPathNoCase(const fs::path& folder, const fs::path& relative) {
    return TPathSearch(relative).Below(folder, 0);
}

namespace {
constexpr std::string_view kFileScheme = "file:";

bool KeptInUrl(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/-._~").find(c) != std::string_view::npos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Text with every "%" and two hexadecimal digits replaced by that byte.
std::string PercentDecoded(std::string_view text) {
    std::string bytes;
    for (size_t p = 0; p < text.size(); ++p) {
        const bool escape =
            text[p] == '%' && p + 2 < text.size() && HexValue(text[p + 1]) >= 0 && HexValue(text[p + 2]) >= 0;
        if (!escape) {
            bytes += text[p];
            continue;
        }
        bytes += static_cast<char>(HexValue(text[p + 1]) * 16 + HexValue(text[p + 2]));
        p += 2;
    }
    return bytes;
}
} // namespace

std::string FileUrl(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = std::string(kFileScheme) + "//";
    for (char c : name) {
        if (KeptInUrl(c)) {
            url += c;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        ((url += '%') += kHex[b >> 4]) += kHex[b & 0x0F];
    }
    return url;
}

std::optional<std::string> FileNameOfUrl(std::string_view url) {
    if (url.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
    std::string_view rest = url.substr(kFileScheme.size());
    std::string host;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        host = PercentDecoded(rest.substr(0, slash));
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    const std::string path = PercentDecoded(rest);
    return host.empty() || host == "localhost" ? path : "//" + host + path;
}

} // namespace quillon
