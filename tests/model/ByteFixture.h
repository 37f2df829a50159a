// Hand-built byte fixtures for the file format tests: little-endian values appended by
// hand, independent of the program's own writer, so that a fault in the writer cannot hide
// in the fixture.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/TempDir.h"

namespace travik::test {

struct ByteFixture {
    std::vector<std::uint8_t> b;

    ByteFixture& raw(std::initializer_list<int> bytes) {
        for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ByteFixture& i32(std::int32_t v) {
        std::uint32_t u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteFixture& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ByteFixture& f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    // A counted string already in cp1251: L = length + 1, the length byte, the bytes.
    ByteFixture& str(const std::string& cp1251) {
        i32(static_cast<std::int32_t>(cp1251.size() + 1));
        u8(static_cast<int>(cp1251.size()));
        for (char c : cp1251) b.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    size_t size() const { return b.size(); }
};

// Overwrites the four little-endian bytes at `at` with v: how the malformed cases spoil a
// length or a count inside a fixture.
inline void Put32(std::vector<std::uint8_t>& b, size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i));
}

// Overwrites the eight bytes at `at` with the double v: how the malformed cases put a
// number that is no number into a coordinate.
inline void Put64(std::vector<std::uint8_t>& b, size_t at, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void PutFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace travik::test
