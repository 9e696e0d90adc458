#include "IniText.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kFeff = "\xEF\xBB\xBF"; // U+FEFF inside a name or a value: a character, no mark

// UTF-8 as a QString, a U+FEFF at its start kept (QString::fromUtf8 drops it).
QString Utf16(const std::string& Text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())));
}

} // namespace

// What a hand-written or foreign file may hold at its edges, and what each reads as.
TEST(IniText, ReadsTheEdgesOfAFile) {
    const TIniSections editor{{"Editor", {{"Font", std::string("Gothic")}}}, {"Other", {{"x", std::string("1")}}}};
    const struct {
        const char* Case;
        std::string Text;
        TIniSections Sections;
    } cases[] = {
        {"empty", "", {}},
        {"only a byte-order mark", kBom, {}},
        {"no line break at the end", "[A]\nx=1", {{"A", {{"x", std::string("1")}}}}},
        // A file saved by an editor that marks UTF-8 kept its first section out of sight.
        {"mark, LF", kBom + "[Editor]\nFont=Gothic\n[Other]\nx=1\n", editor},
        {"mark, CR LF", kBom + "[Editor]\r\nFont=Gothic\r\n[Other]\r\nx=1\r\n", editor},
        {"mark before a comment", kBom + "; saved by hand\r\n[Editor]\r\nFont=Gothic\r\n[Other]\r\nx=1\r\n", editor},
        {"a mark later is no mark", "[A]\n" + kBom + "x=1\n", {{"A", {{kFeff + "x", std::string("1")}}}}},
        {"values outside a section and under [General]",
         "x=0\n[General]\ny=1\n[%General]\nz=2\n",
         {{"General", {{"z", std::string("2")}}}}},
        {"an empty section", "[Empty]\n[A]\nx=1\n", {{"A", {{"x", std::string("1")}}}}},
        {"no equals sign, no closing bracket", "[A\nnot a value\nx = 1 \n", {{"A", {{"x", std::string("1")}}}}},
        {"a continued line", "[A]\nx=a\\\r\nb\n", {{"A", {{"x", std::string("ab")}}}}},
        {"name escapes", "[%E9\\sub]\n%U65E5=1\n", {{"\xC3\xA9/sub", {{"\xE6\x97\xA5", std::string("1")}}}}},
        {"bytes", "[A]\nb=@ByteArray(\\0\\xff)\n", {{"A", {{"b", TBytes{0x00, 0xFF}}}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadIniText(c.Text), c.Sections) << c.Case;
}

// The edges of writing: what QSettings' writer gives for each, read back as it was.
TEST(IniText, WritesTheEdgesOfAValueAndAName) {
    const struct {
        std::string Section, Name;
        TIniValue Value;
        const char* Text;
    } cases[] = {
        {"A", "x", std::string(), "[A]\nx=\n"},
        {"General", "x", std::string("1"), "[%General]\nx=1\n"},
        {"a/b c", "n/m", std::string(" blank "), "[a\\b%20c]\nn\\m=\" blank \"\n"},
        {"A", "x", std::string("a;b"), "[A]\nx=\"a;b\"\n"},
        {"A", "x",
         std::string("\x01"
                     "f"),
         "[A]\nx=\\x1\\x66\n"},
        {"A", "x", std::string("@a"), "[A]\nx=@@a\n"},
        {"A", "x", TBytes{0x00, 0x41}, "[A]\nx=@ByteArray(\\0\\x41)\n"},
        {"A", "x", std::string("a" + kFeff), "[A]\nx=a\\xfeff\n"},
    };
    EXPECT_EQ(WriteIniText({}), QByteArray());
    for (const auto& c : cases) {
        const TIniSections sections{{c.Section, {{c.Name, c.Value}}}};
        const QByteArray text = WriteIniText(sections);
        EXPECT_EQ(text, c.Text) << c.Text;
        EXPECT_EQ(ReadIniText(text.toStdString()), sections) << c.Text;
    }
}

// U+FEFF was dropped from values (written one character at a time, where a lone one reads as a
// byte-order mark) and from the start of every name and value read: each survives a write and a
// read, here and through QSettings both ways, wherever it stands.
TEST(IniText, AZeroWidthNoBreakSpaceIsKeptEverywhere) {
    const std::string values[] = {"a" + kFeff + "b", kFeff + "a",        "a" + kFeff,      kFeff,
                                  kFeff + kFeff,     "\t" + kFeff + "x", kFeff + " blank", "@" + kFeff};
    TIniSections sections;
    for (size_t i = 0; i < std::size(values); ++i) sections["Values"]["v" + std::to_string(i)] = values[i];
    sections[kFeff + "Section"][kFeff + "name" + kFeff] = std::string("x");
    sections["Bytes"]["b"] = TBytes{0xEF, 0xBB, 0xBF, 0xFE, 0xFF};
    const std::string text = WriteIniText(sections).toStdString();
    EXPECT_EQ(ReadIniText(text), sections);
    EXPECT_EQ(ReadIniText(kBom + text), sections) << "behind a byte-order mark too";

    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.ini"), theirs = dir.filePath("theirs.ini");
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qsizetype>(text.size()));
    file.close();
    {
        QSettings read(ours, QSettings::IniFormat), written(theirs, QSettings::IniFormat);
        for (size_t i = 0; i < std::size(values); ++i) {
            const QString key = QString::fromStdString("Values/v" + std::to_string(i));
            EXPECT_EQ(read.value(key).toString(), Utf16(values[i])) << "read by QSettings: " << i;
            written.setValue(key, Utf16(values[i]));
        }
    }
    file.setFileName(theirs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TIniSections read = ReadIniText(file.readAll().toStdString());
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(read["Values"]["v" + std::to_string(i)], TIniValue(values[i])) << "written by QSettings: " << i;
}
