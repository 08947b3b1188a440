#include "data/EventManager.h"

namespace {

const char* const kEventRowsKey = "イベントアクション";

} // namespace

bool EventManager::init()
{
    return true;
}

bool EventManager::setEventJsons(std::map<int, picojson::object>& files)
{
    tables_.clear();
    for (auto& [chara, file] : files) {
        auto rows = file.find(kEventRowsKey);
        if (rows == file.end()) {
            return false;
        }
        tables_[chara] = rows->second.get<picojson::array>();
    }
    return true;
}

bool EventManager::existEventJson(int chara) const
{
    return tables_.count(chara) != 0;
}

picojson::array* EventManager::getEventList(int chara)
{
    auto found = tables_.find(chara);
    return found == tables_.end() ? nullptr : &found->second;
}
