/*
 * Loads the event table of each listed character into the event manager, then lets callers switch
 * the current character and costume. Loading has to come first, since a switch is refused while
 * the event manager holds no table for the character. A costume change and the default character
 * both go through setNowChara, which checks the pair, sets the two ids and passes them to the save
 * data before the boot date is written. The name lookup and the animation registration stand apart
 * from that path.
 */
#include "data/DataManager.h"

#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/animation/AnimationResourceManager.h"
#include "engine/base/Log.h"
#include "save/SaveManager.h"

#include <cstdio>

namespace {

const char* const kTag = "DataManager";

constexpr size_t kMaxSSDataName = 250;

} // namespace

int DataManager::_displayMode = -1;

bool DataManager::init()
{
    return setEventJsons();
}

bool DataManager::setEventJsons()
{
    // Collected locally first, so a failed parse returns before eventManager is touched. A
    // repeated chara_id keeps its last table; a null list hands over an empty map and still
    // succeeds.
    std::map<int, picojson::object> files;
    if (const picojson::array* rows = JsonDataConversion::getCharaList()) {
        for (const picojson::value& value : *rows) {
            const picojson::object& row = value.get<picojson::object>();
            // Kept within int range before the conversion, as the master-data reader does.
            const int id = JsonDataConversion::toIntInRange(row.at("chara_id").get<double>());
            const std::string& file = row.at("event_file").get<std::string>();
            picojson::object parsed;
            std::string error;
            if (!Util::parsePicojson(file, &parsed, &error, Util::SEARCH_RESOURCE)) {
                // Shipped data: one bad table stops the load, and the log says which.
                engine::Log::error(kTag, "cannot load the event table \"" + file + "\" of character "
                                             + std::to_string(id) + ": "
                                             + (error.empty() ? std::string("not readable") : error));
                return false;
            }
            files[id] = std::move(parsed);
        }
    }
    eventManager.init();
    eventManager.setEventJsons(files);
    return true;
}

bool DataManager::validCharaID(int chara, int costume) const
{
    const picojson::array* rows = JsonDataConversion::getCharaList();
    if (rows == nullptr) {
        return false;
    }
    // The first row with the id decides: its costumes are searched and no later row is tried. Rows
    // without a chara_id are skipped.
    for (const picojson::value& value : *rows) {
        const picojson::object& row = value.get<picojson::object>();
        auto id = row.find("chara_id");
        if (id == row.end() || JsonDataConversion::toIntInRange(id->second.get<double>()) != chara) {
            continue;
        }
        const picojson::array* costumes = JsonDataConversion::getCostumeList(chara);
        if (costumes == nullptr) {
            return false;
        }
        for (const picojson::value& costumeRow : *costumes) {
            const int costumeId = JsonDataConversion::getCostumeID(costumeRow.get<picojson::object>());
            if (costumeId >= 0 && costumeId == costume) {
                return true;
            }
        }
        return false;
    }
    return false;
}

bool DataManager::setNowChara(int chara, int costume)
{
    if (!validCharaID(chara, costume) || !eventManager.existEventJson(chara)) {
        return false;
    }
    // Set before saveCharaBootDate, which files the date under nowCharaID; the other way round
    // would stamp the previous character.
    nowCharaID = chara;
    nowCostumeID = costume;
    SaveManager* save = SaveManager::getInstance();
    save->setNowCharaID(chara);
    save->setNowCostumeID(costume);
    saveCharaBootDate();
    return true;
}

bool DataManager::setNowCostume(int costume)
{
    return setNowChara(nowCharaID, costume);
}

bool DataManager::setDefaultPreinChara()
{
    const int id = JsonDataConversion::getDefaultPreinCharaID();
    if (id < 0) {
        return false;
    }
    return setNowChara(id, 0);
}

std::string DataManager::getNowCharaName() const
{
    return JsonDataConversion::getCharaIDToName(nowCharaID);
}

void DataManager::addSSData(const std::string& name)
{
    if (name.size() > kMaxSSDataName) {
        engine::Log::warning(kTag, "animation data name too long (" + std::to_string(name.size()) + " bytes)");
        return;
    }
    // 250 bytes of name, 5 of ".ssbp" and the terminator make exactly 256, so raising
    // kMaxSSDataName needs a larger buffer or names get cut.
    char file[256];
    std::snprintf(file, sizeof(file), "%s.ssbp", name.c_str());
    engine::AnimationResourceManager::getInstance()->registerData(file);
}

