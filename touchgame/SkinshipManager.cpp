/*
 * Compares a character's favourite points with a fixed price: 30 gives 0, 29 gives 2.
 */
#include "touchgame/SkinshipManager.h"

#include "save/SaveManager.h"

namespace {
constexpr int kGamePrice = 30;
} // namespace

SkinshipManager::~SkinshipManager() = default;

int SkinshipManager::possible(int chara)
{
    return SaveManager::getInstance()->getFavoriteValue(chara) >= kGamePrice ? 0 : 2;
}
