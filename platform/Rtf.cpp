// RTF paragraph reader and writer for the program's text list files.
//
// The reader is a small tokenizer with an explicit group stack (no recursion, so deep
// nesting in a damaged file cannot exhaust the call stack). It keeps only the body text:
// formatting is irrelevant to the lists, which are one entry per paragraph.
#include "platform/Rtf.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/BinaryIO.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// cp1251 byte -> Unicode code point, and back, built once from the codec.
struct Cp1251Table {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    Cp1251Table() {
        for (int b = 0; b < 0x80; ++b) toUnicode[b] = static_cast<char32_t>(b);
        for (int b = 0x80; b < 0x100; ++b) {
            std::string utf8 = fromCp1251(std::string(1, static_cast<char>(b)));
            char32_t cp = decodeOne(utf8);
            toUnicode[b] = cp;
            if (cp != 0xFFFD) fromUnicode.emplace(cp, static_cast<unsigned char>(b));
        }
    }

    static char32_t decodeOne(const std::string& s) {
        if (s.empty()) return 0xFFFD;
        auto c = static_cast<unsigned char>(s[0]);
        if (c < 0x80) return c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t cp = c & (0x3F >> extra);
        for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        return cp;
    }
};

const Cp1251Table& cp1251() {
    static const Cp1251Table table;
    return table;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose contents are not body text. Groups marked with \* are skipped too.
bool isSkippedDestination(std::string_view word) {
    static constexpr std::string_view kSkipped[] = {"fonttbl",    "colortbl",
                                                    "stylesheet", "info",
                                                    "pict",       "header",
                                                    "headerl",    "headerr",
                                                    "headerf",    "footer",
                                                    "footerl",    "footerr",
                                                    "footerf",    "footnote",
                                                    "fldinst",    "object",
                                                    "objdata",    "themedata",
                                                    "datastore",  "latentstyles",
                                                    "listtable",  "listoverridetable",
                                                    "rsidtbl",    "generator",
                                                    "xmlnstbl",   "filetbl",
                                                    "revtbl",     "pntext",
                                                    "pntxta",     "pntxtb",
                                                    "listtext",   "nonshppict",
                                                    "pgdsctbl",   "bkmkstart",
                                                    "bkmkend",    "annotation",
                                                    "atnid",      "atnauthor",
                                                    "template",   "userprops",
                                                    "docvar",     "private",
                                                    "ftnsep",     "ftnsepc",
                                                    "aftnsep",    "aftnsepc",
                                                    "ftncn",      "aftncn",
                                                    "tc",         "xe",
                                                    "txe",        "rxe",
                                                    "falt",       "panose",
                                                    "fname",      "title",
                                                    "author",     "operator",
                                                    "company",    "comment",
                                                    "doccomm",    "subject",
                                                    "keywords",   "category",
                                                    "manager",    "hlinkbase",
                                                    "creatim",    "revtim",
                                                    "printim",    "buptim",
                                                    "shpinst",    "sp",
                                                    "sn",         "sv",
                                                    "mmathPr",    "colorschememapping"};
    for (std::string_view s : kSkipped)
        if (s == word) return true;
    return false;
}

class RtfReader {
public:
    explicit RtfReader(std::string_view in) : in_(in) {}

    std::vector<std::string> run() {
        // The caller has checked the "{\rtf" opening; the first brace opens the document.
        while (pos_ < in_.size()) {
            char c = in_[pos_++];
            switch (c) {
                case '{':
                    // Each open group costs memory, and a damaged file can open millions.
                    if (groups_.size() >= kMaxRtfGroupDepth)
                        throw TravikError("вложенность групп RTF глубже " +
                                          std::to_string(kMaxRtfGroupDepth) + " уровней");
                    groups_.push_back(groups_.empty() ? Group{} : groups_.back());
                    skipFallback_ = 0;
                    break;
                case '}':
                    skipFallback_ = 0;
                    flushSurrogate();
                    if (!groups_.empty()) groups_.pop_back();
                    // The document's own group has closed: whatever follows is not part of it.
                    if (groups_.empty()) return finish();
                    break;
                case '\\':
                    controlWord();
                    break;
                case '\r':
                case '\n':
                    break;  // line breaks of the file itself carry no meaning in RTF
                case '\t':
                    emitChar(U'\t');
                    break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) break;
                    emitChar(cp1251().toUnicode[static_cast<unsigned char>(c)]);
                    break;
            }
        }
        return finish();
    }

private:
    struct Group {
        bool skip = false;
        int uc = 1;  // fallback characters that follow each \uN
    };

    bool skipping() const { return !groups_.empty() && groups_.back().skip; }

    void controlWord() {
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        size_t digits = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            // Parameters are 16- or 32-bit; extra digits are read but do not grow the value.
            if (digits < 10) param = param * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
            hasParam = true;
        }
        if (negative) param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiting space
        word_(word, hasParam, param);
    }

    void word_(std::string_view w, bool hasParam, long long param) {
        if (w == "bin") {
            // Binary data of the given length follows; never interpret it as RTF.
            if (hasParam && param > 0) {
                auto n = static_cast<size_t>(param);
                pos_ = n > in_.size() - pos_ ? in_.size() : pos_ + n;
            }
            return;
        }
        if (w == "u") {
            if (!hasParam) return;
            unicode(static_cast<std::int32_t>(param));
            return;
        }
        // A control word ends the fallback of a \uN: fallbacks are written as characters
        // or \'hh escapes, and a paragraph mark must never be swallowed by one.
        skipFallback_ = 0;
        if (w == "uc") {
            if (!groups_.empty())
                groups_.back().uc =
                    hasParam && param >= 0 && param < 100 ? static_cast<int>(param) : 1;
            return;
        }
        if (isSkippedDestination(w)) {
            // The document's own group is never skipped, even when a damaged file names a
            // destination there.
            if (groups_.size() > 1) groups_.back().skip = true;
            return;
        }
        if (w == "par" || w == "line" || w == "sect" || w == "row") {
            endLine();
        } else if (w == "tab" || w == "cell") {
            emitChar(U'\t');
        } else if (w == "emdash") {
            emitChar(U'\u2014');
        } else if (w == "endash") {
            emitChar(U'\u2013');
        } else if (w == "bullet") {
            emitChar(U'\u2022');
        } else if (w == "lquote") {
            emitChar(U'\u2018');
        } else if (w == "rquote") {
            emitChar(U'\u2019');
        } else if (w == "ldblquote") {
            emitChar(U'\u201C');
        } else if (w == "rdblquote") {
            emitChar(U'\u201D');
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            emitChar(U' ');
        }
    }

    void controlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                emitCounted(static_cast<unsigned char>(c));
                break;
            case '\'': {
                int hi = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
                int lo = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
                if (hi < 0 || lo < 0) {
                    // A broken escape: drop it, keep the following text.
                    if (hi >= 0) ++pos_;
                    break;
                }
                pos_ += 2;
                emitCounted(cp1251().toUnicode[hi * 16 + lo]);
                break;
            }
            case '*':
                if (groups_.size() > 1) groups_.back().skip = true;
                break;
            case '~':
                emitCounted(U'\u00A0');
                break;
            case '_':
                emitCounted(U'-');  // non-breaking hyphen, kept as a plain one
                break;
            case '\r':
            case '\n':
                skipFallback_ = 0;
                endLine();  // a backslash before a line break is a paragraph mark
                break;
            case '\t':
                emitCounted(U'\t');
                break;
            default:
                // \- (optional hyphen), \| and \: show nothing; unknown symbols neither.
                if (skipFallback_ > 0) --skipFallback_;
                break;
        }
    }

    void unicode(std::int32_t n) {
        // Parameters are signed 16-bit: characters above U+7FFF come negative.
        if (n < 0) n += 65536;
        if (n < 0 || n > 0xFFFF) n = 0xFFFD;
        auto cp = static_cast<char32_t>(n);
        if (!skipping()) {
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                flushSurrogate();
                highSurrogate_ = cp;
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                if (highSurrogate_) {
                    char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
                    highSurrogate_ = 0;
                    appendUtf8(line_, full);
                } else {
                    appendUtf8(line_, 0xFFFD);
                }
            } else {
                flushSurrogate();
                emitText(cp);
            }
        }
        skipFallback_ = groups_.empty() ? 1 : groups_.back().uc;
    }

    void flushSurrogate() {
        if (highSurrogate_) {
            appendUtf8(line_, 0xFFFD);
            highSurrogate_ = 0;
        }
    }

    // A character that may be part of a \uN fallback.
    void emitCounted(char32_t cp) {
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        emitText(cp);
    }

    void emitChar(char32_t cp) { emitCounted(cp); }

    void emitText(char32_t cp) {
        // Lines never hold line breaks or other control characters, whatever escapes
        // (\'0a, \u13) the file uses; the tab is the one kept.
        if (skipping() || (cp < 0x20 && cp != U'\t') || cp == 0x7F) return;
        flushSurrogate();
        appendUtf8(line_, cp);
    }

    void endLine() {
        if (skipping()) return;
        flushSurrogate();
        lines_.push_back(std::move(line_));
        line_.clear();
    }

    std::vector<std::string> finish() {
        flushSurrogate();
        // The mark that ends the last paragraph adds no line of its own: only text after
        // the last mark makes one more line.
        if (!line_.empty()) lines_.push_back(std::move(line_));
        line_.clear();
        return std::move(lines_);
    }

    std::string_view in_;
    size_t pos_ = 0;
    std::vector<Group> groups_;
    int skipFallback_ = 0;
    char32_t highSurrogate_ = 0;
    std::string line_;
    std::vector<std::string> lines_;
};

