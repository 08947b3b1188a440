#include "engine/platform/PlatformCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PlatformCall;
using engine::PlatformMethodInfo;
using engine::PlatformValue;

constexpr const char* kAlarmClass = "test/pkg/AlarmAndroid";
constexpr const char* kSetAlarmSignature = "(IIIILjava/lang/String;IIZZZI)Z";

class PlatformCallTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformCall::reset(); }
};

TEST_F(PlatformCallTest, LookupFailsForEveryPartOfAnUnregisteredKey)
{
    ASSERT_TRUE(PlatformCall::registerStaticMethod(kAlarmClass, "getAlarmHour", "(I)I",
                                                   [](const auto&) { return PlatformValue(7); }));
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // Each row changes one part of the registered key: class, method, result type, then argument
    // list.
    const Case misses[] = {
        {"test/pkg/Other", "getAlarmHour", "(I)I"},
        {kAlarmClass, "getAlarmMinute", "(I)I"},
        {kAlarmClass, "getAlarmHour", "(I)Z"},
        {kAlarmClass, "getAlarmHour", "(II)I"},
    };
    for (const Case& c : misses) {
        // A new info for each row shows that a failed lookup leaves the method unset, not pointing
        // at an earlier match.
        PlatformMethodInfo info;
        EXPECT_FALSE(PlatformCall::getStaticMethodInfo(info, c.className, c.method, c.signature))
            << c.className << "." << c.method << c.signature;
        EXPECT_EQ(info.method, nullptr);
    }
    PlatformMethodInfo info;
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, kAlarmClass, "getAlarmHour", "(I)I"));
    EXPECT_EQ(PlatformCall::callStaticIntMethod(info, 0), 7);
}

TEST_F(PlatformCallTest, HandlerReceivesArgumentsInSignatureOrderAndReturnsItsResult)
{
    std::vector<PlatformValue> seen;
    ASSERT_TRUE(PlatformCall::registerStaticMethod(kAlarmClass, "setAlarm", kSetAlarmSignature,
                                                   [&](const std::vector<PlatformValue>& args) {
                                                       // The arguments are copied out so they can be
                                                       // checked after the call returns.
                                                       seen = args;
                                                       // True only if the fourth argument arrived as 5, so
                                                       // the returned boolean also depends on the argument
                                                       // order.
                                                       return PlatformValue(args[3].asInt() == 5);
                                                   }));
    PlatformMethodInfo info;
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, kAlarmClass, "setAlarm", kSetAlarmSignature));
    EXPECT_TRUE(PlatformCall::callStaticBooleanMethod(info, 0, 7, 30, 5, "voice_01", 80, 0x7E, true, true, false, 3));
    EXPECT_FALSE(PlatformCall::exceptionCheck());
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen[0].asInt(), 0);
    EXPECT_EQ(seen[1].asInt(), 7);
    EXPECT_EQ(seen[2].asInt(), 30);
    EXPECT_EQ(seen[3].asInt(), 5);
    ASSERT_NE(seen[4].asString(), nullptr);
    EXPECT_EQ(*seen[4].asString(), "voice_01");
    EXPECT_EQ(seen[5].asInt(), 80);
    EXPECT_EQ(seen[6].asInt(), 0x7E);
    EXPECT_TRUE(seen[7].asBool());
    EXPECT_TRUE(seen[8].asBool());
    EXPECT_FALSE(seen[9].asBool());
    EXPECT_EQ(seen[10].asInt(), 3);
}

