// Bounds-checked little-endian reader and writer.
#include "platform/BinaryIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Codec.h"
#include "platform/Error.h"

namespace travik {

// Loads regular files whole into memory and moves little-endian fields between byte buffers and
// values. BinaryReader walks a buffer from front to back: a typed read first has need check the
// bytes left, then moves pos_ on, so fields must be read in the order they were laid down. What
// cannot be read ends in fail, which throws a TravikError naming the source and the offset.
// BinaryWriter appends the matching layouts to data_, and text is UTF-8 on the program's side and
// Windows-1251 in the bytes.
void RequireRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw TravikError("Не удается открыть файл " + path);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) throw TravikError("Не удается открыть файл " + path + ": это не обычный файл");
}

Bytes ReadWholeFile(const std::string& path) {
    // Opened without waiting and read only when it is a regular file: a FIFO where a file
    // should be would hold the program until something writes into it, and a folder has
    // no size to read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw TravikError("Не удается открыть файл " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw TravikError("Не удается открыть файл " + path + ": это не обычный файл");
    }
    Bytes data;
    // The buffer is sized from fstat and its allocation may throw; fd is a bare descriptor that
    // nothing else closes, so it is closed here before the exception goes on.
    try {
        data = GuardMemory(path, [&] { return Bytes(static_cast<size_t>(st.st_size)); });
    } catch (...) {
        ::close(fd);
        throw;
    }
    size_t have = 0;
    // One read may return fewer bytes than asked, so the loop goes on from have and retries after
    // a signal. A file that shrank since fstat gives 0 and ends the loop short, which is reported
    // once fd is closed. An empty file never enters the loop.
    while (have < data.size()) {
        const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have != data.size()) throw TravikError("Ошибка чтения файла " + path);
    return data;
}

// Keeps only a pointer into data, so the bytes must outlive the reader.
BinaryReader::BinaryReader(const Bytes& data, std::string source)
    : data_(data.data()), size_(data.size()), source_(std::move(source)) {}

// For a slice of a larger buffer: base is added only to the offset in messages, which then counts
// from the start of the whole.
BinaryReader::BinaryReader(const std::uint8_t* data, size_t size, std::string source,
                           size_t base)
    : data_(data), size_(size), base_(base), source_(std::move(source)) {}

void BinaryReader::fail(const std::string& what) const {
    throw TravikError(source_ + ": " + what + " (смещение " + std::to_string(base_ + pos_) + ")");
}

void BinaryReader::need(size_t n, const char* what) {
    // Compared with what is left, not as pos_ + n, which could wrap for a huge n; pos_ never
    // exceeds size_, so the subtraction cannot.
    if (n > size_ - pos_) fail(std::string("запись обрывается в поле ") + what);
}

