/*
 * Converts between value maps and XML property lists. Writing goes from serializeMap to Writer,
 * which walks the values recursively and puts text into Output, a growing buffer with a raw
 * cursor. Reading goes from parseMap through pugixml to Reader, which walks the element tree. Both
 * directions count depth alike, with the root dict at 1, and refuse nesting beyond kMaxDepth,
 * which bounds the recursion. Either way the result is handed over only when the whole conversion
 * succeeded.
 */
#include "engine/files/PropertyList.h"

#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace engine {
namespace {

const char* const kTag = "PropertyList";

// Bytes copied as they are: printable ASCII other than markup.
constexpr std::array<bool, 256> kPlainBytes = [] {
    // Built at compile time. Tab, line feed and carriage return stay false, as do bytes from 0x80
    // up, so appendEscaped looks at those one by one.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<size_t>(c)] = c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    }
    return plain;
}();

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// No byte of text grows beyond this when escaped ("&quot;").
constexpr size_t kMaxEscapedBytes = 6;

// The document is written through a raw cursor into one buffer: it is thousands of
// short pieces, and each makes room once rather than at every append.
class Output {
public:
    // The string's present size is the room available and its content is overwritten from the
    // start. The string must outlive this object and must not be resized by others meanwhile.
    explicit Output(std::string& text) : text_(text), at_(text.data()), end_(text.data() + text.size()) {}

    // Room for n more bytes at cursor().
    void reserve(size_t n)
    {
        if (static_cast<size_t>(end_ - at_) < n) {
            grow(n);
        }
    }
    // A pointer taken here goes stale with the next reserve or put that grows the buffer. Whoever
    // writes through it reports the new end with advance.
    char* cursor() { return at_; }
    void advance(char* to) { at_ = to; }
    // Without a reserve first.
    void putReserved(std::string_view piece)
    {
        std::memcpy(at_, piece.data(), piece.size());
        at_ += piece.size();
    }
    void put(std::string_view piece)
    {
        reserve(piece.size());
        putReserved(piece);
    }
    // Cuts the text to what was written.
    void finish() { text_.resize(static_cast<size_t>(at_ - text_.data())); }

private:
    void grow(size_t n)
    {
        // Resizing may move the characters, so the position is kept as an offset and both pointers
        // are rebuilt. Size at least doubles: with 4096 bytes, 4000 of them used and 200 wanted,
        // it becomes 8192.
        const size_t used = static_cast<size_t>(at_ - text_.data());
        text_.resize(std::max(text_.size() * 2, used + n));
        at_ = text_.data() + used;
        end_ = text_.data() + text_.size();
    }

