/*
 * Builds the home screen's row of sub-menu buttons from the main layout, with a badge on each
 * button and two clouds drifting past. Setup first measures the row, then places the clouds,
 * buttons and badges from those measurements, and only then sets the badges' visibility and starts
 * the cloud timer. A press goes straight to the owner, together with the button's position in the
 * layout list. After setup the timer moves the clouds but leaves the badges alone.
 */
#include "home/MainSubMenuLayer.h"

#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "home/HomeLayout.h"
#include "save/SVNewFlag.h"
#include "ui/MenuEx.h"
#include "ui/NewIcon.h"
#include "ui/SpriteEx.h"

#include <cmath>
#include <vector>

namespace {

// The step is fixed and ignores the elapsed time: at one tick per 0.01 s a cloud moves about 10
// units a second, and more slowly when ticks come less often.
constexpr float kCloudStep = 0.1f;
constexpr float kCloudSeconds = 0.01f;
constexpr float kBadgeRight = 30.0f;
constexpr float kBadgeDown = 20.0f;
constexpr const char* kTimerKey = "submenu.clouds";

// Returns a pointer so that a missing or non-numeric entry (null) can be told from a real 0. It
// points into the JSON object and is valid only as long as that value stays there.
const double* numberAt(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->second.is<double>() ? &found->second.get<double>() : nullptr;
}

} // namespace

MainSubMenuLayer* MainSubMenuLayer::create(const std::string& name, Callback* owner)
{
    return engine::createRef<MainSubMenuLayer>(name, owner);
}

MainSubMenuLayer::~MainSubMenuLayer() = default;

bool MainSubMenuLayer::init(const std::string& name, Callback* owner)
{
    // An owner is required because the button callbacks call it without a null test; it has to
    // outlive the layer's buttons.
    if (!Layer::init() || owner == nullptr) {
        return false;
    }
    callback = owner;
    picojson::object* submenu =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "submenu");
    picojson::object* entry = submenu != nullptr ? homeLayoutObject(*submenu, name) : nullptr;
    if (entry == nullptr) {
        engine::Log::warning("MainSubMenuLayer", "layout_main has no sub-menu " + name);
        return false;
    }
    // Must come before the two steps below: updateNewIcon works on the badges created here, and
    // the content size uses the rowHeight_ measured here.
    if (!initButtons(*entry, *submenu)) {
        return false;
    }
    updateNewIcon();
    schedule([this](float dt) { updateTimer(dt); }, kCloudSeconds, kTimerKey);
    setContentSize(engine::Size(engine::Director::getInstance()->getVisibleSize().width, rowHeight_));
    return true;
}

