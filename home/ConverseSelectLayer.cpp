// The conversation topic list: what the character is to talk about.
#include "home/ConverseSelectLayer.h"

#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "home/HomeLayout.h"
#include "scenes/BaseScene.h"
#include "ui/MenuEx.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"


namespace {

constexpr const char* kTag = "ConverseSelectLayer";
constexpr const char* kTitleFont = "TT_Greco-B.ttf";

// Returns a pointer so that a missing or non-numeric value can be told from a real 0. It points
// into the object and is valid only as long as that entry is.
const double* numberAt(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->second.is<double>() ? &found->second.get<double>() : nullptr;
}

// A missing layout element and an image that cannot be built both come back as null, so callers
// need a single check.
SpriteEx* imageOf(picojson::object* element)
{
    return element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element, engine::Size::ZERO) : nullptr;
}

std::string format(const char* pattern, const std::string& value)
{
    return Util::stringReplace(pattern, "%s", value, false, 1);
}

} // namespace

ConverseSelectLayer* ConverseSelectLayer::create(PurchaseScene* scene, int charaId, Callback* callback)
{
    return engine::createRef<ConverseSelectLayer>(scene, charaId, callback);
}

ConverseSelectLayer::~ConverseSelectLayer()
{
    // Removed before its entry animation ended (a screen change, an owner letting go).
    releaseTouchBlock();
}

// The steps depend on one another: the title and the topics need charaId, initFrame finds the
// upper limit of the list and initFooter the lower one, and initList uses both. Any step that
// fails makes the whole layer fail.
bool ConverseSelectLayer::init(PurchaseScene* owner, int chara, Callback* listener)
{
    if (!SituationSelectLayer::init(owner) || listener == nullptr) {
        return false;
    }
    charaId = chara;
    callback = listener;
    picojson::object* layout = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_CONVERSE_SELECT);
    if (layout == nullptr || !initFrame(*layout)) {
        engine::Log::warning(kTag, "layout_converse_select cannot be built");
        return false;
    }
    // Filled before initList, which hands the scroll view on to addScrollList.
    collectVoiceItems();
    if (!initFooter(*layout) || !initList(*layout)) {
        engine::Log::warning(kTag, "layout_converse_select cannot be built");
        return false;
    }
    return true;
}

// Every piece, the title included, is made and checked before the first one is added, so a failure
// leaves no half-built frame on the layer.
bool ConverseSelectLayer::initFrame(picojson::object& layout)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const AppNativePlatform::Margin margin = AppNativePlatform::getMargin();
    picojson::object* bgElement = homeLayoutObject(layout, "bg");
    picojson::object* pattern = homeLayoutObject(layout, "pattern");
    SpriteEx* bg = bgElement != nullptr ? BaseScene::createBG(*bgElement, nullptr) : nullptr;
    SpriteEx* top = pattern != nullptr ? imageOf(homeLayoutObject(*pattern, "pattern_00")) : nullptr;
    SpriteEx* bottom = pattern != nullptr ? imageOf(homeLayoutObject(*pattern, "pattern_01")) : nullptr;
    SpriteEx* frame = imageOf(homeLayoutObject(layout, "head_title_frame"));
    if (bg == nullptr || top == nullptr || bottom == nullptr || frame == nullptr) {
        return false;
    }
    top->setPosition(visible.width / 2.0f, visible.height - top->layoutRect.size.height / 2.0f);
    bottom->setPosition(visible.width / 2.0f, bottom->layoutRect.size.height / 2.0f);
    const engine::Size frameSize = frame->layoutRect.size;
    frame->updateRect(engine::Rect(0.0f, margin.top, frameSize.width, frameSize.height));
    // Read back only after updateRect has placed the frame. Half the height below the centre is
    // the frame's lower edge: a centre at 1056 and a height of 80 give 1016, where the list
    // begins.
    titleBottom_ = frame->getPositionY() - frameSize.height / 2.0f;

    engine::Label* title =
        engine::Label::createWithTTF(format("%sとどんな話をしますか？", JsonDataConversion::getCharaIDToTitle(charaId)),
                                     kTitleFont, 26.0f, engine::Size::ZERO, engine::TextHAlignment::Left,
                                     engine::TextVAlignment::Top);
    if (title == nullptr) {
        return false;
    }
    title->setColor(engine::Color3B::WHITE);
    title->setPosition(frame->getPosition());
    // The order is the drawing order, from the background up to the title. The element type is
    // spelled out because the pointers have different classes and it could not be deduced.
    for (engine::Node* node : std::initializer_list<engine::Node*>{bg, top, bottom, frame, title}) {
        addChild(node);
        animeNodes.pushBack(node);
    }
    return true;
}

