// The rows of the present list: one per master item, the first at the top.
#include "home/PresentSelectLayer.h"

#include "data/JsonTableManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Layer.h"
#include "engine/text/Label.h"
#include "home/HomeLayout.h"
#include "home/PresentLabels.h"
#include "save/SVNewFlag.h"
#include "save/SaveManager.h"
#include "ui/BaseExtend.h"
#include "ui/MenuEx.h"
#include "ui/NewIcon.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"

#include <array>

namespace {

// Grey for everything in a row whose item is not owned, set on sprites and on both button faces.
const engine::Color3B kLockedTint(140, 140, 140);
const engine::Color3B kPressedTint(166, 166, 166);
const engine::Color3B kCapRed(255, 0, 0);
// kCapRed darkened as kLockedTint darkens a sprite: 255 * 140 / 255 = 140. Change the two
// together.
const engine::Color3B kLockedCapRed(140, 0, 0);
constexpr int kRowZ = 1;
// Used only in the text of the note; nothing here limits an owned count to it.
constexpr int kOwnedCap = 999;

// An absent element counts as 0, so updateList can still work out a gap when a frame is missing
// from the layout; addRow then turns the row down.
float number(picojson::object* element, const char* key)
{
    return element != nullptr ? static_cast<float>(BaseExtend::requiredNumber(*element, key)) : 0.0f;
}

// Null when the layout has no such element; addRow checks for that together with its other pieces.
SpriteEx* layoutSprite(picojson::object& layout, const char* key)
{
    picojson::object* element = homeLayoutObject(layout, key);
    return element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element, engine::Size::ZERO) : nullptr;
}

// Rests 2 s, swells to 1.1 times its layout scale and back, for ever.
void pulse(SpriteEx* mark)
{
    // The scale targets are worked out from the layout scale, not from the current one, so the
    // mark returns exactly to its resting size each time. A mark laid out at 0.5 swells to 0.55,
    // and one cycle lasts 2.4 s.
    const engine::Vec2 rest = mark->layoutScale;
    mark->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::ScaleTo::create(0.2f, rest.x * 1.1f, rest.y * 1.1f),
        engine::ScaleTo::create(0.2f, rest.x, rest.y))));
}

} // namespace

// Needs layout_ to be set. Without a list or a layer as its container nothing is touched. The menu
// array, the children and giveCountLabels are emptied together, because the first and the last
// refer to nodes inside the rows being removed.
void PresentSelectLayer::updateList(int start)
{
    auto* container = listView != nullptr ? dynamic_cast<engine::Layer*>(listView->getContainer()) : nullptr;
    if (container == nullptr) {
        return;
    }
    listView->clearMenuArray();
    container->removeAllChildren();
    giveCountLabels.clear();
    // The width the two frames leave free is split into three: left of the icon frame, between the
    // frames, and right of the text frame. A view of 640 with frames of 200 and 410 leaves 30, so
    // the gap is 10.
    const float gap = static_cast<float>(BaseExtend::truncate(
        (listView->getViewSize().width -
         (number(homeLayoutObject(*layout_, "frame_00"), "disp_w") + number(homeLayoutObject(*layout_, "frame_01"), "disp_w"))) /
        3.0f));
    // y grows upwards, so the order is walked backwards to bring its first item to the top. With
    // two rows of 200 the last item sits at 10 and the first at 220, and y ends at 430, the
    // content height passed to ready.
    float y = 10.0f;
    for (auto id = itemOrder.rbegin(); id != itemOrder.rend(); ++id) {
        auto record = items.find(*id);
        // An id in itemOrder without a record is passed over and takes up no space.
        if (record != items.end()) {
            y += addRow(record->second, y, gap) + 10.0f;
        }
    }
    (void)listView->ready(y, static_cast<float>(start));
}

