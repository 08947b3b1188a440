#include "engine/base/PointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Random adds, replacements and removals over a small set of addresses (so that
// runs of neighbouring slots form and are broken up), checked against the
// standard map after every step.
TEST(PointerMapTest, AgreesWithAStandardMapThroughAddsAndRemovals)
{
    std::vector<int> objects(300);
    engine::PointerMap<int> map;
    std::unordered_map<const void*, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const void* key = &objects[random() % objects.size()];
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(key), expected.erase(key) == 1) << step;
        } else {
            map.insert(key, step);
            expected[key] = step;
        }
        ASSERT_EQ(map.size(), expected.size()) << step;
        if (step % 97 == 0) {
            for (const int& object : objects) {
                const auto it = expected.find(&object);
                const int* found = map.find(&object);
                ASSERT_EQ(found != nullptr, it != expected.end()) << step;
                if (found != nullptr) {
                    EXPECT_EQ(*found, it->second) << step;
                }
            }
        }
    }
}

TEST(PointerMapTest, NullIsNeverFound)
{
    engine::PointerMap<int> map;
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_FALSE(map.erase(nullptr));
    int object = 0;
    map.insert(&object, 3);
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_EQ(*map.find(&object), 3);
}

} // namespace
