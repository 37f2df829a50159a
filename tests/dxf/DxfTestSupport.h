// Reading back what the DXF writers wrote: the lines, and the entities as type plus
// (trimmed code, value) pairs, so tests can name the entities and points they expect.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dxf/DxfEntities.h"

namespace travik::test {

inline std::vector<std::string> DxfLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

inline std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

struct Entity {
    std::string Type;
    std::vector<std::pair<int, std::string>> Groups;  // after the type line
    std::string Get(int code, int nth = 0) const {
        for (const auto& [c, v] : Groups)
            if (c == code && nth-- == 0) return Trim(v);
        return "<none>";
    }
    double Num(int code, int nth = 0) const { return std::stod(Get(code, nth)); }
    int Count(int code) const {
        int n = 0;
        for (const auto& g : Groups) n += g.first == code;
        return n;
    }
};

// Every "0" group opens an entity (VERTEX and SEQEND included).
inline std::vector<Entity> DxfEntities(const std::string& text) {
    const std::vector<std::string> lines = DxfLines(text);
    std::vector<Entity> out;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        if (code == 0)
            out.push_back(Entity{lines[i + 1], {}});
        else if (!out.empty())
            out.back().Groups.emplace_back(code, lines[i + 1]);
    }
    return out;
}

// The entity types in order (a polyline's head ends with " 0", which opens its first vertex).
inline std::vector<std::string> Types(const std::vector<Entity>& es) {
    std::vector<std::string> t;
    for (const Entity& e : es) t.push_back(e.Type);
    return t;
}

// A line entity's ends.
struct Seg4 {
    int x1, y1, x2, y2;
    bool operator==(const Seg4&) const = default;
};
inline std::vector<Seg4> LinesOf(const std::vector<Entity>& es) {
    std::vector<Seg4> out;
    for (const Entity& e : es)
        if (e.Type == "LINE")
            out.push_back({static_cast<int>(e.Num(10)), static_cast<int>(e.Num(20)),
                           static_cast<int>(e.Num(11)), static_cast<int>(e.Num(21))});
    return out;
}

// Writes with one context and gives back the text.
struct Capture {
    DxfWriter w;
    DxfContext c{w};
    Capture(int scale = 2000, bool byLayer = true) {
        c.ExportScale = scale;
        c.ColorByLayer = byLayer;
        c.EntityLayer = "L";
        c.EntityColor = "3";
    }
    std::string Text() const { return w.Output(); }
    std::vector<std::string> Lines() const { return DxfLines(w.Output()); }
    std::vector<Entity> Entities() const { return DxfEntities(w.Output()); }
};

}  // namespace travik::test