bool MainSubMenuLayer::initButtons(picojson::object& entry, picojson::object& submenu)
{
    auto list = entry.find("buttons");
    if (list == entry.end() || !list->second.is<picojson::array>()) {
        engine::Log::warning("MainSubMenuLayer", "the sub-menu has no buttons");
        return false;
    }
    // The first pass only measures and checks. The gap depends on the total width, so no button
    // can be placed until every size is known, and a faulty entry stops the setup before anything
    // is added.
    std::vector<picojson::object*> elements;
    float rowWidth = 0.0f;
    for (picojson::value& value : list->second.get<picojson::array>()) {
        const double* w = value.is<picojson::object>() ? numberAt(value.get<picojson::object>(), "disp_w") : nullptr;
        const double* h = value.is<picojson::object>() ? numberAt(value.get<picojson::object>(), "disp_h") : nullptr;
        if (w == nullptr || h == nullptr) {
            engine::Log::warning("MainSubMenuLayer", "a sub-menu button lacks its size");
            return false;
        }
        picojson::object& element = value.get<picojson::object>();
        const engine::Rect fix = DataManager::getInstance()->getDisplayFixParam(element);
        rowWidth = std::trunc(rowWidth + static_cast<float>(*w) + fix.size.width);
        // The tallest button sets the height of the row; lower ones are centred in it later.
        rowHeight_ = std::fmax(rowHeight_, std::trunc(static_cast<float>(*h) + fix.size.height));
        elements.push_back(&element);
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // There is one more gap than there are buttons, because both outer edges get one. Four buttons
    // of 100 on a width of 640 leave 240 / 5 = 48 for each gap. The added 1 also keeps an empty
    // list from dividing by zero.
    const float gap = std::trunc((visible.width - rowWidth) / static_cast<float>(elements.size() + 1));
    const float top = visible.height - rowHeight_;
    picojson::object* badge = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON,
                                                                            "new_icon");
    if (badge == nullptr || !initClouds(submenu, visible.width, top)) {
        return false;
    }
    float x = gap;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The position in the layout's list is the menu value reported to the owner, so reordering
        // "buttons" in the layout changes what each button triggers.
        const auto menu = static_cast<MainCommon::SubMenu>(i);
        MenuEx* button = MenuEx::createFromSettingJsonKeyScale(
            *elements[i], engine::Color3B::GRAY, [this, menu](engine::Ref*) { callback->onSelectedSubMenu(this, menu); });
        if (button == nullptr) {
            return false;
        }
        const engine::Size& size = button->getContentSize();
        // Centres the button in the row: one 100 high in a row of 120 sits 10 above the row's
        // lower edge.
        button->updatePosition(engine::Vec2(x, top + (rowHeight_ - size.height) / 2.0f));
        addChild(button);
        NewIcon* icon = NewIcon::create(*badge);
        if (icon == nullptr) {
            return false;
        }
        // Read back after updatePosition, since x above is the button's left edge while the badge
        // is placed from its centre.
        const engine::Vec2 centre = button->getPosition();
        // The badge sits 30 right of and 20 below the button's upper left corner. For a centre of
        // (100, 100) and a size of 100 by 80 that is (80, 120).
        icon->setPosition(centre.x - size.width / 2.0f + kBadgeRight, centre.y + size.height / 2.0f - kBadgeDown);
        addChild(icon);
        newIcons[menu] = icon;
        x += gap + size.width;
    }
    return true;
}

bool MainSubMenuLayer::initClouds(picojson::object& submenu, float width, float top)
{
    picojson::object* cloud = homeLayoutObject(submenu, "cloud");
    picojson::object* left = cloud != nullptr ? homeLayoutObject(*cloud, "left") : nullptr;
    picojson::object* right = cloud != nullptr ? homeLayoutObject(*cloud, "right") : nullptr;
    SpriteEx* leftCloud = left != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*left, engine::Size::ZERO) : nullptr;
    SpriteEx* rightCloud =
        right != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*right, engine::Size::ZERO) : nullptr;
    // Both clouds must exist before either is added, so a failure leaves the clouds list empty.
    if (leftCloud == nullptr || rightCloud == nullptr) {
        engine::Log::warning("MainSubMenuLayer", "the sub-menu's clouds cannot be built");
        return false;
    }
    // Centred on the screen's left and right edges.
    leftCloud->setPosition(-leftCloud->layoutRect.size.width / 2.0f, top + 20.0f);
    rightCloud->setPosition(width - rightCloud->layoutRect.size.width / 2.0f, top - 10.0f);
    for (SpriteEx* sprite : {leftCloud, rightCloud}) {
        addChild(sprite);
        clouds.push_back(sprite);
    }
    return true;
}

// Only the badge of menu 0 can show, and only while there is at least one new present item; the
// others stay hidden. After setup it has to be called again when that state changes.
void MainSubMenuLayer::updateNewIcon()
{
    const bool present = SVNewFlag::getInstance()->getPresentItemOneOrMore();
    for (auto& [menu, icon] : newIcons) {
        icon->setVisible(menu == 0 && present);
    }
}

void MainSubMenuLayer::updateTimer(float /*dt*/)
{
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (SpriteEx* cloud : clouds) {
        // Wrapping waits until the whole cloud is out of view, and it re-enters just beyond the
        // right edge. On a width of 640, a cloud 200 wide starting at -100 moves to -100.1 on the
        // first tick and is put at 740.
        const float half = cloud->layoutRect.size.width / 2.0f;
        float x = cloud->getPositionX() - kCloudStep;
        // Gone past the left edge: in again from the right.
        if (x + half < 0.0f) {
            x = width + half;
        }
        cloud->setPositionX(x);
    }
}
