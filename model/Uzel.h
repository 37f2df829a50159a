// A node: a point that line ends snap to and are tied to by number.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace travik {

struct TUzel {
    std::int32_t Number = 0;
    double X = 0;
    double Y = 0;
    std::int32_t LinkCount = -1;  // no links are recorded
    std::vector<std::int32_t> Links;
    bool operator==(const TUzel&) const = default;
};

using NodeListT = std::vector<std::unique_ptr<TUzel>>;

}  // namespace travik