std::vector<std::string> ReadPlainLines(std::string_view bytes) {
    bool utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (utf8) bytes.remove_prefix(3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines.push_back(utf8 ? std::string(raw) : fromCp1251(raw));
        start = next;
    }
    return lines;
}

// Next code point of a UTF-8 text; invalid bytes come back as 0xFFFFFFFF, one at a time.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    constexpr char32_t kInvalid = 0xFFFFFFFF;
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return kInvalid;
    }
    if (i + extra > s.size()) return kInvalid;
    for (int k = 0; k < extra; ++k) {
        auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalid;
    i += extra;
    return cp;
}

void AppendHexByte(std::string& out, unsigned char b) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    // \uN takes a signed 16-bit value.
    int v = static_cast<int>(unit);
    if (v > 32767) v -= 65536;
    out += "\\u" + std::to_string(v) + "?";
}

}  // namespace

std::vector<std::string> ReadRtfParagraphs(std::string_view fileBytes) {
    if (fileBytes.substr(0, 5) != "{\\rtf") return ReadPlainLines(fileBytes);
    return RtfReader(fileBytes).run();
}

std::string WriteRtfDocument(const std::vector<std::string>& utf8Lines) {
    const Cp1251Table& table = cp1251();
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
        "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset204 Courier New;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    for (const std::string& line : utf8Lines) {
        size_t i = 0;
        while (i < line.size()) {
            char32_t cp = NextCodePoint(line, i);
            if (cp == '\\' || cp == '{' || cp == '}') {
                out += '\\';
                out += static_cast<char>(cp);
            } else if (cp == '\t') {
                out += "\\tab ";
            } else if (cp == '\n') {
                // A line holding a line break is two paragraphs.
                out += "\\par\r\n";
            } else if (cp == '\r') {
                // dropped: only LF separates lines
            } else if (cp < 0x20 || cp == 0x7F) {
                // other control characters have no place in a list line: dropped
            } else if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (cp == 0xFFFFFFFF) {
                out += '?';
            } else if (auto it = table.fromUnicode.find(cp); it != table.fromUnicode.end()) {
                AppendHexByte(out, it->second);
            } else if (cp >= 0x10000) {
                char32_t v = cp - 0x10000;
                AppendUnicodeEscape(out, 0xD800 + (v >> 10));
                AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
            } else {
                AppendUnicodeEscape(out, cp);
            }
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

namespace {

std::string LineTooLongText(const std::string& path, std::size_t line) {
    return path + ": строка " + std::to_string(line) + " длиннее " +
           std::to_string(kMaxTextListLineChars) + " символов";
}

}  // namespace

std::vector<std::string> ReadTextListFile(const std::string& path) {
    return GuardMemory(path, [&] {
        Bytes data = ReadWholeFile(path);
        std::vector<std::string> lines;
        try {
            lines = ReadRtfParagraphs(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        } catch (const TravikError& e) {
            throw TravikError(path + ": " + e.what());
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines go into list boxes whole; one of megabytes would stall the window.
            if (lines[i].size() > kMaxTextListLineChars &&
                static_cast<std::size_t>(charCount(lines[i])) > kMaxTextListLineChars)
                throw TravikError(LineTooLongText(path, i + 1));
        }
        return lines;
    });
}

std::string TextListDocument(const std::string& path, const std::vector<std::string>& utf8Lines) {
    // Counted as the reader will see them: a line break inside a line starts a paragraph.
    std::size_t paragraph = 0;
    for (const std::string& line : utf8Lines) {
        std::size_t start = 0;
        for (;;) {
            ++paragraph;
            const std::size_t end = std::min(line.find('\n', start), line.size());
            const std::string_view part = std::string_view(line).substr(start, end - start);
            if (part.size() > kMaxTextListLineChars &&
                static_cast<std::size_t>(charCount(part)) > kMaxTextListLineChars)
                throw TravikError(LineTooLongText(path, paragraph));
            if (end == line.size()) break;
            start = end + 1;
        }
    }
    return WriteRtfDocument(utf8Lines);
}

void WriteTextListFile(const std::string& path, const std::vector<std::string>& utf8Lines) {
    ReplaceFile(path, TextListDocument(path, utf8Lines));
}

}  // namespace travik
