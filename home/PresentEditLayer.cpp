/*
 * Builds the window from top to bottom, each part placed from the edges of an earlier one, and
 * keeps the chosen number in the text field itself rather than in a member. init takes a copy of
 * the item record, then buildItem lays out the item and the field and hands on to buildButtons.
 * The buttons and the return key write the field through showCount. closed reads it back through
 * fieldNumber and correctedCount and reports it to the owner. A missing layout element makes init
 * return false.
 */
#include "home/PresentEditLayer.h"

#include "core/SoundManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "home/HomeLayout.h"
#include "home/PresentLabels.h"
#include "ui/EditBoxEx.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// The favourite value at which the gauge is full; getNecessaryPresentCount measures what is
// missing up to it.
constexpr int kFullGauge = 30;
const engine::Color3B kPressedTint(166, 166, 166);
const engine::Color3B kNoteRed(255, 0, 0);

// A layout sprite sized only, at the origin; null without the element.
SpriteEx* dialogSprite(picojson::object& dialog, const char* key)
{
    picojson::object* element = homeLayoutObject(dialog, key);
    return element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element, engine::Size::ZERO) : nullptr;
}

// Lower edge by content size, where lineBottom goes by the layout size. It holds for a node
// positioned by its centre: y 100 and height 40 give 80.
float bottom(const engine::Node* node)
{
    return node->getPositionY() - node->getContentSize().height / 2.0f;
}

} // namespace

PresentEditLayer* PresentEditLayer::create(int favoriteValue, const PresentCommon::_tagItem& item, Callback* callback)
{
    return engine::createRef<PresentEditLayer>(favoriteValue, item, callback);
}

void PresentEditLayer::addShown(engine::Node* node)
{
    addChild(node);
    animeNodes.pushBack(node);
}

bool PresentEditLayer::init(int favorite, const PresentCommon::_tagItem& record, Callback* owner)
{
    // The owner is refused here when null because closed calls it without a test.
    if (!WindowLayer::init() || owner == nullptr) {
        return false;
    }
    favoriteValue = favorite;
    item = record;
    callback = owner;
    picojson::object* dialog =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_PRESENT_SELECT, "dialog");
    SpriteEx* frame = dialog != nullptr ? dialogSprite(*dialog, "frame") : nullptr;
    if (frame == nullptr) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The later parts take their height from this frame, directly or through a neighbour, so
    // moving it moves the whole window up or down.
    frame->setPosition(visible.width / 2.0f, visible.height / 2.0f + 50.0f);
    addShown(frame);
    return buildItem(*dialog, frame);
}

