#include "IniText.h"

#include "QtText.h"

#include <QList>
#include <QString>
#include <QStringDecoder>

namespace quillon {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF"; // U+FEFF, which editors put before the text

// UTF-8 text as it is, a U+FEFF at its start too (QString::fromUtf8 takes one there for a
// byte-order mark and drops it); a byte that is no UTF-8 reads as U+FFFD.
QString Utf16(std::string_view Utf8) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(Utf8.data(), static_cast<qsizetype>(Utf8.size())));
}

// The value of a hex digit, or -1.
int HexValue(char32_t ch) {
    if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
    if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a' + 10);
    if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A' + 10);
    return -1;
}

// A section's or a value's name as QSettings writes it: letters, digits, "-", "_" and "." as they
// are, "/" as "\\", any other character as "%" and two hex digits, or "%U" and four beyond Latin-1.
void AppendIniKey(QByteArray& Out, const QString& Key) {
    for (const QChar qch : Key) {
        const char16_t ch = qch.unicode();
        if (ch == '/') {
            Out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                   ch == '_' || ch == '.') {
            Out += static_cast<char>(ch);
        } else {
            Out += ch <= 0xFF ? "%" : "%U";
            for (int shift = ch <= 0xFF ? 4 : 12; shift >= 0; shift -= 4) Out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
}

// A value's text as QSettings writes it: control characters (and, in Text, any beyond ASCII when
// Utf8 is false) as escapes, a hex digit after a hex escape escaped too, other characters as UTF-8,
// and the whole in double quotes when it holds ";", "," or "=" or starts or ends with a blank.
// U+FEFF, which QSettings writes as UTF-8, is escaped too: QSettings' reader takes it for a
// byte-order mark and drops it wherever a run of plain text starts with it.
void AppendIniString(QByteArray& Out, const QString& Text, bool Utf8) {
    const qsizetype start = Out.size();
    bool quotes = false, escapeDigit = false;
    for (const char32_t ch : Text.toUcs4()) {
        quotes = quotes || ch == ';' || ch == ',' || ch == '=';
        if (escapeDigit && HexValue(ch) >= 0) {
            Out += "\\x" + QByteArray::number(static_cast<uint>(ch), 16);
            continue;
        }
        escapeDigit = false;
        switch (ch) {
        case '\0':
            Out += "\\0";
            escapeDigit = true;
            break;
        case '\a': Out += "\\a"; break;
        case '\b': Out += "\\b"; break;
        case '\f': Out += "\\f"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        case '\v': Out += "\\v"; break;
        case '"':
        case '\\':
            Out += '\\';
            Out += static_cast<char>(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !Utf8) || ch == 0xFEFF) {
                Out += "\\x" + QByteArray::number(static_cast<uint>(ch), 16);
                escapeDigit = true;
            } else {
                Out += QStringView(QChar::fromUcs4(ch)).toUtf8();
            }
        }
    }
    if (quotes || (start < Out.size() && (Out.at(start) == ' ' || Out.back() == ' '))) {
        Out.insert(start, '"');
        Out += '"';
    }
}

// A value as QSettings writes it: a text with a NUL as "@String(...)", one starting with "@" with
// that doubled, bytes as "@ByteArray(...)", each escaped.
void AppendIniValue(QByteArray& Out, const TIniValue& Value) {
    if (const auto* bytes = std::get_if<TBytes>(&Value)) {
        QString text = QStringLiteral("@ByteArray(");
        for (const std::uint8_t b : *bytes) text += QChar(b);
        AppendIniString(Out, text + u')', false);
        return;
    }
    const QString text = Utf16(std::get<std::string>(Value));
    if (text.contains(QChar::Null))
        AppendIniString(Out, QStringLiteral("@String(") + text + u')', true);
    else
        AppendIniString(Out, text.startsWith(u'@') ? u'@' + text : text, true);
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The next line of Text from Pos, as QSettings cuts it: it ends at a line break outside double
// quotes, a backslash takes the character after it (a line break too, which continues the line),
// and ";" outside double quotes ends it (the rest of it is a comment, as is a line starting with
// ";"). Equals: the position of its first "=" outside double quotes, or npos. Pos moves past it.
std::string_view NextIniLine(std::string_view Text, size_t& Pos, size_t& Equals) {
    const auto atBreak = [&](size_t p) { return Text[p] == '\n' || Text[p] == '\r'; };
    for (;;) {
        while (Pos < Text.size() && (IsBlank(Text[Pos]) || atBreak(Pos))) ++Pos;
        if (Pos == Text.size() || Text[Pos] != ';') break;
        while (Pos < Text.size() && !atBreak(Pos)) ++Pos;
    }
    const size_t start = Pos;
    Equals = std::string_view::npos;
    bool inQuotes = false;
    for (; Pos < Text.size(); ++Pos) {
        const char ch = Text[Pos];
        if (ch == '=' && !inQuotes && Equals == std::string_view::npos) {
            Equals = Pos - start;
        } else if ((ch == '\n' || ch == '\r' || ch == ';') && !inQuotes) {
            break;
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == '\\' && Pos + 1 < Text.size()) {
            ++Pos;
            const bool pair = Pos + 1 < Text.size() && atBreak(Pos) && atBreak(Pos + 1) && Text[Pos] != Text[Pos + 1];
            if (pair) ++Pos; // CR LF or LF CR continues the line as one break
        }
    }
    const std::string_view line = Text.substr(start, Pos - start);
    if (Pos < Text.size() && Text[Pos] == ';')
        while (Pos < Text.size() && !atBreak(Pos)) ++Pos;
    return line;
}

// A section's or a value's name: "\\" is "/", "%" and two hex digits a Latin-1 character, "%U" and
// four a UTF-16 unit; anything else stands for itself.
std::string IniKey(std::string_view Text) {
    const QString text = Utf16(Text);
    QString key;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t ch = text.at(i).unicode();
        if (ch == '\\') {
            key += u'/';
            ++i;
            continue;
        }
        const qsizetype first = i + 1 < text.size() && text.at(i + 1) == u'U' ? i + 2 : i + 1;
        const qsizetype digits = first == i + 2 ? 4 : 2;
        bool ok = ch == '%' && first + digits <= text.size();
        const ushort code = ok ? text.sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            key += QChar(ch);
            ++i;
            continue;
        }
        key += QChar(code);
        i = first + digits;
    }
    return StdStr(key);
}

