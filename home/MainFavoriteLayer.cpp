/*
 * Builds a tappable frame with a column of icons and fills them according to the current
 * character's saved points. init takes the sizes from the layout table, spaces the icons evenly
 * inside the frame and then calls updateFavorite. That method reads the points afresh at each
 * call, so it has to be called again whenever they or the character change.
 */
#include "home/MainFavoriteLayer.h"

#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Log.h"
#include "home/HomeLayout.h"
#include "save/SaveManager.h"
#include "ui/MenuEx.h"
#include "ui/NumberLayer.h"

namespace {

constexpr int kIconCount = 3;
constexpr int kPointsPerIcon = 10;
constexpr int kFullPoints = 30;
constexpr int kEmptyCell = 0;
constexpr int kFilledCell = 1;
constexpr int kFullCell = 2;

} // namespace

MainFavoriteLayer* MainFavoriteLayer::create(Callback* owner)
{
    return engine::createRef<MainFavoriteLayer>(owner);
}

bool MainFavoriteLayer::init(Callback* owner)
{
    // The tap handler below uses callback without a check, so a missing owner is refused here.
    if (!Layer::init() || owner == nullptr) {
        return false;
    }
    callback = owner;
    picojson::object* favorite =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "favorite");
    picojson::object* frameElement = favorite != nullptr ? homeLayoutObject(*favorite, "frame") : nullptr;
    picojson::object* icons = favorite != nullptr ? homeLayoutObject(*favorite, "icons") : nullptr;
    // The empty iterator is never compared, since the test for missing icons comes first in the
    // condition.
    auto iconHeight = icons != nullptr ? icons->find("disp_h") : picojson::object::iterator{};
    if (frameElement == nullptr || icons == nullptr || iconHeight == icons->end() ||
        !iconHeight->second.is<double>()) {
        engine::Log::warning("MainFavoriteLayer", "layout_main has no usable favorite");
        return false;
    }
    MenuEx* frame = MenuEx::createFromSettingJsonKeyScale(
        *frameElement, engine::Color3B::WHITE, [this](engine::Ref*) { callback->onClickFavoriteLayer(this); });
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    const engine::Vec2 centre = frame->getPosition();
    const float frameHeight = frame->getContentSize().height;
    // Three icons leave four gaps, so the divisor has to follow kIconCount. A frame 200 high with
    // icons of 40 gives gaps of 20. The stacking below uses each icon's real height, which must
    // match disp_h for the gaps to come out even.
    const float gap =
        (frameHeight - static_cast<float>(kIconCount) * static_cast<float>(iconHeight->second.get<double>())) / 4.0f;
    float y = centre.y - frameHeight / 2.0f + gap;
    for (int i = 0; i < kIconCount; ++i) {
        NumberLayer* icon =
            NumberLayer::create(1, engine::Size(3.0f, 1.0f), *icons, NumberLayer::ALIGN_CENTER, false);
        if (icon == nullptr) {
            return false;
        }
        const float height = icon->getContentSize().height;
        icon->setPosition(centre.x, y + height / 2.0f);
        addChild(icon);
        iconLayers.push_back(icon);
        y += height + gap;
    }
    // The owner positions the gauge by this size.
    setContentSize(frame->layoutRect.size);
    updateFavorite();
    return true;
}

void MainFavoriteLayer::updateFavorite()
{
    if (iconLayers.empty()) {
        return;
    }
    const int points = SaveManager::getInstance()->getFavoriteValue(DataManager::getInstance()->nowCharaID);
    for (std::size_t j = 0; j < iconLayers.size(); ++j) {
        const int needed = kPointsPerIcon * static_cast<int>(j + 1);
        // The icons need 10, 20 and 30 points. 25 points fill the lower two and leave the top one
        // empty; 30 or more switch all three to the full cell.
        iconLayers[j]->updateNumber(points >= kFullPoints ? kFullCell : points >= needed ? kFilledCell : kEmptyCell);
    }
}
