#pragma once

#include <map>
#include <string>
#include <vector>

// One typed value a widget, dialog or screen carries for its callbacks (a list row's
// index, the files of a download, an alarm's fields). Whatever its kind, it is kept
// as a string map plus a kind tag; a read succeeds only for the kind last stored.
class OptionExtend {
public:
    enum Kind : int { KIND_NONE = -1, KIND_INT = 0, KIND_INTS = 1, KIND_STRING = 2, KIND_STRINGS = 3, KIND_MAP = 4 };

    OptionExtend() = default;
    virtual ~OptionExtend();

    // Each setter replaces the payload, whatever its kind.
    void setOption(int value);
    void setOption(const std::vector<int>& values);
    void setOption(const std::string& text);
    void setOption(const std::vector<std::string>& texts);
    void setOption(const std::map<std::string, std::string>& map);

    // False, output untouched, for a null output or another kind.
    bool getOptionValue(int* out) const;
    bool getOptionValues(std::vector<int>* out) const;
    bool getOptionString(std::string* out) const;
    bool getOptionStrings(std::vector<std::string>* out) const;
    bool getOptionData(std::map<std::string, std::string>* out) const;

protected:
    // The payload in text form and its kind.
    std::map<std::string, std::string> payload_;
    int kind_ = KIND_NONE;

private:
    // Decimal text read as atoi does, kept inside the int range.
    static int readDecimal(const std::string& text);
    // The entry's text, "" when absent.
    const std::string& entry(const std::string& key) const;
    // "size" then "0", "1", ... from the texts.
    void storeList(const std::vector<std::string>& texts, Kind listKind);
};
