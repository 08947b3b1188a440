#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A variant value: null, 32-bit int, double, bool, text, vector or string-keyed map.
// Reading a scalar as another scalar kind converts; reading a container as the
// wrong kind gives an empty container (or a null pointer from the *Ptr forms).
class Value {
public:
    enum class Type { Null, Integer, Double, Boolean, String, Vector, Map };

    Value() = default;
    explicit Value(int v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(int v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(std::string v);
    Value& operator=(ValueVector v);
    Value& operator=(ValueMap v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Integer from a double truncates (clamped); from text the leading decimal
    // number (optional sign), clamped to 32 bits, 0 when there is none.
    int asInt() const;
    double asDouble() const;
    // Text is true for "true" or a non-zero leading number.
    bool asBool() const;
    // Integers in decimal, doubles in their shortest exact form, bools as "true"/"false".
    std::string asString() const;
    // The stored text without a copy, or null for any other kind.
    const std::string* asStringPtr() const { return type_ == Type::String ? &s_ : nullptr; }

    // The stored container, or a shared empty one for any other kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // A handle into this value when it holds that container, else null.
    ValueVector* asValueVectorPtr();
    const ValueVector* asValueVectorPtr() const;
    ValueMap* asValueMapPtr();
    const ValueMap* asValueMapPtr() const;

    void clear();

    static const Value Null;

private:
    void copyFrom(const Value& other);

    Type type_ = Type::Null;
    union {
        int i_ = 0;
        double d_;
        bool b_;
    };
    std::string s_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

} // namespace engine