std::int32_t BinaryReader::int32() {
    need(4, "int32");
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // run into the sign bit of an int. Bytes FF FF FF FF come out as -1.
    std::uint32_t v = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 |
                      std::uint32_t(data_[pos_ + 2]) << 16 | std::uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

std::int16_t BinaryReader::int16() {
    need(2, "int16");
    std::uint16_t v = std::uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return static_cast<std::int16_t>(v);
}

std::uint8_t BinaryReader::uint8() {
    need(1, "uint8");
    return data_[pos_++];
}

double BinaryReader::finite64(const char* field) {
    const size_t at = pos_;
    const double d = float64();
    if (!std::isfinite(d)) {
        // float64 has already moved past the field; stepping back makes the message give the
        // offset where the field starts.
        pos_ = at;
        fail(std::string("поле ") + field + " не конечное число (" + (std::isnan(d) ? "NaN" : "бесконечность") + ")");
    }
    return d;
}

double BinaryReader::float64() {
    need(8, "double");
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | data_[pos_ + i];
    pos_ += 8;
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

double BinaryReader::extended80() {
    need(10, "extended");
    std::uint64_t mant = 0;
    for (int i = 7; i >= 0; --i) mant = mant << 8 | data_[pos_ + i];
    std::uint16_t se = std::uint16_t(data_[pos_ + 8] | data_[pos_ + 9] << 8);
    pos_ += 10;
    bool neg = se & 0x8000;
    int exp = se & 0x7FFF;
    if (exp == 0 && mant == 0) return neg ? -0.0 : 0.0;
    if (exp == 0x7FFF) return neg ? -HUGE_VAL : HUGE_VAL;
    // The mantissa carries its leading 1 explicitly at bit 63, hence the extra 63 beside the bias
    // 16383. For 1.0 the mantissa is 2^63 and exp is 16383, so 2^63 is scaled by 2^-63.
    double v = std::ldexp(static_cast<double>(mant), exp - 16383 - 63);
    return neg ? -v : v;
}

std::string BinaryReader::bytes(size_t n) {
    need(n, "bytes");
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

void BinaryReader::skip(size_t n) {
    need(n, "bytes");
    pos_ += n;
}

std::string BinaryReader::countedString(int maxL, const char* field) {
    std::int32_t L = int32();
    // L counts the length byte as well as the text, so 1 is an empty string and 0 is refused.
    if (L < 1 || L > maxL)
        fail(std::string("недопустимая длина строки ") + std::to_string(L) + " в поле " + field);
    need(static_cast<size_t>(L), field);
    size_t count = data_[pos_];
    if (count > static_cast<size_t>(L - 1)) count = static_cast<size_t>(L - 1);
    std::string raw(reinterpret_cast<const char*>(data_ + pos_ + 1), count);
    // Moves by L whatever the length byte said, so the next field is found even when the text is
    // shorter. With L = 4 and a length byte of 9, three characters are taken and four bytes
    // passed.
    pos_ += static_cast<size_t>(L);
    return fromCp1251(raw);
}

// The field always takes capacity + 1 bytes; those after the counted text are passed over unread.
std::string BinaryReader::shortString(int capacity, const char* field) {
    need(static_cast<size_t>(capacity) + 1, field);
    size_t count = data_[pos_];
    if (count > static_cast<size_t>(capacity)) count = static_cast<size_t>(capacity);
    std::string raw(reinterpret_cast<const char*>(data_ + pos_ + 1), count);
    pos_ += static_cast<size_t>(capacity) + 1;
    return fromCp1251(raw);
}

void BinaryWriter::int32(std::int32_t v) {
    std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void BinaryWriter::int16(std::int16_t v) {
    std::uint16_t u = static_cast<std::uint16_t>(v);
    data_.push_back(static_cast<std::uint8_t>(u));
    data_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void BinaryWriter::uint8(std::uint8_t v) { data_.push_back(v); }

void BinaryWriter::float64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) data_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void BinaryWriter::extended80(double v) {
    std::uint64_t mant = 0;
    std::uint16_t se = 0;
    if (std::signbit(v)) se = 0x8000;
    double a = std::fabs(v);
    if (a != 0.0) {
        if (std::isinf(a) || std::isnan(a)) {
            se |= 0x7FFF;
            mant = std::isnan(a) ? 0xC000000000000000ull : 0x8000000000000000ull;
        } else {
            int e;
            double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
            // Scaling m by 2^64 puts its top bit at bit 63, where the format keeps the leading 1,
            // and the exponent drops by one to match. For 1.0, m is 0.5 and e is 1: mant is 2^63
            // and the stored exponent 16383.
            mant = static_cast<std::uint64_t>(std::ldexp(m, 64));
            se |= static_cast<std::uint16_t>(e - 1 + 16383);
        }
    }
    for (int i = 0; i < 8; ++i) data_.push_back(static_cast<std::uint8_t>(mant >> (8 * i)));
    data_.push_back(static_cast<std::uint8_t>(se));
    data_.push_back(static_cast<std::uint8_t>(se >> 8));
}

void BinaryWriter::bytes(std::string_view raw) { data_.insert(data_.end(), raw.begin(), raw.end()); }

void BinaryWriter::zeros(size_t n) { data_.insert(data_.end(), n, 0); }

static std::string encodeField(std::string_view utf8, int room, const char* field,
                               const std::string& target) {
    auto win = toCp1251(utf8);
    std::string where = target.empty() ? std::string() : target + ": ";
    if (!win) throw TravikError(where + "текст поля " + field + " содержит символы вне кодировки Windows-1251");
    // Measured after the conversion, since a Cyrillic letter takes two bytes in UTF-8 but one
    // here. Text that is too long is refused, not cut, and nothing has been appended yet.
    if (static_cast<int>(win->size()) > room)
        throw TravikError(where + "текст поля " + field + " длиннее " + std::to_string(room) + " символов");
    return *win;
}

void BinaryWriter::countedString(std::string_view utf8, int maxL, const char* field) {
    std::string win = encodeField(utf8, maxL - 1, field, target_);
    // The length byte is counted in, as the reader expects: five characters are written as 6, then
    // 5, then the text.
    int32(static_cast<std::int32_t>(win.size() + 1));
    uint8(static_cast<std::uint8_t>(win.size()));
    bytes(win);
}

void BinaryWriter::shortString(std::string_view utf8, int capacity, const char* field) {
    std::string win = encodeField(utf8, capacity, field, target_);
    uint8(static_cast<std::uint8_t>(win.size()));
    bytes(win);
    // Pads the field to its fixed capacity + 1 bytes; encodeField has already held the text to
    // capacity, so the difference cannot wrap. Three characters in a capacity of 10 get seven
    // zeros.
    zeros(static_cast<size_t>(capacity) - win.size());
}

}  // namespace travik
