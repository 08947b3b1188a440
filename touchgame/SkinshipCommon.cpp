/*
 * Counts the turns and points of a game, grades it on its last turn and keeps the running game in
 * the save data. next() calls aggregate() itself once the turn reaches maxTurn, so maxTurn and
 * resultTable must be set before that. The character comes from the save record, so a game must be
 * graded before saveEnd() stores -1 there.
 */
#include "touchgame/SkinshipCommon.h"

#include "core/Util.h"
#include "data/JsonDataConversion.h"
#include "save/SVGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kGrades = 3;
constexpr int kMaxPoints = 100;

SVGame::Skinship& savedGame()
{
    return SVGame::getInstance()->skinship;
}

// The game's character, -1 when the record cannot be read.
int savedChara()
{
    SVGame::Skinship::_tagInfo info{-1, -1, 0, 0};
    savedGame().getInfo(&info);
    return info.charaID;
}

// A threshold that is missing or not a number is never reached.
bool reaches(const picojson::object& table, int grade, int points)
{
    const auto it = table.find(std::to_string(grade));
    return it != table.end() && it->second.is<double>() && it->second.get<double>() <= static_cast<double>(points);
}

int wantedLevel(int grade, int points)
{
    if (grade == 1) {
        return 0;
    }
    // A grade 0 game wins a level 2 item at exactly 100 points and a level 1 item below that;
    // grade 1 gets level 0.
    return points == kMaxPoints ? 2 : 1;
}

bool storeRunning(bool playing, int chara, int situation)
{
    SVGame::Skinship& game = savedGame();
    // The first value refused ends the chain before the file is written; those already set are not
    // put back.
    if (!game.setPlaying(playing) || !game.setCharaID(chara) || !game.setSituation(situation)) {
        return false;
    }
    // A default GameInfo has turn and points 0, so both starting and ending a game reset the saved
    // progress.
    return SkinshipCommon::SaveInfo::saveTouch(SkinshipCommon::GameInfo());
}

} // namespace

bool SkinshipCommon::GameInfo::isFinished() const
{
    return turn >= maxTurn;
}

bool SkinshipCommon::GameInfo::next(int delta)
{
    if (isFinished()) {
        return false;
    }
    ++turn;
    // With 95 points a delta of 10 gives 100, not 105.
    points = std::clamp(points + delta, 0, kMaxPoints);
    if (isFinished()) {
        aggregate();
        return false;
    }
    return true;
}

bool SkinshipCommon::GameInfo::aggregate()
{
    if (resultTable == nullptr) {
        return false;
    }
    // The first grade reached wins. With minimums 70, 40 and 0, 55 points miss grade 0 and get
    // grade 1. A grade already set is kept.
    for (int grade = 0; grade < kGrades && result.grade < 0; ++grade) {
        if (reaches(*resultTable, grade, points)) {
            result.grade = grade;
        }
    }
    if (result.grade < 0) {
        return false;
    }
    if (result.grade == 2) {
        return true;
    }
    const int chara = savedChara();
    if (chara < 0) {
        return false;
    }
    const int level = wantedLevel(result.grade, points);
    std::vector<int> candidates;
    if (const picojson::array* items = JsonDataConversion::getPresentItemList()) {
        for (const picojson::value& item : *items) {
            if (!item.is<picojson::object>()) {
                continue;
            }
            const int id = JsonDataConversion::getPresentItemID(item.get<picojson::object>());
            const int itemLevel = JsonDataConversion::getPresentItemLv(chara, id);
            if (itemLevel == level) {
                candidates.push_back(id);
            }
        }
    }
    // Without a matching item the result is still true, with itemId -1 and count 0.
    if (!candidates.empty()) {
        // Three candidates pass 2, the last index.
        result.itemId = candidates[static_cast<size_t>(Util::getRandom(static_cast<int>(candidates.size()) - 1))];
        result.count = 1;
    }
    return true;
}

void SkinshipCommon::GameInfo::resume()
{
    SVGame::Skinship::_tagInfo info{-1, -1, 0, 0};
    if (savedGame().getInfo(&info)) {
        turn = info.touch;
        points = info.pts;
    }
}

bool SkinshipCommon::SaveInfo::saveTouch(const GameInfo& info)
{
    SVGame::Skinship& game = savedGame();
    if (!game.setTouch(info.turn) || !game.setPts(info.points)) {
        return false;
    }
    return SVGame::getInstance()->save();
}

bool SkinshipCommon::SaveInfo::saveStart(int chara, int situation)
{
    return storeRunning(true, chara, situation);
}

bool SkinshipCommon::SaveInfo::saveEnd()
{
    return storeRunning(false, -1, -1);
}
