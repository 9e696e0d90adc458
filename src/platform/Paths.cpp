#include "Paths.h"

#include <algorithm>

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
// The entry called name in folder that Wanted accepts: the exact name when it exists, else among
// the names that differ only in the case of ASCII letters the least in byte order ("BIG.BMP" before
// "Big.bmp" before "big.bmp"), so that the choice never depends on the order of the folder.
template <typename TWanted>
std::optional<fs::path> FindEntryNoCase(const fs::path& folder, std::string_view name, TWanted Wanted) {
    std::error_code ec;
    fs::path exact = folder / fs::path(name);
    if (Wanted(fs::status(exact, ec))) return exact;
    std::optional<fs::path> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code statError;
        if (EqualNoCase(path.filename().native(), name) && Wanted(it->status(statError)) &&
            (!best || path.filename().native() < best->filename().native()))
            best = path;
    }
    return best;
}

bool IsFile(const fs::file_status& status) { return fs::is_regular_file(status); }
bool IsFolder(const fs::file_status& status) { return fs::is_directory(status); }
} // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name) {
    return FindEntryNoCase(folder, name, IsFile);
}

fs::path ExistingNameNoCase(const fs::path& path) {
    return FindFileNoCase(path.parent_path(), path.filename().native()).value_or(path);
}

std::optional<fs::path> FindPathNoCase(const fs::path& folder, const fs::path& relative) {
    std::optional<fs::path> found = folder;
    const fs::path file = relative.filename();
    for (const fs::path& part : relative.parent_path()) {
        if (part.empty()) continue;
        if (!(found = FindEntryNoCase(*found, part.native(), IsFolder))) return std::nullopt;
    }
    return FindFileNoCase(*found, file.native());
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
