// The topic list's buttons, their entry, the taps and the confirmation.
#include "home/ConverseSelectLayer.h"

#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Layer.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/Label.h"
#include "home/HomeLayout.h"
#include "save/SVFirstFlag.h"
#include "scenes/BaseScene.h"
#include "ui/DialogLayer.h"
#include "ui/MenuEx.h"
#include "ui/PageManualLayer.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* kTag = "ConverseSelectLayer";
constexpr float kEntryRise = 20.0f;
constexpr float kEntrySeconds = 0.2f;
constexpr float kEntryStagger = 0.04f;
constexpr uint8_t kTopicOpacity = 204;

// Adds the display fix's height to "disp_h". A "disp_h" that is missing or not a number counts as
// 0, so 100 with a fix of 12 gives 112 and a missing entry gives 12.
float displayHeight(picojson::object& element)
{
    auto found = element.find("disp_h");
    const double height = found != element.end() && found->second.is<double>() ? found->second.get<double>() : 0.0;
    return static_cast<float>(height) + DataManager::getInstance()->getDisplayFixParam(element).size.height;
}

std::string filled(const char* pattern, const std::string& value)
{
    return Util::stringReplace(pattern, "%s", value, false, 1);
}

} // namespace

void ConverseSelectLayer::opened()
{
    updateList();
}

// Rebuilds the whole list from voiceItems, so it can be called again at any time. It places the
// buttons, fits the view to them and leaves the rest to startEntry.
void ConverseSelectLayer::updateList()
{
    engine::Layer* container = scrollView != nullptr ? dynamic_cast<engine::Layer*>(scrollView->getContainer()) : nullptr;
    picojson::object* button = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_CONVERSE_SELECT,
                                                                             "situation_button");
    picojson::object* size = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_CONVERSE_SELECT,
                                                                           "situation_title_size");
    picojson::object* element = button != nullptr ? homeLayoutObject(*button, "purchased") : nullptr;
    // Leaving here, before anything is cleared, keeps the old buttons in place when a layout entry
    // is missing.
    if (container == nullptr || element == nullptr || size == nullptr) {
        return;
    }
    // The container owns the buttons, while topicButtons_ holds plain pointers. All three are
    // emptied together so that no pointer to a removed button remains.
    scrollView->clearMenuArray();
    topicButtons_.clear();
    container->removeAllChildren();

    // Each button sits half a button higher than the one before it, which makes the two columns
    // interlock. The cut to a whole number turns 101 into 50.
    const int half = static_cast<int>(displayHeight(*button) * 0.5f);
    const float fontSize = displayHeight(*size);
    const float viewWidth = scrollView->getViewSize().width;
    int offset = 0;
    // Goes from the last topic to the first because offsets grow upwards from the bottom, which
    // puts topic 0 on top. The test comes before the decrement, so the unsigned index stops at 0
    // without wrapping, and an empty list skips the loop.
    for (std::size_t i = voiceItems.size(); i-- > 0;) {
        MenuEx* topic = createTopicButton(i, *element, fontSize);
        if (topic == nullptr) {
            engine::Log::warning(kTag, "a topic button cannot be built");
            continue;
        }
        const engine::Size content = topic->getContentSize();
        const int w = static_cast<int>(content.width);
        const int h = static_cast<int>(content.height);
        // Even topics go left and odd ones right, each 10 past the middle. With a view 640 wide
        // and buttons 300 wide, the centres are 320 - 150 + 10 = 180 and 320 + 150 - 10 = 460.
        const float x = i % 2 == 0 ? viewWidth / 2.0f - static_cast<float>(w / 2) + 10.0f
                                   : viewWidth / 2.0f + static_cast<float>(w / 2) - 10.0f;
        topic->setPosition(x, static_cast<float>(h / 2 + offset));
        // It fades with the window as a descendant of the list; listed again, its
        // second fade would stop the first before its end is counted.
        container->addChild(topic, 1);
        topicButtons_.push_back(topic);
        offset += half;
    }
    const int count = static_cast<int>(voiceItems.size());
    // Every topic adds one half step, and the top button needs a second half for its full height,
    // plus a margin of 10. Five topics with a half of 50 give 250 + 50 + 10 = 310.
    const float length = static_cast<float>(count * half + half + 10);
    const engine::Size view = scrollView->getViewSize();
    // A short list shrinks the view and a long one is capped at listHeight: with a listHeight of
    // 400, a length of 310 gives 311 and 610 gives 401. The width is kept.
    scrollView->setViewSize(engine::Size(view.width, std::min(length, listHeight) + 1.0f));
    startEntry(length);
}

