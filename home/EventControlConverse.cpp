// The conversation screen: the home screen in its conversation mode, with the
// questions of one topic; here it is built from the character's conversation file.
#include "home/EventControlConverse.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/Label.h"
#include "home/CharacterFiles.h"
#include "home/EventControlBasic.h"
#include "home/HomeLayout.h"
#include "home/MainScene.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <charconv>

namespace {

constexpr const char* kTag = "EventControlConverse";
constexpr float kEdgeGap = 10.0f;
constexpr float kTopGap = 20.0f;
constexpr float kRowGap = 20.0f;
constexpr float kColumnRaise = 40.0f;
constexpr float kTitleRaise = 20.0f;
constexpr float kQuestionFontSize = 26.0f;
constexpr float kQuestionShift = 14.0f;
constexpr float kButtonInset = 4.0f;

// A decimal id of 0 or more; -1 for anything else.
int readId(const std::string& text)
{
    // from_chars skips no leading space and takes no plus sign, and the end check refuses trailing
    // text: "12" gives 12, while "12a", "" and " 12" give -1. A negative number parses but fails
    // the last test, and one too large for int comes back with an error.
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

// The result points into the object itself, so it is good only while that object lives and the
// entry stays in place. A missing key and a value of another type both give null.
const std::string* stringAt(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->second.is<std::string>() ? &found->second.get<std::string>() : nullptr;
}

// Null passes through, so a caller needs one test for both a missing layout element and a picture
// that could not be made.
SpriteEx* imageOf(picojson::object* element)
{
    return element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element, engine::Size::ZERO) : nullptr;
}

MenuEx* buttonOf(picojson::object* element, const MenuEx::Callback& click)
{
    return element != nullptr ? MenuEx::createFromSettingJsonKeyScale(*element, engine::Color3B::GRAY, click) : nullptr;
}

} // namespace

// The nodes hang on the home screen, not on this object, and the button callbacks hold a plain
// pointer to it. They have to leave the screen here, or a later tap would call into a destroyed
// object. The null tests matter because init can stop half way.
EventControlConverse::~EventControlConverse()
{
    for (auto& [index, choice] : choices) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{choice.button, choice.icon, choice.readMark}) {
            if (node != nullptr) {
                node->removeFromParent();
            }
        }
    }
    for (engine::Node* node : std::initializer_list<engine::Node*>{speechTitle, closeButton, changeButton}) {
        if (node != nullptr) {
            node->removeFromParent();
        }
    }
    // charaId is set as the last step of init, so a value of 0 or more shows that this object
    // placed the hold. After a failed init the flag is left as it was found.
    if (scene != nullptr && charaId >= 0) {
        scene->alarmHold = false;
    }
}

bool EventControlConverse::init(MainScene* owner, const std::vector<std::string>& args)
{
    if (!EventControl::init(owner, "bgm_chara") || args.size() < 2) {
        return false;
    }
    const int topic = readId(args[0]);
    const int chara = readId(args[1]);
    picojson::object* layout = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_CONVERSE);
    if (topic < 0 || chara < 0 || layout == nullptr) {
        return false;
    }
    // initChoices looks up its questions by this member, so it must be set before the builders
    // run; a failure puts it back to -1.
    converseId = topic;
    if (!initButtons(*layout) || !initChoices(*layout)) {
        converseId = -1;
        return false;
    }
    // The screen's own state changes after both builders have succeeded, so a failed init leaves
    // just nodes behind, and the destructor takes those off.
    scene->setVisibleUI(false);
    scene->alarmHold = true;
    charaId = chara;
    return true;
}

