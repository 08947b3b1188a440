/*
 * Registers static methods under one class path in the platform-call registry and logs what
 * reaches them. A test chains on() and throwing() first, then runs the code under test, then reads
 * the log through calls(), argsOf() or count(). The registered handlers and the fake share one
 * log, into which describe() writes the arguments as text.
 */
#include "tests/support/FakeAndroidClass.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {
constexpr const char* kPackage = "jp/characlock/app/";
} // namespace

// "AppNativeAlarmAndroid" becomes "jp/characlock/app/AppNativeAlarmAndroid".
FakeAndroidClass::FakeAndroidClass(std::string className) : path_(kPackage + std::move(className)) {}

FakeAndroidClass& FakeAndroidClass::on(const std::string& method, const std::string& signature,
                                       engine::PlatformValue result)
{
    // The handler holds the shared log and not `this`, so it stays valid if the registry calls it
    // after the fake is destroyed.
    auto calls = calls_;
    const bool ok = engine::PlatformCall::registerStaticMethod(
        path_, method, signature, [calls, method, result](const std::vector<engine::PlatformValue>& args) {
            calls->push_back({method, describe(args)});
            return result;
        });
    EXPECT_TRUE(ok) << method << signature;
    return *this;
}

FakeAndroidClass& FakeAndroidClass::throwing(const std::string& method, const std::string& signature)
{
    auto calls = calls_;
    const std::string path = path_;
    const bool ok = engine::PlatformCall::registerStaticMethod(
        path_, method, signature, [calls, method, path](const std::vector<engine::PlatformValue>& args) -> engine::PlatformValue {
            // Logged before the throw, so count() and argsOf() see failing calls too.
            calls->push_back({method, describe(args)});
            throw engine::PlatformException("java/lang/IllegalStateException", path + "." + method + " failed");
        });
    EXPECT_TRUE(ok) << method << signature;
    return *this;
}

std::string FakeAndroidClass::argsOf(const std::string& method) const
{
    std::string found;
    int matches = 0;
    for (const Call& call : *calls_) {
        if (call.method == method) {
            found = call.args;
            ++matches;
        }
    }
    // A wrong number of calls is a non-fatal failure: the test goes on with "" for no call, or
    // with the last call's text for several.
    EXPECT_EQ(matches, 1) << method;
    return found;
}

std::size_t FakeAndroidClass::count(const std::string& method) const
{
    std::size_t n = 0;
    for (const Call& call : *calls_) {
        // Compares the name alone, so overloads with different signatures are counted together.
        n += call.method == method ? 1 : 0;
    }
    return n;
}

std::string FakeAndroidClass::describe(const std::vector<engine::PlatformValue>& args)
{
    std::string text;
    for (const auto& value : args) {
        // Works as a "not the first" check because each case below adds at least one character;
        // even an empty string is written as two quotes.
        if (!text.empty()) {
            text += ",";
        }
        switch (value.type()) {
        case engine::PlatformType::Boolean: text += value.asBool() ? "true" : "false"; break;
        case engine::PlatformType::Int: text += std::to_string(value.asInt()); break;
        // std::to_string writes six decimals, so 0.5 is logged as 0.500000.
        case engine::PlatformType::Float: text += std::to_string(value.asFloat()); break;
        case engine::PlatformType::String:
            // A null string is a bare null, while the text "null" keeps its quotes, so the two
            // stay distinct. The null check must come before the dereference.
            text += value.isNullString() ? "null" : "\"" + *value.asString() + "\"";
            break;
        case engine::PlatformType::ByteArray: text += "bytes[" + std::to_string(value.asBytes().size()) + "]"; break;
        case engine::PlatformType::Void: text += "void"; break;
        }
    }
    return text;
}

} // namespace test_support