    std::string& text_;
    char* at_;
    char* end_;
};

// Appends text with XML escaping. Characters XML 1.0 forbids become U+FFFD;
// returns how many were replaced.
size_t appendEscaped(Output& out, std::string_view text)
{
    // Room is made a block at a time, so a long text never asks for its worst case at once.
    constexpr size_t kBlock = 4096;
    // The last sequence of a block may run this far past its end.
    constexpr size_t kLongestSequenceTail = 3;
    size_t replaced = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const size_t stop = std::min(n, i + kBlock);
        // Covers the worst case for the block, at most (4096 + 3) * 6 = 24594 bytes, so the loop
        // below writes without checking for room.
        out.reserve((stop - i + kLongestSequenceTail) * kMaxEscapedBytes);
        // Kept in a local during the block; nothing in the inner loop may reserve, as that could
        // move the buffer under it.
        char* to = out.cursor();
        auto put = [&to](std::string_view piece) {
            std::memcpy(to, piece.data(), piece.size());
            to += piece.size();
        };
        while (i < stop) {
            // Keys and texts are short: copying while scanning beats a copy call per run.
            const unsigned char c = s[i];
            if (kPlainBytes[c]) {
                *to++ = static_cast<char>(c);
                ++i;
                continue;
            }
            if (c < 0x80) {
                switch (c) {
                case '&': put("&amp;"); break;
                case '<': put("&lt;"); break;
                case '>': put("&gt;"); break;
                case '"': put("&quot;"); break;
                case '\'': put("&apos;"); break;
                // A raw carriage return would be read back as a line feed.
                case '\r': put("&#13;"); break;
                case '\t':
                case '\n': *to++ = static_cast<char>(c); break;
                // The remaining control characters are not allowed in XML 1.0 even as references,
                // so they cannot be escaped and are replaced.
                default:
                    put(kReplacement);
                    ++replaced;
                }
                ++i;
                continue;
            }
            // Multi-byte UTF-8: validate length, continuation bytes, range and overlongs.
            size_t len = 0;
            uint32_t cp = 0;
            // The first byte gives the length and the top bits. 0xC0 and 0xC1 could only start
            // overlong forms, and bytes above 0xF4 only values past U+10FFFF, so they leave len at
            // 0 and count as broken, as does a stray continuation byte.
            if (c >= 0xC2 && c <= 0xDF) {
                len = 2;
                cp = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                len = 3;
                cp = c & 0x0F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                len = 4;
                cp = c & 0x07;
            }
            // Measured against the end of the text, not of the block, so a sequence that straddles
            // two blocks is still read whole.
            bool valid = len != 0 && i + len <= n;
            for (size_t k = 1; valid && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) {
                    valid = false;
                } else {
                    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to
                    // 0x20AC.
                    cp = (cp << 6) | (s[i + k] & 0x3F);
                }
            }
            if (valid) {
                // The smallest value that needs this length; anything below it is an overlong
                // form, such as E0 80 80 for 0.
                const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
                valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
            }
            if (valid) {
                // Well-formed UTF-8, but not an XML character, so the whole sequence becomes a
                // single replacement. A surrogate such as ED A0 80 fails the test above and gives
                // three.
                if (cp == 0xFFFE || cp == 0xFFFF) {
                    put(kReplacement);
                    ++replaced;
                } else {
                    put(text.substr(i, len));
                }
                i += len;
            } else {
                // Each byte of a broken sequence becomes one replacement character.
                put(kReplacement);
                ++replaced;
                ++i;
            }
        }
        out.advance(to);
    }
    return replaced;
}

// Writes one document into the string it was given. Null values are left out, and dict entries are
// sorted, so equal maps give equal bytes whatever order the map iterates in. A false from a nested
// write is passed straight up and abandons the document, which then stays uncut and without its
// closing tags.
class Writer {
public:
    explicit Writer(std::string& text) : out_(text) {}

    // The whole document, cut to its size; false when the map nests too deep.
    bool writeDocument(const ValueMap& map)
    {
        line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n");
        if (!writeMap(map, 1)) {
            return false;
        }
        line(0, "</plist>\n");
        out_.finish();
        return true;
    }

    size_t replaced() const { return replaced_; }

private:
    // Keys sort by their bytes; most differ in the first eight, which compare as one
    // number (zero-padded, big-endian) before the bytes are looked at.
    struct Entry {
        // Used only for sorting. The key and value point into the map being written, which
        // therefore must not change until the document is finished.
        uint64_t prefix;
        std::string_view key;
        const Value* value;
    };