bool EventControlConverse::initButtons(picojson::object& layout)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float top = AppNativePlatform::getMargin().top;
    closeButton = buttonOf(homeLayoutObject(layout, "close_button"), [this](engine::Ref*) { clickCloseCallback(); });
    changeButton = buttonOf(homeLayoutObject(layout, "change_button"), [this](engine::Ref*) { clickChangeCallback(); });
    if (closeButton == nullptr || changeButton == nullptr) {
        engine::Log::warning(kTag, "layout_converse has no close or change button");
        return false;
    }
    // The positions are those of the centres, hence the half sizes. On a screen 640 wide a close
    // button of width 100 gets x = 640 - 10 - 50 = 580, which leaves a gap of 10 at its right
    // edge. The change button mirrors this on the left, and the top margin of the device keeps
    // both below the reserved area.
    const engine::Size close = closeButton->getContentSize();
    closeButton->setPosition(visible.width - kEdgeGap - close.width / 2.0f,
                             visible.height - top - kTopGap - close.height / 2.0f);
    scene->addChild(closeButton);
    const engine::Size change = changeButton->getContentSize();
    changeButton->setPosition(change.width / 2.0f + kEdgeGap, visible.height - top - kTopGap - change.height / 2.0f);
    scene->addChild(changeButton);
    return true;
}

bool EventControlConverse::initChoices(picojson::object& layout)
{
    // The conversation file is that of DataManager's current character; the character id given to
    // init plays no part in this choice.
    picojson::object* row = JsonDataConversion::getCharaIDToJson(DataManager::getInstance()->nowCharaID);
    const std::string* file = row != nullptr ? stringAt(*row, "converse") : nullptr;
    picojson::object* icon = homeLayoutObject(layout, "icon");
    picojson::object* buttons = homeLayoutObject(layout, "choices_button");
    picojson::object* buttonTemplate = buttons != nullptr ? homeLayoutObject(*buttons, "template") : nullptr;
    const std::string* nameTemp = icon != nullptr ? stringAt(*icon, "name_temp") : nullptr;
    // Without a template this is an iterator that belongs to no map. The condition below therefore
    // tests buttonTemplate before it compares height with end(), and that order has to stay.
    auto height = buttonTemplate != nullptr ? buttonTemplate->find("disp_h") : picojson::object::iterator();
    if (file == nullptr || nameTemp == nullptr || buttonTemplate == nullptr || height == buttonTemplate->end() ||
        !height->second.is<double>()) {
        engine::Log::warning(kTag, "no conversation file or question layout for the home character");
        return false;
    }
    std::string text;
    if (!Util::getFileToString(*file, &text, Util::SEARCH_ALL) || !readInfos(text, converseId, *nameTemp, &infos)) {
        engine::Log::warning(kTag, "\"" + *file + "\" holds no question of topic " + std::to_string(converseId));
        return false;
    }

    choices.clear();
    const int n = static_cast<int>(infos.size());
    // disp_h is cut to a whole number. The column is measured from below: three questions of
    // height 90 with no bottom margin give y0 = 270 + 40 + 40 = 350. If the icons are 90 high too,
    // the rows start at 350, 240 and 130, and the last one ends at 40, which is kColumnRaise.
    const float templateHeight = static_cast<float>(static_cast<int>(height->second.get<double>()));
    const float y0 = AppNativePlatform::getMargin().bottom + templateHeight * static_cast<float>(n) +
                     kRowGap * static_cast<float>(n - 1) + kColumnRaise;
    speechTitle = imageOf(homeLayoutObject(layout, "speech_title"));
    if (speechTitle == nullptr) {
        engine::Log::warning(kTag, "layout_converse has no speech title");
        return false;
    }
    speechTitle->setOpacity(0);
    speechTitle->setPosition(engine::Director::getInstance()->getVisibleSize().width / 2.0f,
                             y0 + kTitleRaise + speechTitle->layoutRect.size.height / 2.0f);
    // The resting place is kept apart from the node because the entry animation shifts the node
    // itself; animStartPerform and speechTitleBottom work from this copy.
    titlePos_ = speechTitle->getPosition();
    scene->addChild(speechTitle);
    float top = y0;
    for (int i = 0; i < n; ++i) {
        // A question that cannot be built returns top unchanged, so the next one takes its place
        // without a hole on the screen. Its index is skipped in choices, though, so the map's keys
        // can have gaps while still matching infos.
        top = addChoice(top, i, infos[static_cast<std::size_t>(i)], *buttonTemplate, *icon, kRowGap);
    }
    // Single failures are tolerated; the screen is refused when no question at all could be built.
    return !choices.empty();
}

