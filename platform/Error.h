// The one exception type of the program's readers, writers and commands.
// It carries the text to show the operator: the file's path and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace travik {

class TravikError : public std::runtime_error {
public:
    explicit TravikError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace travik