    static uint64_t prefixOf(std::string_view key)
    {
        uint64_t prefix = 0;
        const size_t n = std::min<size_t>(key.size(), 8);
        for (size_t i = 0; i < n; ++i) {
            // The first byte lands in the highest position, so numeric order equals byte order:
            // "ab" gives 0x6162000000000000. The cast to unsigned char keeps bytes from 0x80 up
            // from being sign-extended over the others.
            prefix |= static_cast<uint64_t>(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
        }
        return prefix;
    }

    bool writeMap(const ValueMap& map, int depth)
    {
        if (depth > PropertyList::kMaxDepth) {
            return false;
        }
        // Every open dict keeps its sorted entries on one shared stack, so a write
        // allocates for them once rather than once per dict.
        const size_t first = entries_.size();
        for (const auto& [key, value] : map) {
            // A null must not get this far, since its key would be written with no value after it.
            if (!value.isNull()) {
                entries_.push_back(Entry{prefixOf(key), key, &value});
            }
        }
        const size_t last = entries_.size();
        if (first == last) {
            line(depth, "<dict/>\n");
            return true;
        }
        std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                  entries_.begin() + static_cast<std::ptrdiff_t>(last), [](const Entry& a, const Entry& b) {
                      // Equal prefixes do not mean equal keys: longer keys may share eight bytes,
                      // and a short key pads like one ending in zero bytes. The full comparison
                      // settles both.
                      return a.prefix != b.prefix ? a.prefix < b.prefix : a.key < b.key;
                  });
        line(depth, "<dict>\n");
        for (size_t i = first; i < last; ++i) {
            // A copy: writing the value may grow the stack.
            const Entry entry = entries_[i];
            tagged(depth + 1, "<key>", entry.key, "</key>\n");
            if (!writeValue(*entry.value, depth + 1)) {
                return false;
            }
        }
        // Gives the entries of this dict back, so the enclosing dict finds the stack ending at its
        // own `last` again.
        entries_.resize(first);
        line(depth, "</dict>\n");
        return true;
    }

    bool writeValue(const Value& value, int depth)
    {
        switch (value.getType()) {
        // Writes nothing at all, which is how null items drop out of an array: 1, null, 2 is read
        // back as 1, 2.
        case Value::Type::Null: return true;
        case Value::Type::Map: return writeMap(*value.asValueMapPtr(), depth);
        case Value::Type::Vector: return writeVector(*value.asValueVectorPtr(), depth);
        case Value::Type::Integer: {
            char digits[16];
            // The longest 32-bit value, -2147483648, takes 11 characters, so the buffer is large
            // enough and the error code need not be looked at.
            const char* end = std::to_chars(digits, digits + sizeof digits, value.asInt()).ptr;
            element(depth, "<integer>", std::string_view(digits, static_cast<size_t>(end - digits)), "</integer>\n");
            return true;
        }
        case Value::Type::Double: {
            char digits[64];
            element(depth, "<real>", realText(value.asDouble(), digits), "</real>\n");
            return true;
        }
        case Value::Type::Boolean: line(depth, value.asBool() ? "<true/>\n" : "<false/>\n"); return true;
        case Value::Type::String: tagged(depth, "<string>", *value.asStringPtr(), "</string>\n"); return true;
        }
        return true;
    }

    bool writeVector(const ValueVector& vector, int depth)
    {
        if (depth > PropertyList::kMaxDepth) {
            return false;
        }
        // Also true for an empty vector, so a vector with nothing to write gets the short form.
        if (std::all_of(vector.begin(), vector.end(), [](const Value& v) { return v.isNull(); })) {
            line(depth, "<array/>\n");
            return true;
        }
        line(depth, "<array>\n");
        for (const Value& item : vector) {
            if (!writeValue(item, depth + 1)) {
                return false;
            }
        }
        line(depth, "</array>\n");
        return true;
    }

    // Returns a view of a literal or of the caller's buffer, so the buffer must live as long as
    // the view is used. nan, inf and -inf are spellings that from_chars in realOf accepts.
    static std::string_view realText(double d, char (&digits)[64])
    {
        if (std::isnan(d)) {
            return "nan";
        }
        if (std::isinf(d)) {
            return d > 0 ? "inf" : "-inf";
        }
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double: 0.1 stays "0.1", and 1.0 becomes "1", which the real tag still marks as a
        // double.
        const char* end = std::to_chars(digits, digits + sizeof digits, d).ptr;
        return std::string_view(digits, static_cast<size_t>(end - digits));
    }

    // Indented text that needs no escaping.
    void element(int depth, std::string_view open, std::string_view text, std::string_view close)
    {
        // Room for the whole line is made at once, which is what allows the three unchecked
        // copies.
        indent(depth, open.size() + text.size() + close.size());
        out_.putReserved(open);
        out_.putReserved(text);
        out_.putReserved(close);
    }