bool EventControlConverse::readInfos(const std::string& text, int topic, const std::string& nameTemp,
                                     std::vector<_tagInfo>* out)
{
    out->clear();
    picojson::object file;
    std::string error;
    if (!Util::parsePicojson<picojson::object>(text, &file, &error)) {
        engine::Log::warning(kTag, "conversation file unreadable: " + error);
        return false;
    }
    // The topic is looked up by its plain decimal form: topic 3 finds the key "3" but not "03".
    auto entry = file.find(std::to_string(topic));
    if (entry == file.end() || !entry->second.is<picojson::array>()) {
        return false;
    }
    // Counts the elements of the file, broken ones included, so the number in a warning can differ
    // from the index in out: if element 0 is left out, element 1 becomes entry 0.
    std::size_t position = 0;
    for (const picojson::value& element : entry->second.get<picojson::array>()) {
        const picojson::object* question = element.is<picojson::object>() ? &element.get<picojson::object>() : nullptr;
        const std::string* icon = question != nullptr ? stringAt(*question, "icon") : nullptr;
        const std::string* id = question != nullptr ? stringAt(*question, "id") : nullptr;
        const std::string* words = question != nullptr ? stringAt(*question, "question") : nullptr;
        // Questions come from packs: a broken one is left out rather than shown half.
        // The name is checked as the picture's file name, the icon put into its template.
        const std::string picture =
            icon != nullptr ? Util::stringReplace(nameTemp, "<R>", *icon, false, 0) : std::string();
        if (icon == nullptr || id == nullptr || words == nullptr || !CharacterFiles::isSafeName(picture)) {
            engine::Log::warning(kTag, "question " + std::to_string(position) + " of topic " + std::to_string(topic) +
                                           " is malformed; left out");
        } else {
            // The "id" string becomes actionName, the name by which startAnswer later finds the
            // event to play.
            out->push_back({*id, *words, picture, false});
        }
        ++position;
    }
    return !out->empty();
}

