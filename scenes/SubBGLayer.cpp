/*
 * Builds a seasonal backdrop from the layout_sub_bg table and hangs it under a screen. addTo
 * creates the layer through init and adds it to the scene only if that succeeded. init first
 * checks everything it cannot do without, namely the scene, the type's pattern entry and the
 * season's background entry, and fails before adding a child. The pictures and the falling effect
 * after that are optional: one that cannot be built is left out and the layer still succeeds.
 */
#include "scenes/SubBGLayer.h"

#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "scenes/BaseScene.h"
#include "scenes/FallEffectManager.h"
#include "ui/SpriteEx.h"

#include <string>

SubBGLayer* SubBGLayer::create(BaseScene* scene, LyType type)
{
    return engine::createRef<SubBGLayer>(scene, type);
}

SubBGLayer* SubBGLayer::addTo(BaseScene* scene, LyType type)
{
    SubBGLayer* layer = create(scene, type);
    if (layer != nullptr) {
        scene->addChild(layer);
    }
    return layer;
}

bool SubBGLayer::init(BaseScene* scene, LyType type)
{
    // The unsigned cast rejects negative types as well: -1 becomes a huge number and fails the
    // same test as 4.
    if (scene == nullptr || !Layer::init() || static_cast<unsigned>(type) >= 4U) {
        return false;
    }
    JsonTableManager* tables = JsonTableManager::getInstance();
    picojson::array* patterns = tables->getJsonArray(JsonTableManager::LAYOUT_SUB_BG, "pattern_list");
    if (patterns == nullptr || static_cast<size_t>(type) >= patterns->size()) {
        return false;
    }
    picojson::object& entry = (*patterns)[static_cast<size_t>(type)].get<picojson::object>();
    picojson::object* backgrounds = tables->getJsonObject(JsonTableManager::LAYOUT_SUB_BG, "bg_list");
    // The table is keyed by the season number as text, so season 2 looks up "2". Testing with
    // count first keeps the later [] from inserting an empty entry.
    const std::string season = std::to_string(Util::getSeason());
    if (backgrounds == nullptr || !backgrounds->count(season)) {
        engine::Log::error("SubBGLayer", "layout_sub_bg has no background for season " + season);
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (SpriteEx* background = BaseScene::createBG((*backgrounds)[season].get<picojson::object>(), nullptr)) {
        addChild(background);
    }
    if (SpriteEx* top = SpriteEx::createFromSettingJsonKeyScale(entry["pattern_00"].get<picojson::object>())) {
        // Half the strip's height below the top edge: with a visible height of 1000 and a strip of
        // 100, y is 950. The bottom strip mirrors this at 50.
        top->setPosition(visible.width / 2.0f, visible.height - top->layoutRect.size.height / 2.0f);
        addChild(top);
    }
    if (SpriteEx* bottom = SpriteEx::createFromSettingJsonKeyScale(entry["pattern_01"].get<picojson::object>())) {
        bottom->setPosition(visible.width / 2.0f, bottom->layoutRect.size.height / 2.0f);
        addChild(bottom);
    }
    FallEffectManager* falling = FallEffectManager::createSeason();
    if (falling != nullptr && falling->start()) {
        addChild(falling);
    }
    return true;
}