// The character a backslash escape names ("n" a line break ...), or 0 for none.
char EscapedChar(char ch) {
    static constexpr char kCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                         {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    for (const auto& code : kCodes)
        if (code[0] == ch) return code[1];
    return 0;
}

// A value's text, as QSettings reads one text: blanks before it and (unless a part of it was in
// double quotes) after it go, as do blanks after a closing double quote; double quotes enclose
// text; backslash escapes name characters ("\\x" and hex digits, "\\" and octal digits a UTF-16
// unit); a backslash before a line break continues the line. A comma is text like any other.
QString IniValueText(std::string_view Raw) {
    QString text;
    qsizetype chopLimit = 0; // trailing blanks before this came from escapes and stay
    bool quoted = false, inQuotes = false;
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < Raw.size() && IsBlank(Raw[i])) ++i;
    };
    const auto number = [&](int base) {
        char16_t value = 0;
        for (int digit; i < Raw.size() && (digit = HexValue(static_cast<unsigned char>(Raw[i]))) >= 0 && digit < base;
             ++i)
            value = static_cast<char16_t>(value * base + digit);
        text += QChar(value);
    };
    skipBlanks();
    while (i < Raw.size()) {
        const char ch = Raw[i];
        if (ch == '\\') {
            if (++i == Raw.size()) break;
            const char code = Raw[i++];
            if (const char escaped = EscapedChar(code)) {
                text += QChar(escaped);
            } else if (code == 'x' && i < Raw.size() && HexValue(static_cast<unsigned char>(Raw[i])) >= 0) {
                number(16);
            } else if (code >= '0' && code <= '7') {
                --i;
                number(8);
            } else if ((code == '\n' || code == '\r') && i < Raw.size() && (Raw[i] == '\n' || Raw[i] == '\r') &&
                       Raw[i] != code) {
                ++i; // a continued line: its break goes
            }
            chopLimit = text.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
        } else {
            size_t end = i + 1;
            while (end < Raw.size() && Raw[end] != '\\' && Raw[end] != '"') ++end;
            text += Utf16(Raw.substr(i, end - i));
            i = end;
        }
    }
    if (!quoted)
        while (text.size() > chopLimit && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
    return text;
}

// A value as QSettings reads one: "@ByteArray(...)" bytes, "@String(...)" a text, "@@" a text
// starting with "@"; anything else the text itself.
TIniValue IniValue(std::string_view Raw) {
    const QString text = IniValueText(Raw);
    if (text.startsWith(u'@') && text.endsWith(u')')) {
        if (text.startsWith(QLatin1String("@ByteArray("))) {
            const QByteArray bytes = text.sliced(11).chopped(1).toLatin1();
            return TBytes(bytes.begin(), bytes.end());
        }
        if (text.startsWith(QLatin1String("@String("))) return StdStr(text.sliced(8).chopped(1));
    }
    return StdStr(text.startsWith(QLatin1String("@@")) ? text.sliced(1) : text);
}

} // namespace

QByteArray WriteIniText(const TIniSections& Sections) {
    QByteArray text;
    for (const auto& [section, values] : Sections) {
        if (!text.isEmpty()) text += '\n';
        // A section named "General" is told apart from the keys outside any section.
        QByteArray header;
        AppendIniKey(header, Utf16(section));
        text += '[' + (header.compare("general", Qt::CaseInsensitive) == 0 ? "%General" : header) + "]\n";
        for (const auto& [name, value] : values) {
            AppendIniKey(text, Utf16(name));
            text += '=';
            AppendIniValue(text, value);
            text += '\n';
        }
    }
    return text;
}

TIniSections ReadIniText(std::string_view Text) {
    if (Text.starts_with(kUtf8Bom)) Text.remove_prefix(kUtf8Bom.size()); // as QSettings skips it
    TIniSections sections;
    TIniSection* section = nullptr; // where the values read go; none outside a section
    size_t pos = 0, equals = 0;
    while (pos < Text.size()) {
        const std::string_view line = NextIniLine(Text, pos, equals);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            const std::string_view name = Trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1));
            // "[General]" holds the values outside any section, "[%General]" a section of that name.
            const auto named = [name](const char* general) {
                return Utf16(name).compare(QLatin1String(general), Qt::CaseInsensitive) == 0;
            };
            section = named("general")    ? nullptr
                      : named("%general") ? &sections[std::string(name.substr(1))]
                                          : &sections[IniKey(name)];
        } else if (section && equals != std::string_view::npos) {
            (*section)[IniKey(Trimmed(line.substr(0, equals)))] = IniValue(line.substr(equals + 1));
        }
    }
    std::erase_if(sections, [](const auto& entry) { return entry.second.empty(); });
    return sections;
}

} // namespace quillon