// Builds one row whose upper edge lies at top and returns the upper edge for the row below. On
// failure nothing of the row stays on the screen and choices gets no entry.
float EventControlConverse::addChoice(float top, int index, const _tagInfo& info, picojson::object& buttonTemplate,
                                      picojson::object& iconElement, float gap)
{
    SpriteEx* icon = imageOf(&iconElement);
    SpriteEx* face = imageOf(homeLayoutObject(buttonTemplate, "image"));
    SpriteEx* mark = imageOf(JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_CONVERSE,
                                                                           "already_read"));
    if (icon == nullptr || face == nullptr || mark == nullptr) {
        engine::Log::warning(kTag, "question " + std::to_string(index) + " cannot be built");
        return top;
    }
    // The row's nodes start transparent and stay so until animStartPerform fades them in. A
    // missing icon picture is merely logged, since the question can still be asked without it.
    icon->setOpacity(0);
    if (!icon->changeTextureFromFile(info.iconFile)) {
        engine::Log::warning(kTag, "no icon \"" + info.iconFile + "\"");
    }
    scene->addChild(icon);

    const engine::Size faceSize = face->getContentSize();
    const int width = static_cast<int>(faceSize.width);
    const int height = static_cast<int>(faceSize.height);
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    engine::Label* text = engine::Label::createWithTTF(info.question, "TT_Greco-B.ttf", kQuestionFontSize, faceSize,
                                                       engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    MenuEx* button = nullptr;
    if (texture != nullptr && text != nullptr) {
        // Face and text are drawn into the texture and never join the scene. The button thus
        // carries one finished picture, which moves and fades as a whole. The face is centred in
        // the texture, with the text 14 to the right of its middle.
        face->setPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
        text->setColor(engine::Color3B::BLACK);
        text->setPosition(face->getPositionX() + kQuestionShift, face->getPositionY());
        texture->begin();
        texture->visitNode(face);
        texture->visitNode(text);
        texture->end();
        button = MenuEx::createFromRenderTexture(texture, &buttonTemplate, engine::Color3B::GRAY,
                                                 [this](engine::Ref* sender) { clickPlayCallback(sender); });
    }
    if (button == nullptr) {
        engine::Log::warning(kTag, "question button " + std::to_string(index) + " cannot be built");
        // The icon is already on the screen but in no Choice yet, so the destructor would not find
        // it; it has to be removed here.
        icon->removeFromParent();
        return top;
    }
    button->setOpacity(0);
    // The index travels with the button: clickPlayCallback reads it back to learn which question
    // was tapped.
    button->setOption(index);
    scene->addChild(button);

    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    const engine::Size iconSize = icon->layoutRect.size;
    const engine::Size buttonSize = button->getContentSize();
    // Half of the free width goes left of the icon and half between icon and button. With a screen
    // of 640, an icon of 100 and a button of 400, free is 140: the icon's centre is at 120 and the
    // button's at 120 + 50 + 70 + 200 - 4 = 436, so the button ends 4 short of the screen edge.
    const float free = visibleWidth - (iconSize.width + buttonSize.width);
    const int iconHeight = static_cast<int>(iconSize.height);
    icon->setPosition(iconSize.width / 2.0f + free / 2.0f, top - static_cast<float>(iconHeight / 2));
    button->setPosition(icon->getPositionX() + iconSize.width / 2.0f + free / 2.0f + buttonSize.width / 2.0f -
                            kButtonInset,
                        icon->getPositionY());
    // The mark's right edge lines up with the button's, and its middle sits on the button's upper
    // edge.
    mark->setOpacity(0);
    mark->setPosition(button->getPositionX() + buttonSize.width / 2.0f - mark->layoutRect.size.width / 2.0f,
                      button->getPositionY() + buttonSize.height / 2.0f);
    scene->addChild(mark);

    // The setters copy the nodes' present positions as their resting places, so they must run
    // after the placing above.
    Choice choice;
    choice.setBtn(button);
    choice.setIcon(icon);
    choice.setRead(mark);
    choice.setMaxOpacity(false);
    choices[index] = choice;
    (void)checkAlreadyRead(index, false);
    // The step down depends on the icon's height alone; a button taller than its icon would reach
    // into the gap.
    return top - (static_cast<float>(iconHeight) + gap);
}

int EventControlConverse::getBGNum()
{
    // Two lookups, first the character's name and then the topic as decimal text; failing either
    // has the same result.
    picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::CONVERSE_BG_TABLE,
                                                                            DataManager::getInstance()->getNowCharaName());
    picojson::object* topic = table != nullptr ? homeLayoutObject(*table, std::to_string(converseId)) : nullptr;
    // A topic the table does not know keeps the character's everyday background.
    return topic != nullptr ? MainScene::getBGNum(*topic) : EventControlBasic::currentBGNum();
}

void EventControlConverse::clickCloseCallback()
{
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
    (void)scene->changeScene([](bool withDoors) { return MainScene::createScene(withDoors); }, true, false);
}

void EventControlConverse::clickChangeCallback()
{
    // The sound is played when the window really opened. The list gets this object as its callback
    // and reports a choice through onConverseSelected, which hands it on to the scene.
    if (scene->openSubWindow(ConverseSelectLayer::create(scene, charaId, this))) {
        (void)SoundManager::getInstance()->playSE(SoundManager::SE_TAB);
    }
}

void EventControlConverse::onConverseSelected(ConverseSelectLayer* list)
{
    scene->execConverseSelected(list, true);
}