TEST_F(PlatformCallTest, EveryResultAndArgumentTypeRoundTrips)
{
    std::vector<PlatformValue> seen;
    // Builds a handler that stores its arguments and returns a fixed value. The result is captured
    // by value because the parameter is gone by the time the handler runs; `seen` is shared by
    // reference and holds the latest call only.
    auto record = [&seen](PlatformValue result) {
        return [&seen, result](const std::vector<PlatformValue>& args) {
            seen = args;
            return result;
        };
    };
    ASSERT_TRUE(PlatformCall::registerStaticMethod("c/P", "path", "()Ljava/lang/String;", record(PlatformValue("/tmp/"))));
    ASSERT_TRUE(PlatformCall::registerStaticMethod("c/P", "none", "()Ljava/lang/String;", record(PlatformValue(nullptr))));
    ASSERT_TRUE(PlatformCall::registerStaticMethod("c/P", "ratio", "(F)F", record(PlatformValue(0.25f))));
    ASSERT_TRUE(PlatformCall::registerStaticMethod("c/P", "playVoice", "(I[BI)V", record(PlatformValue())));
    ASSERT_TRUE(PlatformCall::registerStaticMethod("c/P", "open", "(Ljava/lang/String;Z)V", record(PlatformValue())));

    PlatformMethodInfo info;
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, "c/P", "path", "()Ljava/lang/String;"));
    EXPECT_EQ(PlatformCall::callStaticStringMethod(info), std::optional<std::string>("/tmp/"));
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, "c/P", "none", "()Ljava/lang/String;"));
    // A null string comes back as nullopt, which keeps it distinct from an empty string.
    EXPECT_EQ(PlatformCall::callStaticStringMethod(info), std::nullopt);

    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, "c/P", "ratio", "(F)F"));
    EXPECT_FLOAT_EQ(PlatformCall::callStaticFloatMethod(info, 2.0f), 0.25f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].asFloat(), 2.0f);

    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, "c/P", "playVoice", "(I[BI)V"));
    PlatformCall::callStaticVoidMethod(info, 2, std::vector<uint8_t>{1, 2, 3}, 9);
    // The byte vector travels as one argument, so three values arrive, not five.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].asBytes(), (std::vector<uint8_t>{1, 2, 3}));

    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, "c/P", "open", "(Ljava/lang/String;Z)V"));
    // A typed null pointer is passed for the string parameter. It must reach the handler as a null
    // string, with asStringOrEmpty as the form that hides the difference.
    const char* noUrl = nullptr;
    PlatformCall::callStaticVoidMethod(info, noUrl, true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].isNullString());
    EXPECT_EQ(seen[0].asString(), nullptr);
    EXPECT_EQ(seen[0].asStringOrEmpty(), "");
    EXPECT_FALSE(PlatformCall::exceptionCheck());
}

TEST_F(PlatformCallTest, ThrowingHandlerLeavesAPendingExceptionUntilCleared)
{
    ASSERT_TRUE(PlatformCall::registerStaticMethod(kAlarmClass, "getAlarmVoice", "(I)Ljava/lang/String;",
                                                   [](const std::vector<PlatformValue>&) -> PlatformValue {
                                                       throw engine::PlatformException(
                                                           "java/lang/IllegalStateException", "no alarm store");
                                                   }));
    PlatformMethodInfo info;
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, kAlarmClass, "getAlarmVoice", "(I)Ljava/lang/String;"));
    // The result looks the same as a returned null string, so only the exception check tells a
    // failure from a missing value.
    EXPECT_EQ(PlatformCall::callStaticStringMethod(info, 0), std::nullopt);
    ASSERT_TRUE(PlatformCall::exceptionCheck());
    // Reading the pending exception does not consume it; the check further down still sees it.
    auto pending = PlatformCall::pendingException();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->className, "java/lang/IllegalStateException");
    EXPECT_EQ(pending->message, "no alarm store");
    // Stays pending across further checks until cleared.
    EXPECT_TRUE(PlatformCall::exceptionCheck());
    PlatformCall::exceptionClear();
    EXPECT_FALSE(PlatformCall::exceptionCheck());
    EXPECT_FALSE(PlatformCall::pendingException().has_value());
}

