#pragma once
// The settings file's text: INI as QSettings writes and reads it, sections of named values, each a
// text or a block of bytes.
//
// Writing gives what QSettings' own INI writer would give, but for U+FEFF in a value, written as an
// escape, so that QSettings reads every value back as it was. Reading follows QSettings' reader (a
// UTF-8 byte-order mark before the first line is skipped, comments after ";", double quotes,
// backslash escapes, "%" escapes in names, "@ByteArray(...)" and "@String(...)"), with two
// differences. A value is always one text: QSettings reads a value with a comma outside double
// quotes as a list, which a hand-edited "Text=a.lst,b.lst" or "x, y, z" would then lose; here it
// reads as the text written, blanks after its commas included, and is written back (in double
// quotes) unchanged. And every character of a name or a value is kept: QSettings drops a U+FEFF
// that starts a name, a value or a run of plain text after an escape, taking it for a byte-order
// mark; here only the one before the whole text is one.
#include "SettingsStore.h"

#include <QByteArray>

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace quillon {

using TIniValue = std::variant<std::string, TBytes>; // a plain (UTF-8) or a binary value
using TIniSection = std::map<std::string, TIniValue>;
using TIniSections = std::map<std::string, TIniSection>;

// The text of Sections.
QByteArray WriteIniText(const TIniSections& Sections);
// The sections of Text that hold a value. Lines that are not "name=value", values outside any
// section and those under "[General]" (QSettings' values outside any section) are passed over.
TIniSections ReadIniText(std::string_view Text);

} // namespace quillon
