/*
 * Joins slices by scanning their PDF text, without a full PDF parser. A Slice reads one file's
 * cross-reference table and hands out objects as views into the caller's bytes, which must
 * therefore stay in place until the join returns. The join gives each slice its own range of
 * object numbers, rewrites references to match, turns page contents into forms and adds new pages
 * that draw those forms in slice order. Writer sends the result on as it grows and notes where
 * each object starts, since the table written at the end needs those positions.
 */
#include "print/PdfJoin.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/Error.h"

namespace travik {

namespace {

// Being noreturn, it lets callers use an optional right after the check that calls it.
[[noreturn]] void Bad(const std::string& why) {
    throw TravikError("PDF: куски страницы не соединены: " + why);
}

bool IsDelimiter(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']' || c == '<' ||
           c == '>' || c == '/' || c == '(' || c == ')';
}

// Skips blanks and reads a decimal integer. `at` moves only on success, so a caller can try
// another reading from the same place; a number too large for long long counts as none.
std::optional<long long> NumberAt(std::string_view s, std::size_t& at) {
    std::size_t i = at;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (ec != std::errc() || end == s.data() + i) return std::nullopt;
    at = static_cast<std::size_t>(end - s.data());
    return v;
}

// "N G R" at `at` (after blanks): N, and `at` past it.
std::optional<long long> RefAt(std::string_view s, std::size_t& at) {
    std::size_t i = at;
    const auto n = NumberAt(s, i);
    // The generation has to be there but is dropped.
    if (!n || !NumberAt(s, i)) return std::nullopt;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // The R must stand alone: "12 0 R/X" gives 12 and leaves `at` on the slash, while "1 0 RG" is
    // no reference.
    if (i >= s.size() || s[i] != 'R' || (i + 1 < s.size() && !IsDelimiter(s[i + 1])))
        return std::nullopt;
    at = i + 1;
    return n;
}

// Where the value of a key of a dictionary begins (the key followed by a delimiter).
std::optional<std::size_t> KeyValue(std::string_view dict, std::string_view key) {
    // A hit that is only the start of a longer key is passed over: looking for /Length in
    // "/Length1 5 /Length 9" refuses the first, followed by '1', and returns the place after the
    // second. Nesting is not looked at, so the first match at any depth wins.
    for (std::size_t at = dict.find(key); at != std::string_view::npos; at = dict.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        if (end < dict.size() && IsDelimiter(dict[end])) return end;
    }
    return std::nullopt;
}

// One object of a slice: its dictionary (or whole body) and its stream's bytes, if any.
struct Object {
    std::string_view dict;
    std::optional<std::string_view> stream;
};

// One slice, indexed by object number. The constructor fills the offsets first, because following
// the trailer to the catalogue, the page tree and the pages already goes through Get.
class Slice {
public:
    explicit Slice(std::string_view bytes) : bytes_(bytes) {
        // The last occurrence is the one wanted, as stream data earlier in the file may hold the
        // same word.
        const std::size_t sx = bytes.rfind("startxref");
        if (sx == std::string_view::npos) Bad("нет startxref");
        std::size_t at = sx + 9;
        const auto xref = NumberAt(bytes, at);
        if (!xref || *xref <= 0 || static_cast<std::size_t>(*xref) >= bytes.size() ||
            bytes.substr(static_cast<std::size_t>(*xref), 4) != "xref")
            Bad("нет таблицы xref");
        at = static_cast<std::size_t>(*xref) + 4;
        // Both calls move `at`, so the first number is read before the count. Only a table
        // starting at object 0 is taken, which lets an entry's place serve as its object number;
        // the upper bound limits the allocation below.
        const auto first = NumberAt(bytes, at), count = NumberAt(bytes, at);
        if (!first || *first != 0 || !count || *count <= 0 || *count > 10'000'000) Bad("таблица xref");
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        // npos marks a number with no object in use; Has tests for it.
        offsets_.assign(static_cast<std::size_t>(*count), std::string_view::npos);
        // Entries are a fixed 20 bytes: in "0000000015 00000 n \n" the offset is 15 and the letter
        // at index 17 tells used (n) from free (f).
        for (long long n = 0; n < *count; ++n, at += 20) {
            if (at + 20 > bytes.size()) Bad("таблица xref");
            const std::string_view entry = bytes.substr(at, 20);
            std::size_t i = 0;
            const auto offset = NumberAt(entry, i);
            if (!offset) Bad("таблица xref");
            if (entry[17] == 'n') offsets_[static_cast<std::size_t>(n)] = static_cast<std::size_t>(*offset);
        }
        // The count is above zero, so at least one entry was passed and stepping back 20 bytes
        // stays inside the table.
        const std::size_t trailer = bytes.find("trailer", at - 20);
        if (trailer == std::string_view::npos) Bad("нет trailer");
        const std::string_view t = bytes.substr(trailer);
        root_ = RefOf(t, "/Root");
        info_ = RefOf(t, "/Info");
        const Object catalog = Get(root_);
        pages_ = RefOf(catalog.dict, "/Pages");
        const Object pages = Get(pages_);
        const auto kids = KeyValue(pages.dict, "/Kids");
        if (!kids) Bad("нет /Kids");
        // The kids are taken as the pages themselves, in order, so the tree must be flat. Reading
        // stops at the first thing that is not a reference, normally the closing bracket.
        std::size_t i = pages.dict.find('[', *kids);
        if (i == std::string_view::npos) Bad("/Kids");
        ++i;
        while (const auto kid = RefAt(pages.dict, i)) pageList_.push_back(*kid);
    }