TEST_F(PlatformCallTest, MismatchedCallsFailWithAPendingExceptionAndZeroResult)
{
    int calls = 0;
    ASSERT_TRUE(PlatformCall::registerStaticMethod(kAlarmClass, "registeredDate", "(III)Z",
                                                   [&](const std::vector<PlatformValue>&) {
                                                       ++calls;
                                                       return PlatformValue(true);
                                                   }));
    // Declared to return int but hands back an empty value, so here the mismatch lies in the
    // result and not in the call.
    ASSERT_TRUE(PlatformCall::registerStaticMethod(kAlarmClass, "badResult", "()I",
                                                   [](const std::vector<PlatformValue>&) { return PlatformValue(); }));
    PlatformMethodInfo info;
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, kAlarmClass, "registeredDate", "(III)Z"));
    EXPECT_FALSE(PlatformCall::callStaticBooleanMethod(info, 0, 7));            // too few
    EXPECT_TRUE(PlatformCall::exceptionCheck());
    // Cleared after each failure, so that the next check cannot pass on an exception left by the
    // previous call.
    PlatformCall::exceptionClear();
    // A bool is not converted to int, even though C++ itself would allow it.
    EXPECT_FALSE(PlatformCall::callStaticBooleanMethod(info, 0, true, 30));     // wrong type
    EXPECT_TRUE(PlatformCall::exceptionCheck());
    PlatformCall::exceptionClear();
    // The arguments fit, but the method is declared to return boolean and is called through the
    // int function.
    EXPECT_EQ(PlatformCall::callStaticIntMethod(info, 0, 7, 30), 0);            // wrong call kind
    EXPECT_TRUE(PlatformCall::exceptionCheck());
    PlatformCall::exceptionClear();
    // The arguments and call kind are checked before the handler is invoked, so none of the three
    // calls reached it.
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, kAlarmClass, "badResult", "()I"));
    EXPECT_EQ(PlatformCall::callStaticIntMethod(info), 0);
    EXPECT_TRUE(PlatformCall::exceptionCheck());
    PlatformCall::exceptionClear();

    // An info that no lookup has filled is refused in the same way and does not crash.
    PlatformMethodInfo empty;
    EXPECT_FALSE(PlatformCall::callStaticBooleanMethod(empty));
    EXPECT_TRUE(PlatformCall::exceptionCheck());
}

TEST_F(PlatformCallTest, RegistrationRefusesUnsupportedSignatures)
{
    auto handler = [](const std::vector<PlatformValue>&) { return PlatformValue(); };
    // In order: empty, no brackets, unclosed bracket, long, double, a class other than String, a
    // byte array as result, two result types, and void as an argument.
    for (const char* signature : {"", "I", "(I", "(J)V", "(D)V", "(Ljava/lang/Object;)V", "()[B", "(I)VV", "(V)V"}) {
        EXPECT_FALSE(PlatformCall::registerStaticMethod("c/P", "m", signature, handler)) << signature;
    }
    EXPECT_FALSE(PlatformCall::registerStaticMethod("", "m", "()V", handler));
    EXPECT_FALSE(PlatformCall::registerStaticMethod("c/P", "", "()V", handler));
    EXPECT_FALSE(PlatformCall::registerStaticMethod("c/P", "m", "()V", nullptr));
    // The same class, method and handler are accepted once the signature is valid. It uses each
    // supported argument type once, including the byte array that was refused as a result.
    EXPECT_TRUE(PlatformCall::registerStaticMethod("c/P", "m", "(IZF[BLjava/lang/String;)V", handler));
}

TEST_F(PlatformCallTest, ResetForgetsRegistrations)
{
    ASSERT_TRUE(PlatformCall::registerStaticMethod("c/P", "m", "()V",
                                                   [](const std::vector<PlatformValue>&) { return PlatformValue(); }));
    PlatformCall::reset();
    PlatformMethodInfo info;
    // The lookup uses exactly the key registered above, so only the reset can explain the miss.
    EXPECT_FALSE(PlatformCall::getStaticMethodInfo(info, "c/P", "m", "()V"));
}

} // namespace
