/*
 * Checks that singletons are created on first use, enter a shared registry and are destroyed
 * newest first when the whole registry is released. Three small services append a name to a common
 * list in their destructors, and the tests read the destruction order from it. Singletons and list
 * both outlive a single test, so the fixture empties the registry on both sides of each test.
 */
#include "engine/base/Singleton.h"
#include "engine/base/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The list is built on the first call and then kept, so a destructor can append to it whenever it
// runs.
std::vector<std::string>& releases()
{
    static std::vector<std::string> order;
    return order;
}

// Three services; the last one uses the first while it is released.
class FirstService : public engine::Singleton<FirstService> {
public:
    ~FirstService() { releases().push_back("first"); }
    int uses = 0;

private:
    // Lets the base template reach the private constructor, while other code has to go through
    // getInstance().
    friend class engine::Singleton<FirstService>;
    FirstService() = default;
};

class SecondService : public engine::Singleton<SecondService> {
public:
    ~SecondService() { releases().push_back("second"); }
    // A release under another name, forwarding.
    static void destroyInstance() { releaseInstance(); }
};

class ThirdService : public engine::Singleton<ThirdService> {
public:
    ~ThirdService()
    {
        // If no first service exists at this point, this call creates one in the middle of the
        // release.
        ++FirstService::getInstance()->uses;
        releases().push_back("third");
    }
};

class SingletonTest : public ::testing::Test {
protected:
    // Asks the registry for its key, because the text behind a typeid differs between compilers.
    static std::string firstName() { return engine::SingletonRegistry::typeName(typeid(FirstService)); }
    void SetUp() override
    {
        // Releasing runs destructors that write to the list, so the list is cleared second; the
        // other order would leave old names in it.
        engine::SingletonRegistry::releaseAll();
        releases().clear();
    }
    void TearDown() override { engine::SingletonRegistry::releaseAll(); }
};

TEST_F(SingletonTest, OneInstanceCreatedOnFirstUseAndRegisteredByItsName)
{
    EXPECT_FALSE(FirstService::hasInstance());
    // Peeking returns null and creates nothing, unlike getInstance().
    EXPECT_EQ(FirstService::peekInstance(), nullptr);
    FirstService* first = FirstService::getInstance();
    EXPECT_EQ(FirstService::getInstance(), first);
    EXPECT_EQ(FirstService::peekInstance(), first);
    EXPECT_TRUE(engine::SingletonRegistry::isRegistered(firstName()));
    FirstService::releaseInstance();
    EXPECT_FALSE(FirstService::hasInstance());
    EXPECT_FALSE(engine::SingletonRegistry::isRegistered(firstName()));
    EXPECT_EQ(releases(), std::vector<std::string>{"first"});
    // Releasing again, or one never made, does nothing.
    FirstService::releaseInstance();
    SecondService::destroyInstance();
    EXPECT_EQ(releases(), std::vector<std::string>{"first"});
}

TEST_F(SingletonTest, TheReleaseListGoesNewestFirst)
{
    FirstService::getInstance();
    SecondService::getInstance();
    ThirdService::getInstance();
    // The order matters to the third service: going oldest first, its destructor would find the
    // first already gone and make a new one.
    engine::SingletonRegistry::releaseAll();
    // The third used the first while it went; the first was still there.
    EXPECT_EQ(releases(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_FALSE(FirstService::hasInstance());
    EXPECT_FALSE(SecondService::hasInstance());
    EXPECT_FALSE(ThirdService::hasInstance());
}

TEST_F(SingletonTest, ReleasedAndMadeAgainItMovesToTheEndOfTheList)
{
    FirstService::getInstance();
    SecondService::getInstance();
    FirstService::releaseInstance();
    FirstService::getInstance();
    // Drops the name written by the early release. The registry now holds second, then first, so
    // newest first gives "first", "second".
    releases().clear();
    engine::SingletonRegistry::releaseAll();
    EXPECT_EQ(releases(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(SingletonTest, OneMadeWhileTheListIsReleasedIsReleasedToo)
{
    ThirdService::getInstance(); // its release makes the first anew
    // The registry holds only the third service at the start and gains the first on the way, so it
    // has to continue until nothing is left and not stop at the entries it began with.
    engine::SingletonRegistry::releaseAll();
    EXPECT_EQ(releases(), (std::vector<std::string>{"third", "first"}));
    EXPECT_FALSE(FirstService::hasInstance());
}

TEST_F(SingletonTest, EngineNamesLoseTheirNamespace)
{
    EXPECT_EQ(engine::SingletonRegistry::typeName(typeid(engine::SingletonRegistry)), "SingletonRegistry");
    // Only a part of the name is compared, since compilers spell the anonymous namespace around
    // the class differently.
    EXPECT_NE(firstName().find("FirstService"), std::string::npos);
    EXPECT_EQ(engine::SingletonRegistry::typeName(typeid(std::string)).find("engine::"), std::string::npos);
}

} // namespace