bool PresentEditLayer::buildItem(picojson::object& dialog, const SpriteEx* frame)
{
    using namespace present_labels;
    SpriteEx* titleLine = dialogSprite(dialog, "title_line");
    iconSprite_ = numberedIcon(homeLayoutObject(dialog, "icon"), item.itemId);
    SpriteEx* countLine = dialogSprite(dialog, "count_line");
    inputFrame_ = dialogSprite(dialog, "input_frame");
    picojson::object* dummy = homeLayoutObject(dialog, "input_dummy");
    picojson::object* area = homeLayoutObject(dialog, "input_area");
    // Everything is checked before the first part is placed, so the positions below can use each
    // pointer freely.
    if (titleLine == nullptr || iconSprite_ == nullptr || countLine == nullptr || inputFrame_ == nullptr ||
        dummy == nullptr || area == nullptr) {
        return false;
    }
    const AddNode add = [this](engine::Node* node) { addShown(node); };
    titleLine->setPosition(lineLeft(frame) + 10.0f + titleLine->layoutRect.size.width / 2.0f, lineTop(frame) - 80.0f);
    addShown(titleLine);
    engine::Label* title = label(item.title, "TT_Greco-B.ttf", 50.0f);
    onLineLeft(title, titleLine);
    addShown(title);

    const engine::Size iconSize = iconSprite_->layoutRect.size;
    iconSprite_->setPosition(lineLeft(titleLine) + iconSize.width / 2.0f,
                             lineBottom(titleLine) - 10.0f - iconSize.height / 2.0f);
    addShown(iconSprite_);
    // Starts 20 to the right of the icon, its centre 50 above the icon's lower edge; the owned
    // count is then set on this line.
    countLine->setPosition(lineRight(iconSprite_) + 20.0f + countLine->layoutRect.size.width / 2.0f,
                           lineBottom(iconSprite_) + 50.0f);
    addShown(countLine);
    addOwnedCount(countLine, item.ownedCount, 32.0f, 42.0f, add);

    // The top of the input frame lands 10 above the icon's lower edge, so the two overlap by 10 in
    // height.
    inputFrame_->setPosition(frame->getPositionX(),
                             lineBottom(iconSprite_) + 10.0f - inputFrame_->getContentSize().height / 2.0f);
    addShown(inputFrame_);
    countField = EditBoxEx::createFromSettingJsonKeyScale(*dummy);
    if (countField == nullptr) {
        return false;
    }
    countField->setPosition(inputFrame_->getPositionX() + 40.0f, inputFrame_->getPositionY());
    // Starts from the number the owner last recorded for this item, so reopening the window shows
    // the earlier choice.
    countField->setText(decimal(item.giveCount));
    countField->setFont("TT_Greco-DB.ttf", 32.0f);
    countField->setFontColor(engine::Color3B::BLACK);
    countField->setMaxLength(1);
    countField->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
    countField->setInputMode(engine::EditBox::InputMode::NUMERIC);
    // This window is the delegate, so the end of typing arrives in editBoxReturn.
    countField->setDelegate(this);
    addShown(countField);
    // A tap on this area opens the keyboard for the field. The handler uses countField without a
    // test, which holds because a null field has already ended the build above.
    MenuEx* input = MenuEx::createFromSettingJsonKeyScale(*area, kPressedTint,
                                                         [this](engine::Ref*) { countField->openKeyboard(); });
    if (input == nullptr) {
        return false;
    }
    input->setPosition(inputFrame_->getPosition());
    addShown(input);

    // Worked out once from the favourite value at opening; it tells what the gauge needs and does
    // not follow the number typed.
    char need[128];
    std::snprintf(need, sizeof need, "※あと%d個で「触れ合う」ポイントが満タンです。", getNecessaryPresentCount());
    engine::Label* note = label(need, "TT_Greco-DB.ttf", 20.0f, kNoteRed);
    note->setPosition(inputFrame_->getPositionX(),
                      lineBottom(inputFrame_) - 10.0f - note->getContentSize().height / 2.0f);
    addShown(note);
    return buildButtons(dialog, frame, bottom(note) - 20.0f);
}

