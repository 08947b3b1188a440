/*
 * Builds a button from up to three animation players and an invisible MenuEx that takes the taps.
 * init makes the MenuEx once from the shared _pDummyBtnJson; changeSSFromJson then fills the
 * player and play-count arrays from a layout element, and can run again on the same menu. Taps
 * travel from the MenuEx to the click callbacks, which switch the visible player through
 * showPlayer and then call the owner's function with the menu as sender.
 */
#include "ui/SSMenu.h"

#include "ui/MenuEx.h"
#include "ui/SSPlayerControlEx.h"

namespace {

// The short factory forms centre the pressed player (none of bits 0-3).
constexpr int kCentred = 48;
constexpr float kPressedScale = 1.1f;
enum : int { kNormal = 0, kPressed = 1, kDisabled = 2 };

// The player element under `key`, or null when the element has none.
picojson::object* playerElement(picojson::object& element, const char* key)
{
    auto found = element.find(key);
    // The pointer leads into the element itself, so it holds only while that entry stays in place.
    // The value must be an object, since just the key's presence is tested.
    return found != element.end() ? &found->second.get<picojson::object>() : nullptr;
}

bool pressedEnlarged(const picojson::object& element)
{
    auto fixed = element.find("scale_fix");
    return fixed == element.end() || fixed->second.get<double>() == 0.0;
}

void callWithSender(const SSMenu::Callback& callback, SSMenu* sender)
{
    // The short factory forms pass null for press and release, and calling an empty std::function
    // would throw.
    if (callback) {
        SSMenu::Callback copy = callback; // it may replace the button's own
        copy(sender);
    }
}

} // namespace

picojson::object* SSMenu::_pDummyBtnJson = nullptr;

SSMenu::~SSMenu() = default;

SSMenu* SSMenu::create()
{
    return engine::createRef<SSMenu>();
}

SSMenu* SSMenu::createFromSettingJsonKey(picojson::object& element, bool sizedOnly, const engine::Color3B& tint,
                                         int alignFlags, const Callback& click, const Callback& press,
                                         const Callback& release)
{
    if (element.count("button") == 0) {
        return nullptr;
    }
    SSMenu* menu = create();
    if (menu == nullptr || !menu->changeSSFromJson(element, sizedOnly, tint, alignFlags)) {
        return nullptr;
    }
    menu->click_ = click;
    menu->press_ = press;
    menu->release_ = release;
    menu->setTag(0);
    return menu;
}

SSMenu* SSMenu::createFromSettingJsonKey(picojson::object& element, const engine::Color3B& tint,
                                         const Callback& click)
{
    return createFromSettingJsonKey(element, false, tint, kCentred, click, nullptr, nullptr);
}

SSMenu* SSMenu::createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& tint,
                                              const Callback& click)
{
    return createFromSettingJsonKey(element, true, tint, kCentred, click, nullptr, nullptr);
}

bool SSMenu::init()
{
    if (!Layer::init() || _pDummyBtnJson == nullptr) {
        return false;
    }
    // The button is a child, so it never calls a menu that has gone.
    button_ = MenuEx::createFromSettingJsonKey(
        *_pDummyBtnJson, true, engine::Color3B::WHITE, kCentred, [this](engine::Ref* sender) { clickCallback(sender); },
        [this](engine::Ref* sender) { clickSelectedCallback(sender); },
        [this](engine::Ref* sender) { clickUnSelectedCallback(sender); }, engine::Size::ZERO);
    if (button_ == nullptr) {
        return false;
    }
    button_->setPosition(0.0f, 0.0f);
    addChild(button_);
    return true;
}