    // One more than the highest object number, free ones included; the join uses it as the width
    // of the slice's number range.
    std::size_t Size() const { return offsets_.size(); }
    bool Has(long long n) const {
        return n >= 0 && static_cast<std::size_t>(n) < offsets_.size() &&
               offsets_[static_cast<std::size_t>(n)] != std::string_view::npos;
    }
    long long Root() const { return root_; }
    long long Info() const { return info_; }
    long long Pages() const { return pages_; }
    const std::vector<long long>& PageList() const { return pageList_; }
    // Everything before the line of the first object. In "%PDF-1.4\n1 0 obj" the newline at index
    // 8 is the last before " 0 obj", so the header is the first 9 bytes.
    std::string_view Header() const {
        const std::size_t first = bytes_.find(" 0 obj");
        const std::size_t line = first == std::string_view::npos ? 0 : bytes_.rfind('\n', first);
        if (line == std::string_view::npos || line == 0) Bad("нет заголовка");
        return bytes_.substr(0, line + 1);
    }

    // Finds an object by its offset and checks that its own number stands there, with generation
    // 0. The views returned point into the slice.
    Object Get(long long n) const {
        if (!Has(n)) Bad("нет объекта " + std::to_string(n));
        const std::size_t at = offsets_[static_cast<std::size_t>(n)];
        const std::string head = std::to_string(n) + " 0 obj";
        if (bytes_.substr(at, head.size()) != head) Bad("объект " + std::to_string(n));
        const std::size_t from = at + head.size();
        const std::size_t end = bytes_.find("endobj", from);
        const std::size_t stream = bytes_.find("stream", from);
        // A "stream" found beyond "endobj" belongs to a later object, so this one has none and its
        // whole body is returned.
        if (stream == std::string_view::npos || (end != std::string_view::npos && stream > end)) {
            if (end == std::string_view::npos) Bad("объект " + std::to_string(n));
            return {bytes_.substr(from, end - from), std::nullopt};
        }
        // The dictionary ends where "stream" begins; its data, /Length bytes after the end
        // of that line, may hold any bytes.
        const std::string_view dict = bytes_.substr(from, stream - from);
        std::size_t data = stream + 6;
        // The keyword's line may end in CR LF or LF; the data starts right after the LF.
        if (data < bytes_.size() && bytes_[data] == '\r') ++data;
        if (data >= bytes_.size() || bytes_[data] != '\n') Bad("поток " + std::to_string(n));
        ++data;
        const auto lengthAt = KeyValue(dict, "/Length");
        if (!lengthAt) Bad("поток без /Length");
        std::size_t i = *lengthAt;
        long long length = 0;
        // The reference is tried first, since "7 0 R" also begins with a plain number and would be
        // read as length 7. A failed try leaves `i` where it was for the direct number.
        if (const auto ref = RefAt(dict, i)) {
            const Object l = Get(*ref);
            std::size_t k = 0;
            const auto v = NumberAt(l.dict, k);
            if (!v) Bad("/Length");
            length = *v;
        } else if (const auto v = NumberAt(dict, i)) {
            length = *v;
        } else {
            Bad("/Length");
        }
        // A length running past the slice is refused before the view is cut.
        if (length < 0 || data + static_cast<std::size_t>(length) > bytes_.size()) Bad("/Length");
        return {dict, bytes_.substr(data, static_cast<std::size_t>(length))};
    }

