#include "Paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quillon;
namespace fs = std::filesystem;

namespace {
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "quillon-paths-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};
void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
} // namespace

TEST(Paths, AbsolutePathIsCleanAndNeverThrows) {
    TempFolder dir;
    Touch(dir.path / "a.lst");
    EXPECT_EQ(AbsolutePath(dir.path / "sub/../a.lst"), AbsolutePath(dir.path / "a.lst"));
    EXPECT_TRUE(AbsolutePath("relative.lst").is_absolute());
    EXPECT_NO_THROW(AbsolutePath(dir.path / "missing/folder/x.lst"));
    EXPECT_EQ(AbsolutePath(dir.path / "missing/./x.lst"), AbsolutePath(dir.path) / "missing/x.lst");
}

TEST(Paths, SameFileFollowsLinksButNotCase) {
    TempFolder dir;
    Touch(dir.path / "MOTION.LST");
    fs::create_symlink(dir.path / "MOTION.LST", dir.path / "link.lst");
    EXPECT_TRUE(SameFile(dir.path / "MOTION.LST", dir.path / "link.lst"));
    EXPECT_TRUE(SameFile(dir.path / "MOTION.LST", dir.path / "./MOTION.LST"));
    EXPECT_FALSE(SameFile(dir.path / "MOTION.LST", dir.path / "motion.lst"));
}

TEST(Paths, NeighbouringFilesAreFoundWithoutRegardToCase) {
    TempFolder dir;
    Touch(dir.path / "CHARA1.BMP");
    Touch(dir.path / "Pattern1.pat");
    EXPECT_EQ(FindFileNoCase(dir.path, "chara1.bmp"), dir.path / "CHARA1.BMP");
    EXPECT_EQ(FindFileNoCase(dir.path, "PATTERN1.PAT"), dir.path / "Pattern1.pat");
    EXPECT_EQ(FindFileNoCase(dir.path, "MOTION1.LST"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.path / "nowhere", "CHARA1.BMP"), std::nullopt);
    // An exact match wins over other spellings.
    Touch(dir.path / "chara1.bmp");
    EXPECT_EQ(FindFileNoCase(dir.path, "chara1.bmp"), dir.path / "chara1.bmp");
}

// Among other spellings the least name in byte order is taken, whatever order the folder lists
// them in; a folder of the same name is no file.
TEST(Paths, AmongOtherSpellingsTheChoiceIsFixed) {
    for (const std::vector<std::string>& made : std::vector<std::vector<std::string>>{
             {"big.bmp", "Big.bmp", "BIG.BMP"}, {"BIG.BMP", "big.bmp", "Big.bmp"}, {"Big.bmp", "BIG.BMP"}}) {
        TempFolder dir;
        fs::create_directory(dir.path / "BIG.bmp");
        for (const std::string& name : made) Touch(dir.path / name);
        EXPECT_EQ(FindFileNoCase(dir.path, "big.BMP"), dir.path / "BIG.BMP") << made[0];
        EXPECT_EQ(ExistingNameNoCase(dir.path / "big.BMP"), dir.path / "BIG.BMP") << made[0];
    }
    TempFolder dir;
    EXPECT_EQ(ExistingNameNoCase(dir.path / "CHARA.BMP"), dir.path / "CHARA.BMP");
}

TEST(Paths, EveryFolderOfAPathIsFoundWithoutRegardToCase) {
    TempFolder dir;
    fs::create_directories(dir.path / "Pics" / "SUB");
    Touch(dir.path / "Pics" / "SUB" / "big.bmp");
    Touch(dir.path / "Pics" / "top.bmp");
    EXPECT_EQ(FindPathNoCase(dir.path, "pics/sub/BIG.BMP"), dir.path / "Pics" / "SUB" / "big.bmp");
    EXPECT_EQ(FindPathNoCase(dir.path, "PICS/TOP.BMP"), dir.path / "Pics" / "top.bmp");
    EXPECT_EQ(FindPathNoCase(dir.path, "Pics/SUB/big.bmp"), dir.path / "Pics" / "SUB" / "big.bmp");
    EXPECT_EQ(FindPathNoCase(dir.path, "pics/none/big.bmp"), std::nullopt);
    EXPECT_EQ(FindPathNoCase(dir.path, "pics/top.bmp/x.bmp"), std::nullopt); // a file is no folder
}

