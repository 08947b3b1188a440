/*
 * Builds a screen of sample widgets from one layout object and reports taps by element name.
 * init() works in stages: it checks the elements, builds the widgets, checks them, adds them, and
 * then styles and captions them. Captions take their places from the finished widgets, so they
 * come last. A tap runs the lambda made for its button, which passes the name through tapped() to
 * onTap.
 */
#include "ui/WidgetSampleLayer.h"

#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "ui/EditBoxEx.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/MenuEx.h"
#include "ui/MenuToggleEx.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/SpriteEx.h"

#include <initializer_list>

namespace {

// Lifts captions above the widgets, which are added without a z-order; the badge takes one more,
// 11.
constexpr int kLabelZ = 10;
const engine::Color3B kInk(92, 60, 52);

// The sub-object under `key`, or null.
picojson::object* objectOf(picojson::object& parent, const char* key)
{
    // The type is tested first because get() requires a match. The pointer leads into the parent's
    // own map, so it lasts only as long as that entry.
    auto found = parent.find(key);
    return found != parent.end() && found->second.is<picojson::object>() ? &found->second.get<picojson::object>()
                                                                        : nullptr;
}

} // namespace

WidgetSampleLayer* WidgetSampleLayer::create()
{
    // init is protected: the lambda, written here, may call it.
    return engine::createRefWith<WidgetSampleLayer>([](WidgetSampleLayer& layer) { return layer.init(); });
}

bool WidgetSampleLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    picojson::object* sample =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "widget_sample");
    if (sample == nullptr) {
        return false;
    }
    // Every element must be there; a missing one is a defect of the layout file.
    auto element = [sample](const char* key) { return objectOf(*sample, key); };
    // This runs before the first widget is built because the factory calls below dereference each
    // lookup untested. An element newly used there must be listed here too.
    for (const char* key : {"bg", "plate", "button_yes", "button_no", "button_disabled", "button_nine", "toggle",
                            "edit_box", "new_icon"}) {
        if (element(key) == nullptr) {
            return false;
        }
    }
    const engine::Color3B grey = engine::Color3B::GRAY;
    // Makes a callback bound to one element name. Keeping the bare pointer is enough because the
    // names passed are string literals.
    auto report = [this](const char* name) { return [this, name](engine::Ref*) { tapped(name); }; };
    background = SpriteEx::createFromSettingJsonKey(*element("bg"));
    plate = Scale9SpriteEx::createFromSettingJsonKey(*element("plate"));
    yesButton = MenuEx::createFromSettingJsonKey(*element("button_yes"), grey, report("button_yes"));
    noButton = MenuEx::createFromSettingJsonKey(*element("button_no"), grey, report("button_no"));
    disabledButton = MenuEx::createFromSettingJsonKey(*element("button_disabled"), grey, nullptr);
    nineButton = Menu9SpriteEx::createFromSettingJsonKey(*element("button_nine"), grey, report("button_nine"));
    toggle = MenuToggleEx::createFromSettingJsonKey(*element("toggle"), grey, report("toggle"), false);
    field = EditBoxEx::createFromSettingJsonKey(*element("edit_box"));
    badge = SpriteEx::createFromSettingJsonKey(*element("new_icon"));
    // Tested together before the first addChild, so a failed build leaves none of these widgets
    // attached.
    if (background == nullptr || plate == nullptr || yesButton == nullptr || noButton == nullptr
        || disabledButton == nullptr || nineButton == nullptr || toggle == nullptr || field == nullptr
        || badge == nullptr) {
        return false;
    }
    // The background leads the list so that it lies beneath the rest. The badge is left out, as it
    // needs a higher z-order.
    for (engine::Node* node : std::initializer_list<engine::Node*>{background, plate, yesButton, noButton,
                                                                   disabledButton, nineButton, toggle, field}) {
        addChild(node);
    }
    // The wallpaper covers the whole visible area, whatever the screen's height.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background->updateRect(engine::Rect(0.0f, 0.0f, visible.width, visible.height));
    disabledButton->setEnabled(false);
    toggle->setSelected(true);
    field->setFont(kFont, 28.0f);
    field->setFontColor(kInk);
    field->setPlaceHolder("名前を入力してください");
    field->setPlaceholderFontColor(engine::Color4B(170, 150, 140, 255));

    caption = addCaption("おはようございます！\n今日もいい天気だね。", 32.0f, plate->getPosition());
    addCaption("はい", 30.0f, yesButton->getPosition());
    addCaption("いいえ", 30.0f, noButton->getPosition());
    addCaption("準備中", 30.0f, disabledButton->getPosition());
    addCaption("アラームを設定する", 30.0f, nineButton->getPosition());
    const engine::Vec2 toggleAt = toggle->getPosition();
    engine::Label* voice = addCaption("ボイス", 30.0f, engine::Vec2(0.0f, toggleAt.y));
    // The label's width is known only now, so its x is set after creation. With a field centred at
    // 320 and 400 wide, and a label 90 wide, x is 320 - 200 + 45 + 8 = 173, which puts the label's
    // left edge at 128, 8 inside the field's edge at 120.
    if (voice != nullptr) {
        // Left-aligned with the text field below it.
        voice->setPositionX(field->getPositionX() - field->getContentSize().width / 2.0f
                            + voice->getContentSize().width / 2.0f + 8.0f);
    }
    // The badge sits on the top-right corner of the first button, above its caption.
    addChild(badge, kLabelZ + 1);
    return true;
}

// A label that cannot be made is skipped and returned as null; init() still succeeds without it.
engine::Label* WidgetSampleLayer::addCaption(const std::string& text, float size, const engine::Vec2& at)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size, engine::Size::ZERO,
                                                        engine::TextHAlignment::Center);
    if (label != nullptr) {
        label->setColor(kInk);
        label->setPosition(at);
        addChild(label, kLabelZ);
    }
    return label;
}

// onTap is looked up at each tap, so it may be set or replaced after create().
void WidgetSampleLayer::tapped(const std::string& name)
{
    if (onTap) {
        onTap(name);
    }
}