// Draws the face and its label into one texture and makes the button from that, so both react as a
// single image. Returns null when the face, the texture or the text cannot be made; updateList
// then skips the topic.
MenuEx* ConverseSelectLayer::createTopicButton(std::size_t index, picojson::object& element, float fontSize)
{
    picojson::object* image = homeLayoutObject(element, "image");
    SpriteEx* face = image != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*image, engine::Size::ZERO) : nullptr;
    if (face == nullptr) {
        return nullptr;
    }
    const _tagVoiceItem& item = voiceItems[index];
    const std::string label =
        item.isBase ? std::string("自己紹介") : topicLabel(JsonDataConversion::getPurchaseNameToTitle(item.purchaseName));
    const engine::Size faceSize = face->getContentSize();
    const int width = static_cast<int>(faceSize.width);
    const int height = static_cast<int>(faceSize.height);
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    engine::Label* text = engine::Label::createWithTTF(label, "TT_Greco-B.ttf", fontSize, faceSize,
                                                       engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (texture == nullptr || text == nullptr) {
        return nullptr;
    }
    face->setPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    text->setColor(engine::Color3B::BLACK);
    text->setPosition(face->getPosition());
    // The face must be drawn before the text, or it would cover the label. Both draws belong
    // between begin and end.
    texture->begin();
    texture->visitNode(face);
    texture->visitNode(text);
    texture->end();
    // The callback holds a plain pointer to the window, so a topic button must not outlive it.
    MenuEx* topic = MenuEx::createFromRenderTexture(texture, &element, engine::Color3B::GRAY,
                                                    [this](engine::Ref* sender) { clickSelectCallback(sender); });
    if (topic != nullptr) {
        // The order of this payload is fixed: topicIndex reads the number from the first string
        // and tappedIndex the label from the second.
        topic->setOption(std::vector<std::string>{std::to_string(index), label});
    }
    return topic;
}

// Blocks touches, then lets the buttons slide in one after another. The block is lifted by
// countShown after the last button, or by closed if the window goes first.
void ConverseSelectLayer::startEntry(float length)
{
    // A list rebuilt during its entry still holds the earlier block; it has to go before
    // heldBlock_ is overwritten.
    releaseTouchBlock();
    shownCount = 0;
    scene->addTouchBlock();
    // The counted reference keeps the block object valid even after the screen has removed it, so
    // its parent can still be checked later.
    heldBlock_.reset(scene->getTouchBlock());
    float delay = 0.0f;
    // The final place is read before the button is raised by 20, so the move ends exactly there.
    // Delays run 0, 0.04, 0.08 and so on from the bottom button up; the fifth starts at 0.16 s and
    // rests at 0.36 s.
    for (MenuEx* topic : topicButtons_) {
        scrollView->setMenuArray(topic);
        const engine::Vec2 place = topic->getPosition();
        topic->setOpacity(0);
        topic->setPositionY(place.y + kEntryRise);
        topic->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::FadeTo::create(kEntrySeconds, kTopicOpacity),
                                  engine::MoveTo::create(kEntrySeconds, place)),
            engine::CallFunc::create([this] { countShown(); })));
        delay += kEntryStagger;
    }
    scrollView->ready(length, 1.0f);
    // Without buttons countShown never runs, so the block has to be lifted here or the screen
    // would stay locked.
    if (topicButtons_.empty()) {
        releaseTouchBlock();
    }
}

// Runs once per button at the end of its entry. With three buttons the first two calls return
// early and the third finishes the entry.
void ConverseSelectLayer::countShown()
{
    if (++shownCount != static_cast<int>(topicButtons_.size())) {
        return;
    }
    SVFirstFlag* flags = SVFirstFlag::getInstance();
    // The manual belongs to the first visit. The flag is saved even when the window could not be
    // shown, so a missing manual is not tried again on each opening.
    if (!flags->get("converse_tutorial")) {
        picojson::object* manual = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MANUAL_TABLE,
                                                                                 "converse");
        PageManualLayer* window = manual != nullptr ? PageManualLayer::create(*manual, nullptr, true, 0) : nullptr;
        if (window == nullptr || !window->show(scene)) {
            engine::Log::warning(kTag, "the converse manual cannot be shown");
        }
        (void)flags->save("converse_tutorial", true);
    }
    // Lifted after the manual has been put up, so no tap reaches the list in between.
    releaseTouchBlock();
}

bool ConverseSelectLayer::holdsTouchBlock() const
{
    return heldBlock_ && heldBlock_->getParent() != nullptr;
}