// Trees copied between file systems may hold one folder in several spellings, only one of which
// holds the file: every spelling is searched before the lookup gives up, the exact one first.
TEST(Paths, EverySpellingOfAFolderIsSearched) {
    struct Case {
        std::vector<std::string> Folders, Files;
        std::string Asked;
        std::optional<std::string> Found;
    };
    const Case cases[] = {
        {{"PICS", "pics"}, {"pics/p12.bmp"}, "PICS/P12.BMP", "pics/p12.bmp"},
        {{"pics", "PICS"}, {"PICS/P13.bmp"}, "pics/p13.bmp", "PICS/P13.bmp"},
        {{"PICS", "pics", "Pics"}, {"Pics/p14.BMP"}, "PICS/p14.bmp", "Pics/p14.BMP"},
        // The exact path wins; among other spellings the least that leads to the file.
        {{"PICS", "pics"}, {"PICS/a.bmp", "pics/a.bmp"}, "pics/a.bmp", "pics/a.bmp"},
        {{"PICS", "pics"}, {"PICS/a.bmp", "pics/a.bmp"}, "Pics/A.BMP", "PICS/a.bmp"},
        // Each level is searched again below every spelling of the one above.
        {{"A", "A/B", "a", "a/b", "a/B"}, {"a/B/C.BMP"}, "A/b/c.bmp", "a/B/C.BMP"},
        {{"A", "a", "a/b"}, {"A/b"}, "a/b/c.bmp", std::nullopt}, // a file is no folder
        {{"PICS", "pics"}, {"pics/a.bmp"}, "PICS/none.bmp", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        TempFolder dir;
        for (const std::string& folder : c.Folders) fs::create_directories(dir.path / folder);
        for (const std::string& file : c.Files) Touch(dir.path / file);
        const std::optional<fs::path> found = FindPathNoCase(dir.path, c.Asked);
        EXPECT_EQ(found, c.Found ? std::optional(dir.path / *c.Found) : std::nullopt);
    }
}

// Links that lead back up make every level hold two spellings of one folder: a path of 30 levels
// has 2^30 spellings, and the lookup still ends, with nothing, after its most folders.
TEST(Paths, TheSearchOfSpellingsIsBounded) {
    TempFolder dir;
    fs::create_directory_symlink(".", dir.path / "a");
    fs::create_directory_symlink(".", dir.path / "A");
    Touch(dir.path / "x.bmp");
    fs::path deep;
    for (int level = 0; level < 30; ++level) deep /= "a";
    EXPECT_EQ(FindPathNoCase(dir.path, deep / "missing.bmp"), std::nullopt);
    EXPECT_EQ(FindPathNoCase(dir.path, deep / "X.BMP"), dir.path / deep / "x.bmp");
    EXPECT_EQ(FindPathNoCase(dir.path, "a/A/a/x.bmp"), dir.path / "a/A/a/x.bmp");
    // The exact spelling costs nothing of the bound: a path deeper than it is still found.
    fs::path real = "d";
    for (int level = 1; level < 100; ++level) real /= "d";
    fs::create_directories(dir.path / real);
    Touch(dir.path / real / "y.bmp");
    EXPECT_EQ(FindPathNoCase(dir.path, real / "y.bmp"), dir.path / real / "y.bmp");
}

TEST(Paths, FileUrlsKeepEveryByteOfAName) {
    for (std::string name : {"/tmp/a.lst", "/tmp/\x93\xFA.lst", "/tmp/日 1,%\"2\".lst", "/t/\x83\x7C\x83\x5C"}) {
        const std::string url = FileUrl(name);
        EXPECT_EQ(url.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-._~%:"),
                  std::string::npos)
            << url;
        EXPECT_EQ(FileNameOfUrl(url), name) << url;
    }
    EXPECT_EQ(FileUrl("/tmp/\x93\xFA.lst"), "file:///tmp/%93%FA.lst");
    struct {
        std::string Url;
        std::optional<std::string> Name;
    } cases[] = {
        {"file:///tmp/%93%FA.lst", "/tmp/\x93\xFA.lst"},
        {"file:/tmp/%e6%97%a5.lst", "/tmp/日.lst"},
        {"file://localhost/tmp/a", "/tmp/a"},
        {"file://host/share/a", "//host/share/a"},
        {"file:///a%2", "/a%2"}, // an escape without its two digits stays as it is
        {"file:///a%zz", "/a%zz"},
        {"file://host", std::nullopt},
        {"file:relative", std::nullopt},
        {"/tmp/a.lst", std::nullopt},
        {"https://example.invalid/a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNameOfUrl(c.Url), c.Name) << c.Url;
}
