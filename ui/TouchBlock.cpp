/*
 * Builds a button from the common layout that does nothing when tapped, then stretches it over the
 * whole visible area.
 */
#include "ui/TouchBlock.h"

#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "ui/MenuEx.h"

MenuEx* createTouchBlock()
{
    picojson::object* element = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON,
                                                                                "touch_block");
    // The callback is empty on purpose: the button is there to take the tap, not to act on it.
    MenuEx* block = element != nullptr
        ? MenuEx::createFromSettingJsonKeyScale(*element, engine::Color3B::WHITE, [](engine::Ref*) {})
        : nullptr;
    if (block == nullptr) {
        engine::Log::error("TouchBlock", "layout_common has no usable \"touch_block\"");
        return nullptr;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    block->updateRect(engine::Rect(0.0f, 0.0f, visible.width, visible.height));
    return block;
}
