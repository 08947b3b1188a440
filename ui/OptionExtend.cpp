/*
 * Holds one value in any of five forms as a map of strings plus a mark for its kind. Each setter
 * replaces the whole payload and the mark. Each getter answers only for its own kind and otherwise
 * returns false with the output untouched. Lists are kept as a "size" entry and one entry for each
 * decimal index, so {7, 9} becomes "size" 2, "0" 7 and "1" 9.
 */
#include "ui/OptionExtend.h"

#include <climits>
#include <cstdlib>

OptionExtend::~OptionExtend() = default;

// Reads the leading number and gives 0 for text without one. Values beyond int are held at its
// limits, so "3000000000" gives INT_MAX; where long is no wider than int, strtol already does
// this.
int OptionExtend::readDecimal(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

const std::string& OptionExtend::entry(const std::string& key) const
{
    // A static empty string gives the returned reference something lasting to refer to when the
    // key is absent. A reference to a found entry ends when a setter replaces the payload.
    static const std::string none;
    auto found = payload_.find(key);
    return found != payload_.end() ? found->second : none;
}

void OptionExtend::storeList(const std::vector<std::string>& texts, Kind listKind)
{
    payload_.clear();
    payload_["size"] = std::to_string(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        payload_[std::to_string(i)] = texts[i];
    }
    kind_ = listKind;
}

void OptionExtend::setOption(int value)
{
    payload_.clear();
    payload_["val"] = std::to_string(value);
    kind_ = KIND_INT;
}

void OptionExtend::setOption(const std::vector<int>& values)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (int value : values) {
        texts.push_back(std::to_string(value));
    }
    storeList(texts, KIND_INTS);
}

void OptionExtend::setOption(const std::string& text)
{
    // Copied first: the text may be one of the payload's own entries.
    std::string copy = text;
    payload_.clear();
    payload_["str"] = std::move(copy);
    kind_ = KIND_STRING;
}

void OptionExtend::setOption(const std::vector<std::string>& texts)
{
    storeList(texts, KIND_STRINGS);
}

void OptionExtend::setOption(const std::map<std::string, std::string>& map)
{
    // The keys are stored as given, so "size" or "val" is ordinary data here; the kind keeps the
    // other getters from reading it as their own.
    payload_ = map;
    kind_ = KIND_MAP;
}

bool OptionExtend::getOptionValue(int* out) const
{
    if (out == nullptr || kind_ != KIND_INT) {
        return false;
    }
    auto found = payload_.find("val");
    if (found == payload_.end()) {
        return false;
    }
    *out = readDecimal(found->second);
    return true;
}

bool OptionExtend::getOptionValues(std::vector<int>* out) const
{
    if (out == nullptr || kind_ != KIND_INTS) {
        return false;
    }
    out->clear();
    // A missing "size" reads as 0, which gives an empty list and still returns true.
    const int count = readDecimal(entry("size"));
    for (int i = 0; i < count; ++i) {
        out->push_back(readDecimal(entry(std::to_string(i))));
    }
    return true;
}

bool OptionExtend::getOptionString(std::string* out) const
{
    if (out == nullptr || kind_ != KIND_STRING) {
        return false;
    }
    auto found = payload_.find("str");
    if (found == payload_.end()) {
        return false;
    }
    *out = found->second;
    return true;
}

bool OptionExtend::getOptionStrings(std::vector<std::string>* out) const
{
    if (out == nullptr || kind_ != KIND_STRINGS) {
        return false;
    }
    // Earlier contents of the output are dropped, so the result is the stored list alone and not
    // an addition to it.
    out->clear();
    const int count = readDecimal(entry("size"));
    for (int i = 0; i < count; ++i) {
        out->push_back(entry(std::to_string(i)));
    }
    return true;
}

bool OptionExtend::getOptionData(std::map<std::string, std::string>* out) const
{
    if (out == nullptr || kind_ != KIND_MAP) {
        return false;
    }
    *out = payload_;
    return true;
}
