// The program's text list files (classifier, layer lists): RTF with one entry per
// paragraph, as word processors save them, or plain cp1251 text lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travik {

// The paragraphs of a document as UTF-8 lines. RTF (bytes starting with "{\rtf") is read
// with its groups and control words: destinations that hold no body text (font and colour
// tables, style sheet, document info, "\*" groups, pictures, headers and footers) are
// skipped, \'hh is a cp1251 byte, \uN is a Unicode character whose \ucN fallback characters
// are dropped, \par and \line end a line, \tab is a tab. The paragraph mark that closes the
// last paragraph does not add an empty line. Anything else is plain cp1251 text, one line
// per LF or CR LF (a UTF-8 byte order mark selects UTF-8). Malformed input never fails:
// unbalanced braces and truncated escapes are read as far as they make sense. Only groups
// nested deeper than kMaxRtfGroupDepth are refused (TravikError naming the limit): each
// level costs memory, and no word processor nests more than a few dozen.
inline constexpr std::size_t kMaxRtfGroupDepth = 1000;
std::vector<std::string> ReadRtfParagraphs(std::string_view fileBytes);

// An RTF document (cp1251 code page, one font with the Cyrillic charset) with one paragraph
// per line. Characters outside cp1251 are written as \uN with a "?" fallback, so any UTF-8
// text can be written; invalid UTF-8 bytes are written as "?".
std::string WriteRtfDocument(const std::vector<std::string>& utf8Lines);

// Reads a text list file (RTF or plain text). Throws TravikError naming the path when the
// file cannot be read, is nested too deep, has a line longer than kMaxTextListLineChars
// characters (the entries are names of a few dozen) or does not fit in memory.
inline constexpr std::size_t kMaxTextListLineChars = 1000;
std::vector<std::string> ReadTextListFile(const std::string& path);

// The text list file of the lines, for `path`: the RTF document, refused (TravikError naming
// the path and the line) when a line would be longer than ReadTextListFile takes, so that
// nothing is written that cannot be read again.
std::string TextListDocument(const std::string& path, const std::vector<std::string>& utf8Lines);

// Writes TextListDocument through ReplaceFile (the old file is kept as .bak).
void WriteTextListFile(const std::string& path, const std::vector<std::string>& utf8Lines);

}  // namespace travik
