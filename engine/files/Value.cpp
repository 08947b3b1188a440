/*
 * Stores one value of a changing kind and converts between the scalar kinds on reading. The type
 * tag decides which storage counts: the union for numbers and bools, the string for text, an owned
 * heap container for vectors and maps. A tag of Vector or Map must go with a non-null pointer,
 * because the readers dereference it unchecked. Copies are deep, and the assignment operators all
 * end in the move assignment.
 */
#include "engine/files/Value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

int clampToInt(long long v)
{
    if (v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (v < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// NaN is caught first because it fails both range tests and would reach the cast, which is
// undefined for it. Both int limits are exact as doubles, so 3e9 gives 2147483647, while -2.9 is
// cut towards zero to -2.
int intFromDouble(double d)
{
    if (std::isnan(d)) {
        return 0;
    }
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(d);
}

// The leading decimal integer of a text, like atoi but clamped instead of overflowing.
int intFromText(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long v = 0;
    bool any = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        // Digits past this bound are read but not added, so v cannot overflow: "99999999999999"
        // stops at 99999999999, which clampToInt() turns into 2147483647.
        if (v < 10'000'000'000LL) {
            v = v * 10 + (s[i] - '0');
        }
    }
    if (!any) {
        return 0;
    }
    return clampToInt(negative ? -v : v);
}

// Reads a leading number and ignores what follows, so "2.5px" gives 2.5. Text without a number, or
// with one outside the range of double, gives 0.0.
double doubleFromText(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
        ++i;
    }
    // std::from_chars accepts a minus sign but no plus sign.
    if (i < s.size() && s[i] == '+') {
        ++i;
    }
    double d = 0.0;
    auto result = std::from_chars(s.data() + i, s.data() + s.size(), d);
    if (result.ec != std::errc()) {
        return 0.0;
    }
    return d;
}

} // namespace

const Value Value::Null{};

Value::Value(int v) : type_(Type::Integer) { i_ = v; }
Value::Value(double v) : type_(Type::Double) { d_ = v; }
Value::Value(bool v) : type_(Type::Boolean) { b_ = v; }
Value::Value(const char* v) : type_(Type::String), s_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), s_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept { *this = std::move(other); }

Value::~Value() = default;

// Called by the copy constructor on a fresh object. The old containers are released before other's
// content is read, so other must not live inside this value.
void Value::copyFrom(const Value& other)
{
    type_ = other.type_;
    d_ = 0.0;
    s_.clear();
    vec_.reset();
    map_.reset();
    switch (other.type_) {
    case Type::Null: break;
    case Type::Integer: i_ = other.i_; break;
    case Type::Double: d_ = other.d_; break;
    case Type::Boolean: b_ = other.b_; break;
    case Type::String: s_ = other.s_; break;
    case Type::Vector: vec_ = std::make_unique<ValueVector>(*other.vec_); break;
    case Type::Map: map_ = std::make_unique<ValueMap>(*other.map_); break;
    }
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // Copy first: other may live inside this value's own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        // Keep the old containers alive until the move is done: other may be one of their elements.
        auto oldVec = std::move(vec_);
        auto oldMap = std::move(map_);
        type_ = other.type_;
        s_ = std::move(other.s_);
        vec_ = std::move(other.vec_);
        map_ = std::move(other.map_);
        d_ = 0.0;
        switch (type_) {
        case Type::Integer: i_ = other.i_; break;
        case Type::Double: d_ = other.d_; break;
        case Type::Boolean: b_ = other.b_; break;
        default: break;
        }
        // The source has lost its container, so its tag must go too: left at Vector,
        // asValueVector() would dereference a null pointer.
        other.type_ = Type::Null;
    }
    return *this;
}

// These operators build a complete temporary before anything here changes, so a char pointer into
// this value's own text is still valid when copied.
Value& Value::operator=(int v) { return *this = Value(v); }
Value& Value::operator=(double v) { return *this = Value(v); }
Value& Value::operator=(bool v) { return *this = Value(v); }
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(std::string v) { return *this = Value(std::move(v)); }
Value& Value::operator=(ValueVector v) { return *this = Value(std::move(v)); }
Value& Value::operator=(ValueMap v) { return *this = Value(std::move(v)); }

// Kinds are not converted for comparing: integer 1 and double 1.0 are unequal. A NaN is unequal
// even to itself, and so is a container holding one.
bool Value::operator==(const Value& other) const
{
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
    case Type::Null: return true;
    case Type::Integer: return i_ == other.i_;
    case Type::Double: return d_ == other.d_;
    case Type::Boolean: return b_ == other.b_;
    case Type::String: return s_ == other.s_;
    case Type::Vector: return *vec_ == *other.vec_;
    case Type::Map: return *map_ == *other.map_;
    }
    return false;
}

int Value::asInt() const
{
    switch (type_) {
    case Type::Integer: return i_;
    case Type::Double: return intFromDouble(d_);
    case Type::Boolean: return b_ ? 1 : 0;
    case Type::String: return intFromText(s_);
    default: return 0;
    }
}

double Value::asDouble() const
{
    switch (type_) {
    case Type::Integer: return i_;
    case Type::Double: return d_;
    case Type::Boolean: return b_ ? 1.0 : 0.0;
    case Type::String: return doubleFromText(s_);
    default: return 0.0;
    }
}

bool Value::asBool() const
{
    switch (type_) {
    case Type::Integer: return i_ != 0;
    case Type::Double: return d_ != 0.0;
    case Type::Boolean: return b_;
    // Only "true" and the leading integer count: "2x" is true, while "0.5" and "yes" are false.
    case Type::String: return s_ == "true" || intFromText(s_) != 0;
    default: return false;
    }
}

std::string Value::asString() const
{
    switch (type_) {
    case Type::Integer: return std::to_string(i_);
    case Type::Double: {
        // The shortest form of a double takes at most 24 characters, so the buffer suffices and
        // the error code needs no test. 1.0 comes out as "1".
        char buf[64];
        auto result = std::to_chars(buf, buf + sizeof buf, d_);
        return std::string(buf, result.ptr);
    }
    case Type::Boolean: return b_ ? "true" : "false";
    case Type::String: return s_;
    default: return std::string();
    }
}

// The shared empty vector lives in the function, so the reference is valid for every kind. A
// reference to stored content lasts only while this value keeps that container.
const ValueVector& Value::asValueVector() const
{
    static const ValueVector empty;
    return type_ == Type::Vector ? *vec_ : empty;
}

const ValueMap& Value::asValueMap() const
{
    static const ValueMap empty;
    return type_ == Type::Map ? *map_ : empty;
}

ValueVector* Value::asValueVectorPtr() { return type_ == Type::Vector ? vec_.get() : nullptr; }
const ValueVector* Value::asValueVectorPtr() const { return type_ == Type::Vector ? vec_.get() : nullptr; }
ValueMap* Value::asValueMapPtr() { return type_ == Type::Map ? map_.get() : nullptr; }
const ValueMap* Value::asValueMapPtr() const { return type_ == Type::Map ? map_.get() : nullptr; }

// Container pointers handed out earlier by asValueVectorPtr() or asValueMapPtr() dangle after
// this.
void Value::clear()
{
    *this = Value();
}

} // namespace engine
