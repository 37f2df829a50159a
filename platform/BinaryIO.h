// Little-endian record reading and writing with bounds checks, and the counted
// strings of the map's record files (int32 L, then L bytes: a length byte and the text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

using Bytes = std::vector<std::uint8_t>;

// The bytes as the text the file writers take.
inline std::string_view AsText(const Bytes& b) {
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
}

// Reads the whole file; throws TravikError naming the path when it cannot.
Bytes ReadWholeFile(const std::string& path);

// Throws TravikError unless `path` is a regular file, without waiting on it: a FIFO would
// hold a reader until something writes into it. For readers that open a file themselves.
void RequireRegularFile(const std::string& path);

// Reads from a byte buffer. Every read checks that the field lies inside the buffer and
// throws TravikError ("<source>: ...") otherwise; nothing trusts a length read from disk.
class BinaryReader {
public:
    BinaryReader(const Bytes& data, std::string source);
    // base: the offset of data[0] in the file, for the offsets the errors name.
    BinaryReader(const std::uint8_t* data, size_t size, std::string source, size_t base = 0);

    bool atEnd() const { return pos_ >= size_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    const std::string& source() const { return source_; }

    std::int32_t int32();
    std::uint8_t uint8();
    std::int16_t int16();
    double float64();
    // A double that must be a finite number (a coordinate): NaN and the infinities are
    // refused, naming the field, at the field's offset.
    double finite64(const char* field);
    // Delphi's 10-byte x87 extended real, converted to double.
    double extended80();
    std::string bytes(size_t n);  // raw bytes
    void skip(size_t n);

    // int32 L (1..maxL), then L bytes; the first byte is the character count. The text is
    // returned in UTF-8. A count byte larger than L - 1 is cut to L - 1.
    std::string countedString(int maxL, const char* field);
    // A length byte and `capacity` bytes of room (a fixed-size short string field).
    std::string shortString(int capacity, const char* field);

    [[noreturn]] void fail(const std::string& what) const;

private:
    void need(size_t n, const char* what);
    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    size_t base_ = 0;
    std::string source_;
};

// Appends little-endian values to a byte buffer.
class BinaryWriter {
public:
    explicit BinaryWriter(std::string target = {}) : target_(std::move(target)) {}

    void int32(std::int32_t v);
    void uint8(std::uint8_t v);
    void int16(std::int16_t v);
    void float64(double v);
    void extended80(double v);
    void bytes(std::string_view raw);
    void zeros(size_t n);

    // Writes the text in cp1251 as int32 L, length byte, characters. Throws TravikError when
    // the text has characters outside cp1251 or more than maxL - 1 characters.
    void countedString(std::string_view utf8, int maxL, const char* field);
    // A length byte and exactly `capacity` bytes (padded with zeros).
    void shortString(std::string_view utf8, int capacity, const char* field);

    const Bytes& data() const { return data_; }
    Bytes& data() { return data_; }

private:
    Bytes data_;
    std::string target_;
};

}  // namespace travik