    // Throws both when the key is absent and when its value is not a reference; the 0 given to `i`
    // is never read from in the first case.
    long long RefOf(std::string_view dict, std::string_view key) const {
        const auto at = KeyValue(dict, key);
        std::size_t i = at.value_or(0);
        const auto ref = at ? RefAt(dict, i) : std::nullopt;
        if (!ref) Bad("нет " + std::string(key));
        return *ref;
    }

private:
    std::string_view bytes_;
    std::vector<std::size_t> offsets_;
    long long root_ = 0, info_ = 0, pages_ = 0;
    std::vector<long long> pageList_;
};

// A dictionary with every reference "N G R" moved on by `by` object numbers.
std::string Renumbered(std::string_view dict, long long by) {
    std::string out;
    out.reserve(dict.size() + 16);
    std::size_t i = 0;
    while (i < dict.size()) {
        const bool starts = std::isdigit(static_cast<unsigned char>(dict[i])) &&
                            (i == 0 || IsDelimiter(dict[i - 1]));
        // Object 0 is the head of the free list and never a target, so numbers starting with 0 are
        // copied unchanged.
        if (starts && dict[i] != '0') {
            std::size_t at = i;
            if (const auto ref = RefAt(dict, at)) {
                // Generation 0 matches the heading Writer gives each object.
                out += std::to_string(*ref + by) + " 0 R";
                i = at;
                continue;
            }
        }
        out += dict[i++];
    }
    return out;
}

// The value of a key up to the end of its line (a page's /MediaBox, a stream's /Filter).
std::string LineValue(std::string_view dict, std::string_view key) {
    const auto at = KeyValue(dict, key);
    // An absent key gives an empty string: the join then leaves /Filter out, but stops for a
    // missing /MediaBox.
    if (!at) return {};
    std::size_t end = dict.find_first_of("\r\n", *at);
    if (end == std::string_view::npos) end = dict.size();
    std::string v(dict.substr(*at, end - *at));
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.erase(v.begin());
    // A value the dictionary's end closes on the same line.
    if (v.size() >= 2 && v.compare(v.size() - 2, 2, ">>") == 0 && v.find("<<") == std::string::npos)
        v.resize(v.size() - 2);
    return v;
}

// The joined file, handed on piece by piece: the small parts gathered, a stream's bytes
// passed straight on.
class Writer {
public:
    // The header goes out at once. Only a reference to `write` is kept, so the function must
    // outlive the writer.
    Writer(std::string_view header, const std::function<void(std::string_view)>& write)
        : write_(write) {
        Put(header);
    }
    void Object(long long n, std::string_view body, std::optional<std::string_view> stream = {}) {
        // Objects may come in any order of numbers; those skipped over keep offset 0, which means
        // free. No real object can start at 0, because the header is there.
        if (static_cast<std::size_t>(n) >= offsets_.size()) offsets_.resize(static_cast<std::size_t>(n) + 1, 0);
        // The position in the whole file: bytes already handed on plus those still gathered.
        offsets_[static_cast<std::size_t>(n)] = at_ + out_.size();
        out_ += std::to_string(n) + " 0 obj\n";
        out_ += body;
        if (stream) {
            out_ += "stream\n";
            Put(*stream);
            // The newline before "endstream" is not part of the data and is not counted in
            // /Length.
            out_ += "\nendstream\n";
        }
        out_ += "endobj\n";
        // Small objects are gathered to about 64 KiB, which spares a call of `write` for each.
        if (out_.size() > (1 << 16)) Flush();
    }
    void Finish(long long root, long long info) {
        const std::size_t xref = at_ + out_.size();
        const std::size_t size = offsets_.size();
        out_ += "xref\n0 " + std::to_string(size) + "\n";
        // The free entries in a list, each naming the next.
        std::vector<std::size_t> next(size, 0);
        std::size_t last = 0;
        // With 2 and 4 free out of five entries, entry 0 names 2, 2 names 4, and 4 names 0, which
        // closes the list.
        for (std::size_t n = 1; n < size; ++n)
            if (offsets_[n] == 0) next[last] = n, last = n;
        char entry[32];
        for (std::size_t n = 0; n < size; ++n) {
            // Both formats must give exactly 20 bytes, as readers find an entry by its number
            // times 20. Entry 0 carries generation 65535, as the format asks.
            if (n == 0 || offsets_[n] == 0)
                std::snprintf(entry, sizeof entry, "%010zu %05d f \n", next[n], n == 0 ? 65535 : 1);
            else
                std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[n]);
            out_ += entry;
            if (out_.size() > (1 << 16)) Flush();
        }
        out_ += "trailer\n<<\n/Size " + std::to_string(size) + "\n/Info " + std::to_string(info) +
                " 0 R\n/Root " + std::to_string(root) + " 0 R\n>>\nstartxref\n" +
                std::to_string(xref) + "\n%%EOF\n";
        Flush();
    }

private:
    void Put(std::string_view bytes) {
        // What is gathered comes before these bytes in the file, so it goes out first; this also
        // keeps `at_` right for the offsets that follow.
        Flush();
        write_(bytes);
        at_ += bytes.size();
    }
    void Flush() {
        if (out_.empty()) return;
        write_(out_);
        at_ += out_.size();
        out_.clear();
    }

