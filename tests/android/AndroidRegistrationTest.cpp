/*
 * Checks how Android classes enter the platform call registry: a fake class registers lambdas
 * under a method name and a JNI signature, and PlatformCall then finds and calls them by full
 * class path. It also covers a refused signature and repeated registration of the real classes.
 */
#include "android/AndroidClass.h"
#include "android/AndroidDesktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::PlatformCall;
using engine::PlatformMethodInfo;
using engine::PlatformValue;

class AndroidRegistrationTest : public ::testing::Test {
protected:
    // The registry is shared by the process, so a fake class left in it could be found by a later
    // case.
    void TearDown() override { PlatformCall::reset(); }
};

TEST_F(AndroidRegistrationTest, ClassMethodsAreReachableUnderThePackagePath)
{
    android_desktop::AndroidClass fake("FakePlatformAndroid");
    fake.method("getTempDirectoryPath", "()Ljava/lang/String;",
                [](const std::vector<PlatformValue>&) { return PlatformValue("/tmp/app/"); })
        .method("isNetworkConnected", "()Z", [](const std::vector<PlatformValue>&) { return PlatformValue(true); });
    ASSERT_TRUE(fake.ok());
    EXPECT_EQ(fake.path(), "jp/characlock/app/FakePlatformAndroid");

    PlatformMethodInfo info;
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, android_desktop::classPath("FakePlatformAndroid"),
                                                  "getTempDirectoryPath", "()Ljava/lang/String;"));
    EXPECT_EQ(PlatformCall::callStaticStringMethod(info), std::optional<std::string>("/tmp/app/"));
    ASSERT_TRUE(PlatformCall::getStaticMethodInfo(info, fake.path(), "isNetworkConnected", "()Z"));
    EXPECT_TRUE(PlatformCall::callStaticBooleanMethod(info));
    // The bare class name is not a class path.
    EXPECT_FALSE(PlatformCall::getStaticMethodInfo(info, "FakePlatformAndroid", "isNetworkConnected", "()Z"));
}

TEST_F(AndroidRegistrationTest, RefusedMethodMarksTheClassNotOk)
{
    android_desktop::AndroidClass fake("FakeAndroid");
    fake.method("getSize", "()J", [](const std::vector<PlatformValue>&) { return PlatformValue(0); });
    // J is the JNI code for a long result, which the registration does not accept. The refusal is
    // not thrown but shows in ok(), so a caller has to ask for it after adding methods.
    EXPECT_FALSE(fake.ok());
}

TEST_F(AndroidRegistrationTest, RegisterAllCanRunTwice)
{
    EXPECT_TRUE(android_desktop::registerAll());
    // This call meets classes that are already registered and must still report success.
    EXPECT_TRUE(android_desktop::registerAll());
}

} // namespace