// Locking picks the "lock" entry of the element and greys the faces; the click handler is attached
// either way, so a tap on a greyed button still reaches it. The handler holds this layer, so the
// button must not outlive it.
MenuEx* PresentSelectLayer::createRowButton(bool locked, const char* key,
                                            void (PresentSelectLayer::*click)(engine::Ref*),
                                            const engine::Color3B& tint)
{
    picojson::object* element = homeLayoutObject(*layout_, key);
    picojson::object* state = element != nullptr ? homeLayoutObject(*element, locked ? "lock" : "unlock") : nullptr;
    if (state == nullptr) {
        return nullptr;
    }
    // The state entry supplies the look, but the size comes from the enclosing element, so both
    // states take up the same area.
    MenuEx* button = MenuEx::createFromSettingJsonKey(
        *state, true, tint, 48, [this, click](engine::Ref* sender) { (this->*click)(sender); }, nullptr, nullptr,
        engine::Size(number(element, "disp_w"), number(element, "disp_h")));
    if (button != nullptr && locked) {
        for (int image : {0, 1}) {
            if (SpriteEx* face = button->getImage(image)) {
                face->setColor(kLockedTint);
            }
        }
    }
    return button;
}

// Creates every required piece before adding the first one, so a row is either complete or absent;
// 0 is returned when a piece is missing. Positions are centres, hence the half sizes throughout.
float PresentSelectLayer::addRow(const PresentCommon::_tagItem& record, float y, float gap)
{
    using namespace present_labels;
    engine::Node* container = listView->getContainer();
    const bool locked = record.ownedCount < 1;
    const auto add = [container](engine::Node* node) { container->addChild(node, kRowZ); };
    const auto addButton = [this, &add, &record](MenuEx* button) {
        // The click handlers receive only the sender, so the item id travels on the button.
        button->setOption(record.itemId);
        add(button);
        listView->setMenuArray(button);
    };

    MenuEx* leftFrame = createRowButton(locked, "frame_00", &PresentSelectLayer::clickEditCallback, kPressedTint);
    MenuEx* rightFrame =
        createRowButton(locked, "frame_01", &PresentSelectLayer::clickEditCallback, engine::Color3B::WHITE);
    SpriteEx* icon = numberedIcon(homeLayoutObject(*layout_, "present_icon"), record.itemId);
    SpriteEx* nameLine = layoutSprite(*layout_, "present_line");
    SpriteEx* countLine = layoutSprite(*layout_, "present_line");
    SpriteEx* giveFrame = layoutSprite(*layout_, "give_frame");
    MenuEx* give = createRowButton(locked, "give_button", &PresentSelectLayer::clickPresentCallback, kPressedTint);
    MenuEx* edit = createRowButton(locked, "give_edit_button", &PresentSelectLayer::clickEditCallback, kPressedTint);
    picojson::object* newElement = homeLayoutObject(*layout_, "new_icon");
    if (leftFrame == nullptr || rightFrame == nullptr || icon == nullptr || nameLine == nullptr ||
        countLine == nullptr || giveFrame == nullptr || give == nullptr || edit == nullptr || newElement == nullptr) {
        return 0.0f;
    }
    const float newHeight = number(newElement, "disp_h");

    const engine::Size leftSize = leftFrame->getContentSize();
    leftFrame->setPosition(gap + leftSize.width / 2.0f, y + static_cast<float>(BaseExtend::truncate(leftSize.height) / 2));
    addButton(leftFrame);
    icon->setPosition(leftFrame->getPosition());
    if (locked) {
        icon->setColor(kLockedTint);
    }
    add(icon);
    const float leftRight = leftFrame->getPositionX() + leftSize.width / 2.0f;
    if (SaveManager::getInstance()->getPresentFavorite(charaId, record.itemId)) {
        if (SpriteEx* mark = numberedIcon(homeLayoutObject(*layout_, "favorite_icon"), charaId)) {
            const engine::Size size = mark->layoutRect.size;
            // Sits in the bottom right corner of the icon frame, flush with its right edge and 8
            // above its lower edge.
            mark->setPosition(leftRight - size.width / 2.0f,
                              leftFrame->getPositionY() - leftSize.height / 2.0f + size.height / 2.0f + 8.0f);
            // The mark of an item that is not owned stays grey and still.
            if (locked) {
                mark->setColor(kLockedTint);
            } else {
                pulse(mark);
            }
            add(mark);
        }
    }

    const engine::Size rowSize = rightFrame->getContentSize();
    // Both frames share the bottom y, but the height of this one alone is returned and decides
    // where the next row starts.
    rightFrame->setPosition(leftRight + gap + rowSize.width / 2.0f, y + rowSize.height / 2.0f);
    addButton(rightFrame);
    const float rowTop = rightFrame->getPositionY() + rowSize.height / 2.0f;
    const float rowBottom = rightFrame->getPositionY() - rowSize.height / 2.0f;

    // Leaves room above the line for the title and the new badge: with a badge height of 40 the
    // line's centre is 50 below the top of the row.
    nameLine->setPosition(rightFrame->getPositionX(), rowTop - (newHeight + 10.0f));
    add(nameLine);
    engine::Label* title = label(record.title, "TT_Greco-B.ttf", 32.0f);
    onLineLeft(title, nameLine);
    add(title);
    if (SVNewFlag::getInstance()->getPresentItem(record.itemId)) {
        if (NewIcon* badge = NewIcon::create(*newElement)) {
            const engine::Size size = badge->getImage()->layoutRect.size;
            // The badge stands on the line, its right edge at the line's right end.
            badge->setPosition(lineRight(nameLine) - size.width / 2.0f, lineTop(nameLine) + size.height / 2.0f);
            add(badge);
        }
    }

    // The 15 pulls the line back up: with a badge height of 40 its centre is 40 + 10 - 15 = 35
    // below the bottom of the name line.
    countLine->setPosition(rightFrame->getPositionX(), lineBottom(nameLine) - (newHeight + 10.0f) + 15.0f);
    add(countLine);
    addOwnedCount(countLine, record.ownedCount, 22.0f, 36.0f, add);
    char cap[64];
    std::snprintf(cap, sizeof cap, "※最大所持数　%d個", kOwnedCap);
    engine::Label* capNote = label(cap, "TT_Greco-DB.ttf", 18.0f, locked ? kLockedCapRed : kCapRed);
    const engine::Size capSize = capNote->getContentSize();
    capNote->setPosition(lineRight(countLine) - capSize.width / 2.0f, lineBottom(countLine) - capSize.height / 2.0f);
    add(capNote);

    if (locked) {
        giveFrame->setColor(kLockedTint);
    }
    const float frameWidth = giveFrame->layoutRect.size.width;
    // The free width makes four equal spaces around the give frame and the two buttons. A row of
    // 400 with pieces of 100, 90 and 90 leaves 120, so each space is 30.
    const float quarter =
        (rowSize.width - (frameWidth + give->getContentSize().width + edit->getContentSize().width)) / 4.0f;
    float x = rightFrame->getPositionX() - rowSize.width / 2.0f + quarter;
    giveFrame->setPosition(x + frameWidth / 2.0f, rowBottom + 10.0f + giveFrame->layoutRect.size.height / 2.0f);
    add(giveFrame);
    x += frameWidth;
    // x holds the right edge of the piece placed last. In the example above it goes from 130 to
    // 250 to 370, which leaves the fourth space of 30.
    for (MenuEx* button : {give, edit}) {
        const engine::Size size = button->getContentSize();
        x += quarter;
        button->setPosition(x + size.width / 2.0f, rowBottom + 10.0f + size.height / 2.0f);
        addButton(button);
        x += size.width;
    }
    engine::Label* caption = label("贈る数", "TT_Greco-DB.ttf", 22.0f);
    onLineLeft(caption, giveFrame);
    add(caption);
    // Items with nothing chosen get no label and no entry in giveCountLabels, so a lookup there
    // has to allow for a missing id.
    if (record.giveCount > 0) {
        engine::Label* count = label(decimal(record.giveCount), "TT_Greco-DB.ttf", 28.0f);
        count->setPosition(giveFrame->getPosition());
        add(count);
        giveCountLabels[record.itemId] = count;
    }
    return rowSize.height;
}