bool SSMenu::changeSSFromJson(picojson::object& element, bool sizedOnly, const engine::Color3B& tint, int alignFlags)
{
    picojson::object* normalElement = playerElement(element, "button");
    if (normalElement == nullptr) {
        return false;
    }
    // Made before the old players go, so that a refusal changes nothing.
    SSPlayerControlEx* normal = SSPlayerControlEx::createFromSettingJsonKeyScale(*normalElement, engine::Size::ZERO);
    if (normal == nullptr) {
        return false;
    }
    // players_ does not retain the children, so each slot is cleared along with its removal;
    // hidePlayers would otherwise reach a stale pointer. A state that the new element lacks stays
    // null and falls back to the tint.
    for (SSPlayerControlEx*& player : players_) {
        if (player != nullptr) {
            removeChild(player);
            player = nullptr;
        }
    }
    playCounts_ = {};

    players_[kNormal] = normal;
    // setPlayCount both stores the count and returns it, so the normal player starts at once with
    // the number that showPlayer uses for later restarts.
    normal->play(setPlayCount(kNormal, *normalElement), 0);
    addChild(normal);

    const engine::Size size = normal->layoutRect.size;
    const bool enlarged = pressedEnlarged(element);
    // A normal player of 200 by 100 asks for 220 by 110 here, or for 200 by 100 when "scale_fix"
    // is not 0. Positive lengths override the pressed element's own "disp_w" and "disp_h".
    const engine::Size pressedSize = enlarged ? size * kPressedScale : size;
    if (picojson::object* tapped = playerElement(element, "button_tapped")) {
        if (SSPlayerControlEx* pressed = SSPlayerControlEx::createFromSettingJsonKeyScale(*tapped, pressedSize)) {
            players_[kPressed] = pressed;
            pressed->setVisible(false);
            setPlayCount(kPressed, *tapped);
            // Players sit by their centres: the corner offset moved by half the growth.
            const engine::Size grown = pressed->layoutRect.size;
            // Growing from 200 to 220 wide adds 10 to the corner's x; equal sizes add nothing. The
            // size is read back from the player because corrections in its element can make it
            // differ from the requested one.
            const engine::Vec2 corner = pressedImageOffset(size, grown, enlarged, alignFlags);
            pressed->setPosition(corner.x + (grown.width - size.width) * 0.5f,
                                 corner.y + (grown.height - size.height) * 0.5f);
            addChild(pressed);
        }
    }
    if (picojson::object* disable = playerElement(element, "button_disable")) {
        // A zero size means no override, so the disabled player keeps the size its own element
        // gives and is not matched to the normal one.
        if (SSPlayerControlEx* disabled = SSPlayerControlEx::createFromSettingJsonKeyScale(*disable, engine::Size::ZERO)) {
            players_[kDisabled] = disabled;
            disabled->setVisible(false);
            setPlayCount(kDisabled, *disable);
            addChild(disabled);
        }
    }

    const engine::Rect fix = displayFix(element);
    const int width = baseLength(0.0f, element, "disp_w", static_cast<float>(normal->getCanvasWidth()));
    const int height = baseLength(0.0f, element, "disp_h", static_cast<float>(normal->getCanvasHeight()));
    const engine::Size laid(static_cast<float>(correctedLength(width, fix.size.width)),
                            static_cast<float>(correctedLength(height, fix.size.height)));
    setContentSize(laid);
    // Clears a position left from an earlier build, so a sized-only menu ends at (0, 0).
    setPosition(0.0f, 0.0f);
    layoutRect.size = laid;
    button_->updateSize(laid);
    scaleOnly = sizedOnly;
    if (!sizedOnly) {
        // An absent key counts as 0, so both axes are placed even when the element names neither.
        auto edge = [&element](const char* key) {
            auto found = element.find(key);
            return found != element.end() ? static_cast<float>(truncate(found->second.get<double>())) : 0.0f;
        };
        updatePosition(engine::Vec2(edge("disp_x"), edge("disp_y")));
    }
    tint_ = tint;
    return true;
}

int SSMenu::setPlayCount(int index, picojson::object& element)
{
    if (index < 0 || index >= kStates) {
        return -1;
    }
    auto found = element.find("play_count");
    const int count = found != element.end() ? truncate(found->second.get<double>()) : 0;
    playCounts_[static_cast<size_t>(index)] = count < 0 ? 0 : count;
    return playCounts_[static_cast<size_t>(index)];
}

bool SSMenu::showPlayer(int index)
{
    if (index < 0 || index >= kStates) {
        return false;
    }
    SSPlayerControlEx* chosen = players_[static_cast<size_t>(index)];
    if (chosen == nullptr) {
        // The normal player takes the tint without being restarted. It is null only before the
        // first successful build, and the call still returns true then, because the index is
        // valid.
        if (SSPlayerControlEx* normal = players_[kNormal]) {
            normal->getPlayer()->setColor(tint_.r, tint_.g, tint_.b);
        }
        return true;
    }
    // The chosen player is stopped with the rest and then started from frame 0, so a repeated call
    // restarts its animation. White removes a tint left on the normal player by a state without
    // its own.
    hidePlayers();
    chosen->setVisible(true);
    chosen->getPlayer()->setColor(255, 255, 255);
    chosen->play(playCounts_[static_cast<size_t>(index)], 0);
    return true;
}

void SSMenu::hidePlayers()
{
    for (SSPlayerControlEx* player : players_) {
        if (player != nullptr) {
            player->setVisible(false);
            player->stop();
        }
    }
}

void SSMenu::setEnabled(bool enabled)
{
    showPlayer(enabled ? kNormal : kDisabled);
    button_->setEnabled(enabled);
}

void SSMenu::updatePosition(const engine::Vec2& topLeft)
{
    placeTopLeft(this, topLeft);
}

void SSMenu::setTag(int tag)
{
    if (button_ != nullptr) {
        button_->setTag(tag);
    }
    Layer::setTag(tag);
}

void SSMenu::clickCallback(engine::Ref* /*sender*/)
{
    // The normal look comes back before the owner's function runs, so what that function shows,
    // for instance through setEnabled(false), is not overwritten afterwards.
    showPlayer(kNormal);
    callWithSender(click_, this);
}

void SSMenu::clickSelectedCallback(engine::Ref* /*sender*/)
{
    showPlayer(kPressed);
    callWithSender(press_, this);
}

void SSMenu::clickUnSelectedCallback(engine::Ref* /*sender*/)
{
    showPlayer(kNormal);
    callWithSender(release_, this);
}

SSPlayerControlEx* SSMenu::getPlayer(int index) const
{
    return index >= 0 && index < kStates ? players_[static_cast<size_t>(index)] : nullptr;
}

int SSMenu::getPlayCount(int index) const
{
    return index >= 0 && index < kStates ? playCounts_[static_cast<size_t>(index)] : -1;
}
