// Shared check of the file-format fuzz targets: whatever a reader accepts, writing it and
// reading it back must settle on one byte form (the formats lose nothing on a second pass:
// cut font names and widened bytes are already cut after the first).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Error.h"

namespace travik::fuzz {

using Bytes = std::vector<std::uint8_t>;

// `pass` decodes the given bytes and encodes the result; it returns nothing when the bytes
// are refused (TravikError) or the decoded data cannot be written.
inline std::optional<Bytes> Pass(const std::function<Bytes(const std::uint8_t*, size_t)>& pass,
                                 const std::uint8_t* data, size_t size) {
    try {
        return pass(data, size);
    } catch (const TravikError&) {
        return std::nullopt;
    }
}

inline void CheckRoundTrip(const std::function<Bytes(const std::uint8_t*, size_t)>& pass,
                           const std::uint8_t* data, size_t size) {
    auto first = Pass(pass, data, size);
    if (!first) return;
    auto second = Pass(pass, first->data(), first->size());
    if (!second) {
        std::fprintf(stderr, "our own output was refused\n");
        std::abort();
    }
    auto third = Pass(pass, second->data(), second->size());
    if (!third || *third != *second) {
        std::fprintf(stderr, "write/read does not settle\n");
        std::abort();
    }
}

}  // namespace travik::fuzz