void ConverseSelectLayer::releaseTouchBlock()
{
    // Once the screen has put up a block of its own, ours has no parent and its
    // block is not ours to take down.
    if (holdsTouchBlock()) {
        scene->removeTouchBlock();
    }
    // The reference is dropped in either case, so a second release does nothing.
    heldBlock_.reset();
}

void ConverseSelectLayer::closed()
{
    // Closed while the buttons were arriving: their count never ends.
    releaseTouchBlock();
    // The owner is called last, when the block is gone and the select values are final.
    callback->onConverseSelected(this);
}

// Leaves selectKind untouched; the value 0 is set by a confirmed dialog alone.
void ConverseSelectLayer::clickCancelCallback(engine::Ref* /*sender*/)
{
    SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
    close();
}

// Checks the tap, stores the topic on the window and starts its download. The question follows at
// once or from onDownloadEndSuccess.
void ConverseSelectLayer::clickSelectCallback(engine::Ref* sender)
{
    auto* topic = dynamic_cast<MenuEx*>(sender);
    std::vector<std::string> strings;
    if (topic == nullptr || !topic->getOptionStrings(&strings) || strings.size() < 2) {
        return;
    }
    // The running download ends with a confirmation of the topic that started it;
    // this tap must not take its place.
    if (scene->getExecMode() != PurchaseScene::kModeIdle) {
        return;
    }
    const int index = topicIndex(strings);
    if (index < 0) {
        return;
    }
    SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
    // The window keeps the payload because the question may come much later, when the tapped
    // button is no longer at hand.
    setOption(strings);
    // A result other than 0 asks straight away; 0 leaves the question to the end of the download.
    if (scene->startExecModeDownload(voiceItems[static_cast<std::size_t>(index)].purchaseName, false) != 0) {
        (void)showSelectDialog();
    }
}

// The payload must not be empty; both callers check for two strings first.
int ConverseSelectLayer::topicIndex(const std::vector<std::string>& payload) const
{
    int index = -1;
    const std::string& number = payload[0];
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    // The whole text must be a number within the list. With five topics "3" gives 3, while "",
    // "3a", "-1" and "7" all give -1.
    if (error != std::errc() || end != number.data() + number.size() || index < 0 ||
        index >= static_cast<int>(voiceItems.size())) {
        return -1;
    }
    return index;
}

void ConverseSelectLayer::onDownloadEndSuccess(PurchaseScene::SuccessDownload result)
{
    if (result == PurchaseScene::SUCCESS_NOTHING_TO_DOWNLOAD ||
        result == PurchaseScene::SUCCESS_LIST_UNREACHABLE_ALL_PRESENT) {
        (void)showSelectDialog();
    }
}

// The label is written on success alone, so a caller must test the index before using it.
int ConverseSelectLayer::tappedIndex(std::string* label) const
{
    std::vector<std::string> strings;
    if (!getOptionStrings(&strings) || strings.size() < 2) {
        return -1;
    }
    const int index = topicIndex(strings);
    if (index < 0) {
        return -1;
    }
    *label = strings[1];
    return index;
}

bool ConverseSelectLayer::showSelectDialog()
{
    std::string label;
    const int index = tappedIndex(&label);
    if (index < 0) {
        return false;
    }
    std::string message = filled("「%s」を選択します。\nよろしいですか？", label);
    // Stays -1 when the window was opened for the current character. With charaId 3 and current
    // character 1, the message gains the switch notice and 3 is handed over.
    int switchTo = -1;
    if (charaId != DataManager::getInstance()->nowCharaID) {
        message += filled("\n\n※「%s」に切り替えます。", JsonDataConversion::getCharaIDToTitle(charaId));
        switchTo = charaId;
    }
    DialogLayer* dialog = DialogLayer::createYN(message.c_str(), nullptr, -1);
    if (dialog == nullptr) {
        return false;
    }
    // Taken now, so the answer does not depend on voiceItems still being the same later. The list
    // index and converseId are different numbers.
    const int topic = voiceItems[static_cast<std::size_t>(index)].converseId;
    // The dialog may outlive the window (a screen change closes every modal).
    engine::RefPtr<ConverseSelectLayer> self(this);
    // An answer other than 0 leaves the window open for another choice. On 0 the three values are
    // set before close, because the owner reads them once the window has closed.
    dialog->setSelector([self, topic, switchTo](DialogLayer*, int, int result) {
        if (result != 0) {
            return;
        }
        self->selectKind = 0;
        self->selectId = topic;
        self->selectValue = switchTo;
        self->close();
    });
    return dialog->show();
}