    // Indented text that is escaped.
    void tagged(int depth, std::string_view open, std::string_view text, std::string_view close)
    {
        // The escaped length is not known yet, so only the opening tag is reserved; appendEscaped
        // and put make room for what follows.
        indent(depth, open.size());
        out_.putReserved(open);
        replaced_ += appendEscaped(out_, text);
        out_.put(close);
    }

    void line(int depth, std::string_view text)
    {
        indent(depth, text.size());
        out_.putReserved(text);
    }

    // The tabs of a line and room for `then` more bytes after them. Lines are rarely
    // indented more than eight tabs: those are one fixed-size store, the rest is overwritten.
    void indent(int depth, size_t then)
    {
        const auto tabs = static_cast<size_t>(depth);
        // At least eight bytes are reserved even for fewer tabs, because the store below writes
        // eight regardless. At depth 2 all eight are written, the cursor moves by 2, and the text
        // that follows covers the rest.
        out_.reserve(std::max<size_t>(tabs, kTabBlock) + then);
        char* to = out_.cursor();
        if (tabs <= kTabBlock) {
            std::memcpy(to, kTabs, kTabBlock);
        } else {
            std::memset(to, '\t', tabs);
        }
        out_.advance(to + tabs);
    }

    static constexpr size_t kTabBlock = 8;
    static constexpr char kTabs[kTabBlock + 1] = "\t\t\t\t\t\t\t\t";

    Output out_;
    std::vector<Entry> entries_;
    size_t replaced_ = 0;
};