bool PresentEditLayer::buildButtons(picojson::object& dialog, const SpriteEx* frame, float top)
{
    // Wraps an action so that the decide sound plays before it; the three buttons of the row share
    // it.
    auto decide = [](const std::function<void()>& then) {
        return [then](engine::Ref*) {
            SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
            then();
        };
    };
    // Reset shows 1. Max shows the smaller of need and stock: a need of 3 with 2 owned shows 2.
    // Decide only closes, since closed does the correcting and reporting.
    const std::array<std::pair<const char*, MenuEx::Callback>, 3> row{{
        {"reset_button", decide([this] { showCount(1); })},
        {"max_button", decide([this] { showCount(std::min(item.ownedCount, getNecessaryPresentCount())); })},
        {"decide_button", decide([this] { close(); })},
    }};
    // All three are made in a first pass because the gaps depend on the sum of their widths.
    std::array<MenuEx*, 3> buttons{};
    float widths = 0.0f;
    for (std::size_t i = 0; i < row.size(); ++i) {
        picojson::object* element = homeLayoutObject(dialog, row[i].first);
        buttons[i] = element != nullptr ? MenuEx::createFromSettingJsonKeyScale(*element, kPressedTint, row[i].second)
                                        : nullptr;
        if (buttons[i] == nullptr) {
            return false;
        }
        widths += buttons[i]->getContentSize().width;
    }
    // The free width is split into four equal gaps, one before, two between and one after the
    // buttons. A frame of 600 with three buttons of 160 leaves 120, so gaps of 30 and left edges
    // at 30, 220 and 410 from the frame's left.
    const float quarter = (frame->layoutRect.size.width - widths) / 4.0f;
    float x = present_labels::lineLeft(frame);
    for (MenuEx* button : buttons) {
        const engine::Size size = button->getContentSize();
        x += quarter;
        button->setPosition(x + size.width / 2.0f, top - size.height / 2.0f);
        x += size.width;
        addShown(button);
    }
    engine::Label* note = engine::Label::createWithTTF(
        "※「満タンまで贈る」は「触れ合う」ポイント満タンに必要な数、または所持数の最大値が自動で選択されます。",
        "TT_Greco-DB.ttf", 20.0f, engine::Size(frame->layoutRect.size.width - 40.0f, 0.0f));
    note->setColor(kNoteRed);
    // Hung under the middle button, whose centre is the frame's centre only when the outer two
    // buttons are equally wide.
    note->setPosition(buttons[1]->getPositionX(), bottom(buttons[1]) - 10.0f - note->getContentSize().height / 2.0f);
    addShown(note);

    // Differs from the decide button only in its sound: closing here reports the number in the
    // field just the same, so it does not cancel the choice.
    picojson::object* closeElement = homeLayoutObject(dialog, "close_button");
    MenuEx* closeButton = closeElement != nullptr ? MenuEx::createFromSettingJsonKeyScale(*closeElement, kPressedTint,
                                                                                          [this](engine::Ref*) {
                                                                                              SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
                                                                                              close();
                                                                                          })
                                                  : nullptr;
    if (closeButton == nullptr) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    closeButton->setPosition(visible.width / 2.0f,
                             present_labels::lineBottom(frame) - 40.0f - closeButton->getContentSize().height / 2.0f);
    addShown(closeButton);
    return true;
}

int PresentEditLayer::getNecessaryPresentCount() const
{
    const int missing = kFullGauge - favoriteValue;
    if (item.upPoints <= 0) {
        return missing > 0 ? 1 : 0;
    }
    const int whole = missing / item.upPoints;
    // Rounds up, since a partly useful item is still needed. At a value of 18 with 5 points each,
    // 12 are missing: 2 whole items leave 2 points, so 3. With 15 missing it is exactly 3, and a
    // full gauge gives 0.
    return whole + (missing - whole * item.upPoints != 0 ? 1 : 0);
}

int PresentEditLayer::correctedCount(int typed) const
{
    const int cap = std::min(getNecessaryPresentCount(), item.ownedCount);
    // The cap is applied last so that it wins over the lower bound of 1: a cap of 0 gives 0, where
    // std::clamp would be undefined. With a need of 3 and 2 owned, 9 becomes 2 and 0 becomes 1.
    return std::min(std::max(typed, 1), cap);
}

int PresentEditLayer::fieldNumber() const
{
    // Leading digits only, kept inside the int range; none reads as 0.
    long long value = 0;
    for (char c : countField->getText()) {
        if (c < '0' || c > '9') {
            break;
        }
        // Capping at each digit also keeps the long long from overflowing, however long the text
        // is.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

void PresentEditLayer::showCount(int count)
{
    countField->setText(present_labels::decimal(count));
}

// Writes the corrected number back, so the user sees what will be reported.
void PresentEditLayer::editBoxReturn(engine::EditBox* /*editBox*/)
{
    showCount(correctedCount(fieldNumber()));
}

void PresentEditLayer::closed()
{
    // Corrected as at the return key, so a number typed without it is never given.
    callback->onPresentItemEdited(this, item.itemId, correctedCount(fieldNumber()));
}