    const std::function<void(std::string_view)>& write_;
    std::string out_;
    std::size_t at_ = 0;  // bytes handed on
    // Starts with object 0, which is never written and heads the free list.
    std::vector<std::size_t> offsets_{0};
};

}  // namespace

void JoinPdfSlices(const std::vector<std::string_view>& slices,
                   const std::function<void(std::string_view)>& write) {
    if (slices.empty()) Bad("нет кусков");
    std::vector<Slice> parsed;
    parsed.reserve(slices.size());
    for (const std::string_view s : slices) parsed.emplace_back(s);
    // Pages are matched by their place in the list, so every slice must have as many as the first.
    const std::size_t pages = parsed.front().PageList().size();
    for (const Slice& s : parsed)
        if (s.PageList().size() != pages) Bad("разное число страниц");

    // Every object looked at once before a byte goes out: a slice that is not as it should
    // be stops the join before it has written anything.
    for (const Slice& s : parsed)
        for (long long n = 0; n < static_cast<long long>(s.Size()); ++n)
            if (s.Has(n)) s.Get(n);
    // Made only after the checks above, because making it already writes the header.
    Writer w(parsed.front().Header(), write);
    // Each slice keeps its objects, numbered on after those of the slices before it; its
    // catalogue, page tree and pages give way to the joined ones, its pages' contents
    // become forms.
    std::vector<long long> base(parsed.size(), 0);
    long long next = 0;
    for (std::size_t k = 0; k < parsed.size(); ++k) {
        // Slices of 10, 12 and 8 numbers get bases 0, 10 and 22 and leave `next` at 30. Ranges
        // cannot overlap, so one shift for each slice is enough to move all its references.
        base[k] = next;
        next += static_cast<long long>(parsed[k].Size());
    }
    std::vector<std::vector<long long>> forms(pages);  // by page, one for each slice
    for (std::size_t k = 0; k < parsed.size(); ++k) {
        const Slice& s = parsed[k];
        std::vector<bool> skip(s.Size(), false);
        for (long long n : {s.Root(), s.Pages()}) skip[static_cast<std::size_t>(n)] = true;
        // The first slice's information object stays, as the new trailer names it; the others
        // would be left with nothing pointing to them.
        if (k > 0) skip[static_cast<std::size_t>(s.Info())] = true;
        std::vector<long long> contents(pages), resources(pages);
        for (std::size_t p = 0; p < pages; ++p) {
            const long long page = s.PageList()[p];
            const Object o = s.Get(page);
            contents[p] = s.RefOf(o.dict, "/Contents");
            resources[p] = s.RefOf(o.dict, "/Resources");
            skip[static_cast<std::size_t>(page)] = true;
            // Skipped in the copying loop because it is written here under the same moved number,
            // with a form's dictionary in place of its own.
            skip[static_cast<std::size_t>(contents[p])] = true;
            const Object c = s.Get(contents[p]);
            if (!c.stream) Bad("страница без потока");
            const std::string filter = LineValue(c.dict, "/Filter");
            // The first slice's page size bounds the form of every slice, so all of them are
            // clipped alike.
            const std::string box = LineValue(parsed.front().Get(parsed.front().PageList()[p]).dict, "/MediaBox");
            if (box.empty()) Bad("нет /MediaBox");
            std::string dict = "<<\n/Type /XObject\n/Subtype /Form\n/BBox " + box +
                               "\n/Resources " + std::to_string(resources[p] + base[k]) + " 0 R\n";
            // The stream's bytes are passed on still compressed, so the filter has to go with
            // them.
            if (!filter.empty()) dict += "/Filter " + filter + "\n";
            dict += "/Length " + std::to_string(c.stream->size()) + "\n>>\n";
            w.Object(contents[p] + base[k], dict, c.stream);
            // Slices are gone through in order, so forms[p][k] is slice k's form and later slices
            // are drawn over earlier ones.
            forms[p].push_back(contents[p] + base[k]);
        }
        for (long long n = 0; n < static_cast<long long>(s.Size()); ++n) {
            if (!s.Has(n) || skip[static_cast<std::size_t>(n)]) continue;
            const Object o = s.Get(n);
            // Stream bytes go over untouched; only the dictionary is renumbered, including a
            // /Length given by reference.
            w.Object(n + base[k], Renumbered(o.dict, base[k]), o.stream);
        }
    }
    // The new objects follow the last slice's range: with `next` at 30 the catalogue is 30, the
    // page tree 31, and the first page's content and page 32 and 33. The tree's number is fixed
    // early because each page names it as its parent.
    const long long catalog = next, tree = next + 1;
    long long number = next + 2;
    std::string kids;
    for (std::size_t p = 0; p < pages; ++p) {
        std::string content, xobjects;
        for (std::size_t k = 0; k < forms[p].size(); ++k) {
            // q and Q put the graphics state back after each form, so a slice starts from the
            // page's initial state.
            content += "q /Sl" + std::to_string(k) + " Do Q\n";
            xobjects += "/Sl" + std::to_string(k) + " " + std::to_string(forms[p][k]) + " 0 R\n";
        }
        const long long stream = number++, page = number++;
        w.Object(stream, "<<\n/Length " + std::to_string(content.size()) + "\n>>\n", content);
        const Object first = parsed.front().Get(parsed.front().PageList()[p]);
        w.Object(page, "<<\n/Type /Page\n/Parent " + std::to_string(tree) + " 0 R\n/Contents " +
                           std::to_string(stream) + " 0 R\n/Resources <<\n/XObject <<\n" + xobjects +
                           ">>\n>>\n/MediaBox " + LineValue(first.dict, "/MediaBox") + "\n>>\n");
        kids += std::to_string(page) + " 0 R\n";
    }
    w.Object(catalog, "<<\n/Type /Catalog\n/Pages " + std::to_string(tree) + " 0 R\n>>\n");
    w.Object(tree, "<<\n/Type /Pages\n/Kids \n[\n" + kids + "]\n/Count " + std::to_string(pages) +
                       "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\n");
    // The first slice's base is 0, so its information object still has the number it had there.
    w.Finish(catalog, parsed.front().Info());
}

std::string JoinPdfSlices(const std::vector<std::string_view>& slices) {
    std::string out;
    JoinPdfSlices(slices, [&out](std::string_view piece) { out += piece; });
    return out;
}

}  // namespace travik
