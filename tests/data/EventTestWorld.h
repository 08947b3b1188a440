#pragma once

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "tests/data/DataTestWorld.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace data_test {

// Two characters with content packs, event tables written per test, voices in the
// app's files ("sample/") or in zip packs of the download folder, a default save
// tree and a scripted random source:
//   0 "akari"   packs 1 akari_base (base), 2 akari_voice01, 3 akari_voice02 (voice sets)
//   1 "tsubame" pack 5 tsubame_base (base)
// The character pack of akari searches akari_base.zip, akari_voice01.zip, akari_voice02.zip.
class EventTestWorld : public DataTestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the character's event file: {"イベントアクション": <rows>}.
    void writeTable(int chara, const std::string& rowsJson);
    // Loads the tables and makes akari current.
    void load();
    // Writes and loads akari's table.
    void loadRows(const std::string& rowsJson);

    // Voice files in the app's resource files.
    void shipVoices(std::initializer_list<std::string> names);
    // The voices of eventRow(n) for each n, in the app's resource files.
    void shipVoicesOf(std::initializer_list<int> numbers);
    // A zip pack in the download folder holding those entries.
    void downloadPack(const std::string& archive, std::initializer_list<std::string> names);

    // The voice sets registered for the character ("set_voice_list").
    void registerVoiceSets(int chara, std::vector<int> ids);
    void setBirthday(int month, int day);
    // Moves the device clock to a local date.
    static void setNow(int year, int month, int day, int hour, int minute);

    // getRandom draws these raw values in turn (the last one repeats).
    void scriptDraws(std::vector<uint32_t> values);
    int draws() const { return draws_; }

    // The action numbers a draw can give: it is run once for each of the first
    // raw random values 0..15, which covers every ticket position of small tables.
    std::set<int> reachable(const std::function<picojson::object*()>& draw);
    // The character's situation record as now stored in memory.
    struct Situation {
        int group, next, max;
        std::vector<int> bag;
    };
    static Situation situation(int chara = 0);
    // Stores a situation record: the set date, then the groups and the bag.
    static void storeSituation(const Util::Date& setDate, int group, int next, int max, std::vector<int> bag,
                               int chara = 0);

    DataManager* data() { return DataManager::getInstance(); }
    EventManager& events() { return DataManager::getInstance()->eventManager; }
    // The action number of a drawn row, -1 for none.
    static int action(const picojson::object* row);
    // Tickets of akari's rows for a trigger; {-1} when refineEvent refuses.
    std::vector<int> tickets(const std::string& trigger, const char* sub = nullptr,
                             const EventManager::_tagOption* option = nullptr);

private:
    int draws_ = 0;
};

} // namespace data_test
