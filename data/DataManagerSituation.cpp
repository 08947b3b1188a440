// The daily rotation of situation groups: each logical day a character lives in
// one group, drawn from a shuffled bag so that two days in a row differ.
#include "data/DataManager.h"

#include "engine/base/Log.h"
#include "save/SVSituation.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const char* const kTag = "DataManager";
const char* const kNoticeSub = "通知した瞬間";
const char* const kGroupKey = "グループ番号";

// Removes and returns a random entry among those that differ from *other (any
// entry when other is null); the bag must hold one.
int takeRandom(std::vector<int>& bag, const int* other)
{
    std::vector<size_t> candidates;
    for (size_t i = 0; i < bag.size(); ++i) {
        if (other == nullptr || bag[i] != *other) {
            candidates.push_back(i);
        }
    }
    const size_t pos = candidates[static_cast<size_t>(Util::getRandom(0, static_cast<int>(candidates.size()) - 1))];
    const int group = bag[pos];
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(pos));
    return group;
}

bool holdsOtherThan(const std::vector<int>& bag, int group)
{
    return std::any_of(bag.begin(), bag.end(), [group](int each) { return each != group; });
}

} // namespace

bool DataManager::registSituationGroup(std::vector<int>* groups, int chara)
{
    if (groups == nullptr) {
        return false;
    }
    const EventManager::_tagOption option{0, -1, true, false};
    std::vector<int> tickets;
    if (!eventManager.refineEvent(chara, &tickets, getAlarmNoticeTypeToKey(0), kNoticeSub, &option)) {
        return false;
    }
    const picojson::array& rows = *eventManager.getEventList(chara);
    std::set<int> found;
    for (int index : tickets) {
        const picojson::object& row = rows[static_cast<size_t>(index)].get<picojson::object>();
        auto group = row.find(kGroupKey);
        if (group != row.end()) {
            found.insert(static_cast<int>(std::trunc(group->second.get<double>())));
        }
    }
    groups->insert(groups->end(), found.begin(), found.end());
    return true;
}

bool DataManager::updateSituation(int chara)
{
    const Util::Date now(true);
    const int days = situationFewDaysPassed(now, chara);
    if (days == -3 || days == 0) {
        return false;
    }
    SVSituation* situation = SVSituation::getInstance();
    std::vector<int> bag;
    bool refill = true;
    if (days >= 1) {
        if (!situation->getRegist(&bag, chara)) {
            return false;
        }
        refill = bag.empty();
    }
    int count = situation->getGroupMax(chara);
    // Fills the bag with every group of the character, [0] when it has none.
    auto refillBag = [&]() {
        std::vector<int> groups;
        if (!registSituationGroup(&groups, chara)) {
            return false;
        }
        if (groups.empty()) {
            groups.push_back(0);
        }
        bag = std::move(groups);
        count = static_cast<int>(bag.size());
        situation->setGroupMax(count, chara);
        return true;
    };
    if (count != 1 && refill && !refillBag()) {
        return false;
    }

    int today = situation->getNextGroup(chara);
    if (today < 0) {
        // A stored state may leave nothing to draw from.
        if (bag.empty() && !refillBag()) {
            return false;
        }
        today = takeRandom(bag, nullptr);
    }
    if (!situation->setGroup(today, chara)) {
        return false;
    }

    int next = today;
    if (count != 1) {
        // An edited or stale bag may hold nothing but today's group.
        if (!holdsOtherThan(bag, today) && !refillBag()) {
            return false;
        }
        if (holdsOtherThan(bag, today)) {
            next = takeRandom(bag, &today);
        }
    }
    if (!situation->setNextGroup(next, chara) || !situation->setRegist(bag, chara)) {
        return false;
    }
    situation->setDate(now, chara);
    // The rotation has run in memory; a failed write is carried by the next one.
    if (!situation->save()) {
        engine::Log::warning(kTag, "situation of character " + std::to_string(chara)
                                       + " advanced, but the save file was not written");
    }
    return true;
}

bool DataManager::updateSituation()
{
    return updateSituation(nowCharaID);
}