std::string textOf(const pugi::xml_node& node)
{
    std::string text;
    // Text may come in several nodes, for instance around a CDATA section, so the pieces are
    // joined. Text inside nested elements is not included.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::string trimmed(const std::string& s)
{
    // from_chars skips no leading whitespace, so values put on their own line in a hand-edited
    // file would otherwise not parse.
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) {
        return std::string();
    }
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Takes the number at the start and ignores what follows, so "12abc" gives 12; text with no number
// gives 0. Values beyond int are held at its limits: 3000000000 becomes 2147483647.
int integerOf(const std::string& raw)
{
    std::string s = trimmed(raw);
    // from_chars does not accept a leading plus sign, so it is stepped over.
    size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    long long v = 0;
    auto result = std::from_chars(s.data() + start, s.data() + s.size(), v);
    // Too large even for long long. v was not set in this case, so the sign in the text decides
    // which limit is returned.
    if (result.ec == std::errc::result_out_of_range) {
        return (start < s.size() && s[start] == '-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    if (result.ec != std::errc()) {
        return 0;
    }
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double realOf(const std::string& raw)
{
    std::string s = trimmed(raw);
    size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    double d = 0.0;
    auto result = std::from_chars(s.data() + start, s.data() + s.size(), d);
    if (result.ec == std::errc::result_out_of_range) {
        return (start < s.size() && s[start] == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? d : 0.0;
}

// Turns elements into values and is lenient about content: unknown elements, stray values and keys
// without a value are skipped. Only excessive depth fails the read, and the reason is then left in
// `error`.
class Reader {
public:
    // False only for a fault that fails the whole read (too deep).
    bool read(const pugi::xml_node& node, int depth, Value& out, bool& hasValue)
    {
        hasValue = true;
        const std::string name = node.name();
        if (name == "dict") {
            ValueMap map;
            if (!readDict(node, depth, map)) {
                return false;
            }
            out = std::move(map);
        } else if (name == "array") {
            // Arrays are checked here and dicts in readDict. Scalars do not recurse and so need no
            // check.
            if (depth > PropertyList::kMaxDepth) {
                return tooDeep();
            }
            ValueVector vector;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                Value item;
                bool itemHasValue = false;
                if (!read(child, depth + 1, item, itemHasValue)) {
                    return false;
                }
                if (itemHasValue) {
                    vector.push_back(std::move(item));
                }
            }
            out = std::move(vector);
        } else if (name == "string") {
            out = textOf(node);
        } else if (name == "integer") {
            out = integerOf(textOf(node));
        } else if (name == "real") {
            out = realOf(textOf(node));
        } else if (name == "true") {
            out = true;
        } else if (name == "false") {
            out = false;
        } else {
            // Not a failure: the caller drops the element and goes on, in a dict together with its
            // key.
            hasValue = false;
        }
        return true;
    }

    // Pairs each key with the next element, passing over text and comments between them. Entries
    // go straight into the map, so after a false it may hold part of the dict and is to be
    // discarded.
    bool readDict(const pugi::xml_node& node, int depth, ValueMap& map)
    {
        if (depth > PropertyList::kMaxDepth) {
            return tooDeep();
        }
        pugi::xml_node child = node.first_child();
        while (child) {
            if (child.type() != pugi::node_element) {
                child = child.next_sibling();
                continue;
            }
            if (std::string(child.name()) != "key") {
                // A value without a key before it has nowhere to go.
                child = child.next_sibling();
                continue;
            }
            std::string key = textOf(child);
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) {
                valueNode = valueNode.next_sibling();
            }
            // Continuing at the element found, not after it, lets a second key start its own pair:
            // key a, key b, true gives only b. At the end of the dict the null node ends the loop.
            if (!valueNode || std::string(valueNode.name()) == "key") {
                // A key without a value (a stored null) is skipped.
                child = valueNode;
                continue;
            }
            Value value;
            bool hasValue = false;
            if (!read(valueNode, depth + 1, value, hasValue)) {
                return false;
            }
            if (hasValue) {
                // When a key occurs twice, the later value replaces the earlier one.
                map[key] = std::move(value);
            }
            child = valueNode.next_sibling();
        }
        return true;
    }

    std::string error;

private:
    bool tooDeep()
    {
        error = "nesting deeper than " + std::to_string(PropertyList::kMaxDepth);
        return false;
    }
};

} // namespace

bool PropertyList::parseMap(const void* data, size_t size, ValueMap& out, std::string* error)
{
    // Cleared at once, so the caller has an empty map after a failure and no leftovers of its own.
    out.clear();
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (data == nullptr || size == 0) {
        return fail("empty input");
    }
    pugi::xml_document doc;
    // pugixml by default drops text that is only whitespace. The added flag keeps it where it is
    // the sole content of an element, so a string of one space survives while the indentation
    // between elements is still dropped.
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed) {
        return fail(std::string("malformed XML at offset ") + std::to_string(parsed.offset) + ": " + parsed.description());
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional: a document whose root is the dict itself is read as well. For
    // an empty wrapper root becomes a null node, which the check below refuses.
    if (std::string(root.name()) == "plist") {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) {
            root = root.next_sibling();
        }
    }
    if (!root || std::string(root.name()) != "dict") {
        return fail("the root is not a dict");
    }
    Reader reader;
    ValueMap map;
    // Read into a local map, so `out` receives either everything or nothing.
    if (!reader.readDict(root, 1, map)) {
        return fail(reader.error);
    }
    out = std::move(map);
    return true;
}

bool PropertyList::serializeMap(const ValueMap& map, std::string& out, std::string* error)
{
    // Sized like the last document, so that a repeated save rarely grows its buffer.
    static std::atomic<size_t> sizeHint{4096};
    std::string text(sizeHint.load(std::memory_order_relaxed), '\0');
    Writer writer(text);
    if (!writer.writeDocument(map)) {
        if (error) {
            *error = "nesting deeper than " + std::to_string(kMaxDepth);
        }
        return false;
    }
    // One eighth more than this document: 8000 bytes make the next buffer start at 9000. Relaxed
    // order is enough because the value is only a guess; a stale one costs at most some growing or
    // unused room.
    sizeHint.store(text.size() + text.size() / 8, std::memory_order_relaxed);
    if (writer.replaced() > 0) {
        // Replacement does not fail the write, so this warning is the only sign that the saved
        // text differs from the map.
        Log::warning(kTag, std::to_string(writer.replaced()) + " character(s) that XML cannot carry written as U+FFFD");
    }
    out = std::move(text);
    return true;
}

} // namespace engine
