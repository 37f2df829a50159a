// The one exception type of the program's readers, writers and commands.
// It carries the text to show the operator: the file's path and what is wrong.
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace travik {

class TravikError : public std::runtime_error {
public:
    explicit TravikError(const std::string& message) : std::runtime_error(message) {}
};

// The text for a file that does not fit in the memory left.
inline std::string OutOfMemoryText(const std::string& path) {
    return path + ": недостаточно памяти для чтения файла";
}

// Runs `read`, a reader of the file at `path`, so that running out of memory on the way
// (a file larger than the memory left, a size in it beyond any cap) comes out as the usual
// error naming the file: commands report it and the program goes on.
template <class Read>
decltype(auto) GuardMemory(const std::string& path, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const std::bad_alloc&) {
        throw TravikError(OutOfMemoryText(path));
    } catch (const std::length_error&) {
        throw TravikError(OutOfMemoryText(path));
    }
}

}  // namespace travik
