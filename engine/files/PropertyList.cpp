#include "engine/files/PropertyList.h"

#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {
namespace {

const char* const kTag = "PropertyList";

// Appends text with XML escaping. Characters XML 1.0 forbids become U+FFFD;
// returns how many were replaced.
size_t appendEscaped(std::string& out, const std::string& text)
{
    size_t replaced = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Most text is plain: copy a run of it at once.
        size_t run = i;
        while (run < n && s[run] >= 0x20 && s[run] < 0x80 && s[run] != '&' && s[run] != '<' && s[run] != '>'
               && s[run] != '"' && s[run] != '\'') {
            ++run;
        }
        if (run > i) {
            out.append(text, i, run - i);
            i = run;
            continue;
        }
        unsigned char c = s[i];
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // A raw carriage return would be read back as a line feed.
            case '\r': out += "&#13;"; break;
            case '\t':
            case '\n': out += static_cast<char>(c); break;
            default:
                if (c < 0x20) {
                    out += "\xEF\xBF\xBD";
                    ++replaced;
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // Multi-byte UTF-8: validate length, continuation bytes, range and overlongs.
        size_t len = 0;
        uint32_t cp = 0;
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
        bool valid = len != 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        if (valid) {
            const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (valid) {
            if (cp == 0xFFFE || cp == 0xFFFF) {
                out += "\xEF\xBF\xBD";
                ++replaced;
            } else {
                out.append(text, i, len);
            }
            i += len;
        } else {
            // Each byte of a broken sequence becomes one replacement character.
            out += "\xEF\xBF\xBD";
            ++replaced;
            ++i;
        }
    }
    return replaced;
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    bool writeMap(const ValueMap& map, int depth)
    {
        if (depth > PropertyList::kMaxDepth) {
            return false;
        }
        std::vector<const ValueMap::value_type*> entries;
        entries.reserve(map.size());
        for (const auto& entry : map) {
            if (!entry.second.isNull()) {
                entries.push_back(&entry);
            }
        }
        if (entries.empty()) {
            indent(depth);
            out_ += "<dict/>\n";
            return true;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const ValueMap::value_type* a, const ValueMap::value_type* b) { return a->first < b->first; });
        indent(depth);
        out_ += "<dict>\n";
        for (const ValueMap::value_type* entry : entries) {
            indent(depth + 1);
            out_ += "<key>";
            replaced_ += appendEscaped(out_, entry->first);
            out_ += "</key>\n";
            if (!writeValue(entry->second, depth + 1)) {
                return false;
            }
        }
        indent(depth);
        out_ += "</dict>\n";
        return true;
    }

    size_t replaced() const { return replaced_; }

private:
    bool writeValue(const Value& value, int depth)
    {
        switch (value.getType()) {
        case Value::Type::Null: return true;
        case Value::Type::Map: return writeMap(value.asValueMap(), depth);
        case Value::Type::Vector: return writeVector(value.asValueVector(), depth);
        case Value::Type::Integer: {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, value.asInt()).ptr;
            element(depth, "integer", std::string_view(digits, static_cast<size_t>(end - digits)));
            return true;
        }
        case Value::Type::Double: element(depth, "real", realText(value.asDouble())); return true;
        case Value::Type::Boolean:
            indent(depth);
            out_ += value.asBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Type::String:
            indent(depth);
            out_ += "<string>";
            replaced_ += appendEscaped(out_, value.asString());
            out_ += "</string>\n";
            return true;
        }
        return true;
    }

    bool writeVector(const ValueVector& vector, int depth)
    {
        if (depth > PropertyList::kMaxDepth) {
            return false;
        }
        bool any = std::any_of(vector.begin(), vector.end(), [](const Value& v) { return !v.isNull(); });
        indent(depth);
        if (!any) {
            out_ += "<array/>\n";
            return true;
        }
        out_ += "<array>\n";
        for (const Value& item : vector) {
            if (!writeValue(item, depth + 1)) {
                return false;
            }
        }
        indent(depth);
        out_ += "</array>\n";
        return true;
    }

    static std::string realText(double d)
    {
        if (std::isnan(d)) {
            return "nan";
        }
        if (std::isinf(d)) {
            return d > 0 ? "inf" : "-inf";
        }
        char buf[64];
        auto result = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, result.ptr);
    }

    void element(int depth, const char* name, std::string_view text)
    {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        out_ += text;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    void indent(int depth) { out_.append(static_cast<size_t>(depth), '\t'); }

    std::string& out_;
    size_t replaced_ = 0;
};

std::string textOf(const pugi::xml_node& node)
{
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::string trimmed(const std::string& s)
{
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) {
        return std::string();
    }
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

int integerOf(const std::string& raw)
{
    std::string s = trimmed(raw);
    size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    long long v = 0;
    auto result = std::from_chars(s.data() + start, s.data() + s.size(), v);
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
            hasValue = false;
        }
        return true;
    }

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
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed) {
        return fail(std::string("malformed XML at offset ") + std::to_string(parsed.offset) + ": " + parsed.description());
    }
    pugi::xml_node root = doc.document_element();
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
    if (!reader.readDict(root, 1, map)) {
        return fail(reader.error);
    }
    out = std::move(map);
    return true;
}

bool PropertyList::serializeMap(const ValueMap& map, std::string& out, std::string* error)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    Writer writer(text);
    if (!writer.writeMap(map, 1)) {
        if (error) {
            *error = "nesting deeper than " + std::to_string(kMaxDepth);
        }
        return false;
    }
    text += "</plist>\n";
    if (writer.replaced() > 0) {
        Log::warning(kTag, std::to_string(writer.replaced()) + " character(s) that XML cannot carry written as U+FFFD");
    }
    out = std::move(text);
    return true;
}

} // namespace engine
