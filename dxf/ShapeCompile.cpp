/*
 * Turns shape source text into one binary string in two passes. The first reads line by line: a
 * "*" header opens a shape in a map keyed by number, and the lines after it append their bytes to
 * that shape until the next header or the end of the text. The second writes the signature, the
 * number range and count, an index and then the shape data. A malformed header or byte, a repeated
 * number, or a wrong length throws, so a result is returned only when the whole source was
 * accepted.
 */
#include "dxf/ShapeCompile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <vector>

#include "platform/Error.h"

namespace travik {

namespace {

struct Shape {
    std::string Name;
    std::string Bytes;
};

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// One value of a definition: "040" hexadecimal, "-3" or "12" decimal.
bool ParseByte(std::string word, char& out) {
    word = Trim(word);
    if (word.empty()) return false;
    const bool negative = word[0] == '-';
    std::string digits = negative ? word.substr(1) : word;
    if (digits.empty()) return false;
    // A lone "0" stays decimal; the prefix needs a second digit, so "040" gives 64 and "40" gives
    // 40.
    const bool hex = digits.size() > 1 && digits[0] == '0';
    int v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return false;
    if (negative) v = -v;
    // Signed and unsigned readings share one byte: -3 and 253 are both stored as 0xFD.
    if (v < -128 || v > 255) return false;
    out = static_cast<char>(v);
    return true;
}

// Low byte first: 300 goes out as 0x2C, 0x01.
void U16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string CompileShx(const std::string& shpText, const std::string& source) {
    std::map<unsigned, Shape> shapes;
    std::istringstream in(shpText);
    std::string line;
    Shape* current = nullptr;
    unsigned currentNumber = 0;
    std::size_t declared = 0;
    // Checks the shape just finished, so it has to run before `current` moves on and once more
    // after the last line. Before the first header there is nothing to check.
    auto close = [&] {
        if (!current) return;
        const std::string what = source + ": форма " + std::to_string(currentNumber) + " (" +
                                 current->Name + ")";
        if (current->Bytes.size() != declared)
            throw TravikError(what + ": байтов " + std::to_string(current->Bytes.size()) +
                              ", а объявлено " + std::to_string(declared));
        if (current->Bytes.empty() || current->Bytes.back() != 0)
            throw TravikError(what + ": нет завершающего 0");
    };
    while (std::getline(in, line)) {
        if (const std::size_t c = line.find(";;"); c != std::string::npos) line.erase(c);
        line = Trim(line);
        if (line.empty()) continue;
        if (line[0] == '*') {
            close();
            std::vector<std::string> head;
            std::stringstream fields(line.substr(1));
            std::string f;
            while (std::getline(fields, f, ',')) head.push_back(Trim(f));
            int number = 0, bytes = 0;
            if (head.size() < 3 ||
                std::from_chars(head[0].data(), head[0].data() + head[0].size(), number).ec != std::errc() ||
                std::from_chars(head[1].data(), head[1].data() + head[1].size(), bytes).ec != std::errc() ||
                number <= 0 || number > 0xFFFF || bytes <= 0 || bytes > 2000)
                throw TravikError(source + ": неверный заголовок формы '" + line + "'");
            // Must come before the `shapes[...]` below, which would hand back the existing shape
            // and let new bytes join the old ones.
            if (shapes.count(static_cast<unsigned>(number)))
                throw TravikError(source + ": форма " + head[0] + " повторяется");
            currentNumber = static_cast<unsigned>(number);
            current = &shapes[currentNumber];
            current->Name = head[2];
            declared = static_cast<std::size_t>(bytes);
            continue;
        }
        if (!current) throw TravikError(source + ": байты вне формы: '" + line + "'");
        std::string flat;
        for (char ch : line) flat += ch == '(' || ch == ')' ? ' ' : ch;
        std::stringstream words(flat);
        std::string w;
        // A comma ending the line yields no extra word, so a definition may continue on the next
        // line; an empty word between two commas throws.
        while (std::getline(words, w, ',')) {
            char b = 0;
            if (!ParseByte(w, b))
                throw TravikError(source + ": форма " + std::to_string(currentNumber) +
                                  ": неверный байт '" + Trim(w) + "'");
            current->Bytes += b;
        }
    }
    close();
    if (shapes.empty()) throw TravikError(source + ": нет ни одной формы");

    std::string out = "AutoCAD-86 shapes 1.0\r\n\x1a";
    // The map is ordered by number, so its first and last keys are the lowest and highest.
    U16(out, shapes.begin()->first);
    U16(out, shapes.rbegin()->first);
    U16(out, static_cast<unsigned>(shapes.size()));
    for (const auto& [number, s] : shapes) {
        U16(out, number);
        // The length covers the name, its closing zero and the bytes: "BOX" with 5 bytes gives 9.
        U16(out, static_cast<unsigned>(s.Name.size() + 1 + s.Bytes.size()));
    }
    // Same order as the index, which holds lengths but no offsets.
    for (const auto& [number, s] : shapes) {
        out += s.Name;
        out += '\0';
        out += s.Bytes;
    }
    return out + "EOF";
}

}  // namespace travik