bool ConverseSelectLayer::initFooter(picojson::object& layout)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The common lower edge of the button and the two pictures beside it, 10 above the bottom
    // margin.
    const float base = AppNativePlatform::getMargin().bottom + 10.0f;
    picojson::object* closeElement = homeLayoutObject(layout, "voice_close_button");
    MenuEx* close = closeElement != nullptr
                        ? MenuEx::createFromSettingJsonKeyScale(*closeElement, engine::Color3B::GRAY,
                                                                [this](engine::Ref* sender) { clickCancelCallback(sender); })
                        : nullptr;
    SpriteEx* serif = imageOf(homeLayoutObject(layout, "sorune_serif"));
    SpriteEx* sorune = imageOf(homeLayoutObject(layout, "sorune"));
    SpriteEx* parts = imageOf(homeLayoutObject(layout, "button_parts"));
    if (close == nullptr || serif == nullptr || sorune == nullptr || parts == nullptr) {
        return false;
    }
    const engine::Size closeSize = close->getContentSize();
    // Positions are centres, so half the size is added to the wanted edge: a button 200 wide is
    // placed at 150 to leave 50 free on its left.
    close->setPosition(closeSize.width / 2.0f + 50.0f, base + closeSize.height / 2.0f);
    const engine::Size serifSize = serif->layoutRect.size;
    serif->setPosition(visible.width - 50.0f - serifSize.width / 2.0f, base + serifSize.height / 2.0f);
    const engine::Size soruneSize = sorune->layoutRect.size;
    // Stands left of the speech picture and overlaps it by 50. On a 640 wide screen a speech
    // picture 300 wide is centred at 440 with its left edge at 290; a character 100 wide is then
    // centred at 290 and reaches 340.
    sorune->setPosition(serif->getPositionX() - serifSize.width / 2.0f - soruneSize.width / 2.0f + 50.0f,
                        base + soruneSize.height / 2.0f);
    const engine::Size partsSize = parts->layoutRect.size;
    // Lines up with the character's top edge and begins 10 to the left of its left edge.
    parts->setPosition(sorune->getPositionX() - soruneSize.width / 2.0f - 10.0f + partsSize.width / 2.0f,
                       sorune->getPositionY() + soruneSize.height / 2.0f - partsSize.height / 2.0f);
    // The character's upper edge is the lower limit of the list, so initFooter has to run before
    // initList.
    soruneTop_ = sorune->getPositionY() + soruneSize.height / 2.0f;
    // The speech picture after the character, so that it is drawn over it.
    for (engine::Node* node : std::initializer_list<engine::Node*>{close, sorune, serif, parts}) {
        addChild(node);
        animeNodes.pushBack(node);
    }
    return true;
}

bool ConverseSelectLayer::initList(picojson::object& layout)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    picojson::object* area = homeLayoutObject(layout, "scroll_area");
    const double* areaWidth = area != nullptr ? numberAt(*area, "disp_w") : nullptr;
    if (areaWidth == nullptr) {
        return false;
    }
    listHeight = titleBottom_ - soruneTop_;
    // The area can be dereferenced here because areaWidth is non-null only when the area was
    // found. The layout width is extended by the display's correction.
    const int width = static_cast<int>(*areaWidth + DataManager::getInstance()->getDisplayFixParam(*area).size.width);
    // The fraction is cut off and one added, so the view covers the whole gap: 716.4 becomes 717.
    const int height = static_cast<int>(listHeight) + 1;
    scrollView = engine::createRef<ScrollViewEx>();
    if (scrollView == nullptr) {
        return false;
    }
    scrollView->setViewSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    // The x is cut to a whole number. For y, the distance from the top is cut, the height added
    // and the sum turned back into a height from the bottom: with a screen of 1136, a title bottom
    // of 1016 and a view of 717, that is 1136 - (120 + 717) = 299.
    scrollView->setPosition(static_cast<float>(static_cast<int>((visible.width - static_cast<float>(width)) / 2.0f)),
                            visible.height - static_cast<float>(static_cast<int>(visible.height - titleBottom_) + height));
    scrollView->setBounceable(true);
    return addScrollList(scrollView);
}

void ConverseSelectLayer::collectVoiceItems()
{
    voiceItems.clear();
    // The character's own item comes first and does not depend on the purchase rows, so the list
    // has at least one entry.
    voiceItems.push_back({JsonDataConversion::getCharaIDToCharaItemName(charaId), 0, true});
    for (int id : JsonDataConversion::getCharaIDToPurchaseIDs(charaId)) {
        const picojson::object* row = JsonDataConversion::getPurchaseIDToJson(id);
        // Tests a single bit of the item type: 2 and 3 pass, 1 and 4 do not. Ids without a row are
        // passed over silently.
        if (row == nullptr || (JsonDataConversion::getPurchaseItemType(*row) & 2) == 0) {
            continue;
        }
        const std::string name = JsonDataConversion::getPurchaseName(*row);
        if (name.empty() || JsonDataConversion::getVoiceType(*row) != 0) {
            continue;
        }
        // A pack without a topic is logged and left out rather than given 0, the value that the
        // character's own entry carries.
        const double* topic = numberAt(*row, "situation_type");
        if (topic == nullptr) {
            engine::Log::warning(kTag, "voice pack " + name + " has no situation_type; not listed");
            continue;
        }
        voiceItems.push_back({name, JsonDataConversion::toIntInRange(*topic), false});
    }
}

// Takes the text between the first and second full-width colon and removes the word for voice from
// it: "A：朝のボイス" becomes "朝の", and "A：B：C" gives "B".
std::string ConverseSelectLayer::topicLabel(const std::string& packTitle)
{
    const std::vector<std::string> pieces = Util::stringSplit(packTitle, "：");
    // A title without the separator has no second piece: the whole title it is.
    const std::string& piece = pieces.size() >= 2 ? pieces[1] : packTitle;
    return Util::stringReplace(piece, "ボイス", "", false, 0);
}
