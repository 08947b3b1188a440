/*
 * Builds the surroundings of a save test: readable Value printing for assertion messages, a
 * default save tree, and a private directory with a fixed clock. SetUp points the file layer at
 * the directory, fixes the time and only then reaches the save manager to replace its root tree.
 * Tests change that tree in place through tree() and look at the results through the file helpers,
 * which go to the directory themselves and not through the save manager. TearDown releases the
 * singletons, so the tree ends with the test.
 */
#include "tests/save/SaveTestFixture.h"

#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SystemSingletons.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Value.
// Containers recurse, and each element is followed by a comma, the last one too: a vector of 1 and
// 2 prints as [1,2,]. Only strings get quotes, which keeps Value("0") and Value(0) apart in a
// failure message.
void PrintTo(const Value& value, std::ostream* out)
{
    switch (value.getType()) {
    case Value::Type::Null: *out << "null"; return;
    case Value::Type::String: *out << '"' << value.asString() << '"'; return;
    case Value::Type::Vector:
        *out << "[";
        for (const Value& item : value.asValueVector()) {
            PrintTo(item, out);
            *out << ",";
        }
        *out << "]";
        return;
    case Value::Type::Map:
        *out << "{";
        for (const auto& [key, item] : value.asValueMap()) {
            *out << key << ":";
            PrintTo(item, out);
            *out << ",";
        }
        *out << "}";
        return;
    default: *out << value.asString(); return;
    }
}

} // namespace engine

namespace save_test {

// Everything that exists once per character is sized by the argument: 3 gives three identical
// base_characters entries and three volumes of 80. The rest of the tree does not depend on it.
ValueMap defaultTree(int characters)
{
    const Value zeroDate("0/0/0/0/0/0");
    ValueMap chara{
        {"boot", zeroDate},
        {"diffday", Value(0)},
        {"favorite_value", Value(0)},
        {"set_voice_list", Value(ValueVector{})},
        {"situation", Value(ValueMap{{"set_date", zeroDate},
                                     {"group_list", Value(ValueVector{})},
                                     {"group_list_max", Value(0)},
                                     {"now_group", Value(-1)},
                                     {"next_group", Value(-1)}})},
        {"secret", Value(ValueMap{{"skinship", Value(ValueMap{})}})},
    };
    // The count must be zero or more, because the cast would turn a negative one into an enormous
    // size.
    ValueVector charas(static_cast<size_t>(characters), Value(chara));
    ValueVector volumes(static_cast<size_t>(characters), Value(80));
    return ValueMap{
        {"now_chara_id", Value(0)},
        {"now_costume_id", Value(0)},
        {"purchase_info", Value(ValueMap{{"conn_succ_filelist_time", Value("0")}})},
        {"base_characters", Value(charas)},
        {"option", Value(ValueMap{{"birthday", Value(ValueMap{{"month", Value(0)}, {"day", Value(0)}})},
                                  {"volumes", Value(ValueMap{{"bgm", Value(20)},
                                                             {"se", Value(20)},
                                                             {"charas", Value(volumes)}})},
                                  {"event_skip", Value(1)},
                                  {"touch_effect", Value(1)}})},
        {"user", Value(ValueMap{{"presents", Value(ValueMap{})},
                                {"favorites", Value(ValueMap{})},
                                {"id", Value("u0123456789")}})},
        {"login_bonus", Value(ValueMap{{"get_date", zeroDate}, {"now_day", Value(0)}, {"last_dialog_key", Value("")}})},
        {"game", Value(ValueMap{{"skinship", Value(ValueMap{{"playing", Value(0)},
                                                            {"chara_id", Value(-1)},
                                                            {"situation", Value(-1)},
                                                            {"touch", Value(0)},
                                                            {"pts", Value(0)}})}})},
        {"download", Value(ValueMap{})},
        {"costume", Value(ValueMap{{"unlocks", Value(ValueMap{})},
                                   {"selects", Value(ValueMap{})},
                                   {"notices", Value(ValueMap{})}})},
        {"appli_info", Value(ValueMap{{"boot", zeroDate}, {"version_name", Value("1.2.3")}})},
        {"ntp_info", Value(ValueMap{{"ntp_date", zeroDate}, {"local_date", zeroDate}})},
        {"first_flag_info", Value(ValueMap{})},
        {"new_flag_info", Value(ValueMap{})},
    };
}

void SaveTest::SetUp()
{
    // Set before the save manager is first asked for below, so that a path it looks up while being
    // created already lies in this test's directory.
    engine::FileUtils::getInstance()->setWritablePath(dir.str());
    engine::DeviceClock::setFixedMillis(kNowMillis);
    // Assigns through the reference, so the manager's own root is replaced whole without a call to
    // init().
    tree() = defaultTree(3);
}

void SaveTest::TearDown()
{
    // References taken from tree() must not be used after this, since they point into the released
    // manager.
    test_support::releaseSystemSingletons();
}

ValueMap& SaveTest::tree()
{
    return SaveManager::getInstance()->getSaveData();
}

bool SaveTest::exists(const std::string& name) const
{
    // True for a directory of that name as well as for a file.
    return std::filesystem::exists(dir.path() / name);
}

std::string SaveTest::readFile(const std::string& name) const
{
    return test_support::readWholeFile(dir.path() / name);
}

void SaveTest::writeFile(const std::string& name, const std::string& bytes) const
{
    // Binary mode keeps the bytes as given, and an existing file is truncated first. The stream is
    // a temporary, so it is flushed and closed by the end of the statement and the save code can
    // read the file at once.
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
}

std::vector<std::string> SaveTest::listFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no specified order; sorting lets a test compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace save_test
