/*
 * Shows two wheels, month and day, and hands the confirmed date to a callback. init turns the
 * stored date into 0-based indexes, then builds the frame and the picker, and only after them the
 * buttons and headings, which are placed from the frame's box and the column widths. Each wheel
 * starts at the current selection, so a row the picker reports is an offset that changedPicker
 * adds to the index before the wheels are rebuilt. Confirming and cancelling both end in close,
 * and closed reports index + 1, so the -1 indexes set by a cancel arrive as (0, 0).
 */
#include "settings/BirthdayLayer.h"

#include "core/SoundManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "ui/BaseExtend.h"
#include "ui/DialogLayer.h"
#include "ui/MenuEx.h"
#include "ui/PickerLayer.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMonths = 12;
// The month wheel repeats the year five times, the current month after three.
constexpr int kMonthRows = 60;
// Must be a multiple of kMonths. The wheel starts at the current month, so row 36 shows (36 +
// monthIndex) % 12 = monthIndex, with 36 rows above it and 23 below.
constexpr int kMonthSelected = 36;
constexpr int kColumnWidth = 267;
constexpr float kPickerFontSize = 32.0f;
constexpr float kLabelFontSize = 36.0f;
constexpr float kButtonLift = 60.0f;
constexpr float kHeadingGap = 20.0f;
constexpr const char* kFont = "TT_Greco-B.ttf";
constexpr const char* kColumnNames[] = {"月", "日"};

picojson::object* layout(const char* key)
{
    return JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_ALARM_TIME, key);
}

// monthIndex must be 0 to 11, as the table is read without a range check.
int daysOf(int monthIndex)
{
    return BirthdayLayer::kMonthDays[monthIndex];
}

// "%d<unit>" for each of `rows` steps from `start`, wrapping at `period`.
std::vector<std::string> wheel(int rows, int start, int period, const char* unit)
{
    std::vector<std::string> entries;
    entries.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // With start 10 and period 12 the entries run 11, 12, 1, 2: the modulo wraps the 0-based
        // value first and the + 1 then makes it the printed number.
        entries.push_back(std::to_string((i + start) % period + 1) + unit);
    }
    return entries;
}

engine::Label* whiteLabel(const std::string& text, const engine::Size& box)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, kLabelFontSize, box,
                                                        engine::TextHAlignment::Center,
                                                        engine::TextVAlignment::Center);
    label->setColor(engine::Color3B::WHITE);
    return label;
}

} // namespace

BirthdayLayer::Callback::~Callback() = default;

BirthdayLayer* BirthdayLayer::create(int month, int day, Callback* callback, int seVolume, bool cancellable)
{
    return engine::createRef<BirthdayLayer>(month, day, callback, seVolume, cancellable);
}

BirthdayLayer::~BirthdayLayer() = default;

bool BirthdayLayer::init(int month, int day, Callback* owner, int volume, bool cancellable)
{
    picojson::object* frameElement = layout("alarm_picker_frame");
    picojson::object* area = layout("picker_area");
    // Both elements are dereferenced further down, so a layout without either one ends init here,
    // before a child is added.
    if (!WindowLayer::init() || frameElement == nullptr || area == nullptr) {
        return false;
    }
    callback = owner;
    seVolume = volume;
    // A stored date outside the calendar would index outside the columns.
    monthIndex = month > 0 ? std::min(month, kMonths) - 1 : 0;
    // Needs monthIndex from the line above. A stored 31 April gives min(31, 30) - 1 = 29, the
    // 30th; a day of 0 or less opens on the 1st.
    dayIndex = day > 0 ? std::min(day, daysOf(monthIndex)) - 1 : 0;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    frame = SpriteEx::createFromSettingJsonKey(*frameElement, engine::Size::ZERO);
    if (frame == nullptr) {
        return false;
    }
    const engine::Size frameSize = frame->layoutRect.size;
    // Half of the space left over goes on each side, which centres the frame in the visible area.
    frame->updateRect(engine::Rect((visible.width - frameSize.width) / 2.0f,
                                   (visible.height - frameSize.height) / 2.0f, frameSize.width, frameSize.height));
    addChild(frame);
    animeNodes.pushBack(frame);

    const int w = BaseExtend::truncate(BaseExtend::requiredNumber(*area, "disp_w"));
    const int h = BaseExtend::truncate(BaseExtend::requiredNumber(*area, "disp_h"));
    picker = engine::createRef<PickerLayer>();
    if (picker == nullptr) {
        return false;
    }
    picker->onSelected = [this](PickerLayer* sender, int column, int row) { changedPicker(sender, column, row); };
    picker->setContentSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
    // Truncating before the subtraction keeps the position on whole units. With a visible height
    // of 961 and h = 300, (961 - 300) / 2 = 330.5 becomes 330, bottom is 630 and y is 961 - 630 =
    // 331.
    const int bottom = BaseExtend::truncate((visible.height - static_cast<float>(h)) / 2.0f) + h;
    picker->setPosition(static_cast<float>(BaseExtend::truncate((visible.width - static_cast<float>(w)) / 2.0f)),
                        visible.height - static_cast<float>(bottom));
    addChild(picker);
    animeNodes.pushBack(picker);
    // Fills both columns now, because addHeadings asks the picker for their widths.
    updatePicker(-1);

    addButtons(cancellable);
    // Only the set button is required. A cancel button that could not be made leaves cancelButton_
    // null and the window still opens.
    if (setButton_ == nullptr) {
        return false;
    }
    addHeadings();
    return true;
}

// Lays the buttons out in one row under the frame with equal gaps between them and at both ends.
// In a box 640 wide, two buttons of 200 leave 240 / 3 = 80 per gap, so their left edges lie 80 and
// 360 from the box's edge; a single button gets 440 / 2 = 220 on either side and is centred.
void BirthdayLayer::addButtons(bool cancellable)
{
    std::vector<MenuEx*> buttons;
    // Only buttons that were really created enter the list, so a missing layout element leaves no
    // hole in the row. The null it returns is what init checks for the set button.
    auto add = [&buttons](const char* key, const MenuEx::Callback& click) -> MenuEx* {
        picojson::object* element = layout(key);
        MenuEx* button
            = element == nullptr ? nullptr : MenuEx::createFromSettingJsonKeyScale(*element, engine::Color3B::GRAY, click);
        if (button != nullptr) {
            buttons.push_back(button);
        }
        return button;
    };
    if (cancellable) {
        // Added before the set button, which puts it on the left of the row.
        cancelButton_ = add("alarm_close_button", [this](engine::Ref* sender) { clickCancelCallback(sender); });
    }
    setButton_ = add("alarm_set_button", [this](engine::Ref* sender) { clickSetCallback(sender); });

    const engine::Rect box = frame->getBoundingBox();
    float total = 0.0f;
    for (MenuEx* button : buttons) {
        total += button->layoutRect.size.width;
    }
    // The + 1 counts the gap after the last button and also keeps the divisor above zero when the
    // list is empty.
    const float gap = (box.size.width - total) / static_cast<float>(buttons.size() + 1);
    float left = box.getMinX() + gap;
    for (MenuEx* button : buttons) {
        const engine::Size size = button->layoutRect.size;
        button->setPosition(left + size.width / 2.0f, box.getMinY() - kButtonLift - size.height / 2.0f);
        left += size.width + gap;
        addChild(button);
        animeNodes.pushBack(button);
    }
}

// Places the title, one label per column, the divider and the heading around the frame. Title and
// divider are optional: without a title its height stays 0, the column labels centre on the
// frame's top edge and the heading moves down by the title's height.
void BirthdayLayer::addHeadings()
{
    const engine::Rect box = frame->getBoundingBox();
    float titleHeight = 0.0f;
    float titleTop = box.getMaxY();
    if (picojson::object* titleElement = layout("alarm_picker_title")) {
        if (SpriteEx* title = SpriteEx::createFromSettingJsonKey(*titleElement, true)) {
            titleHeight = title->layoutRect.size.height;
            title->setPosition(box.getMidX(), box.getMaxY() + titleHeight / 2.0f);
            // Raised only when the title exists, so the heading stands kHeadingGap above whatever
            // is topmost, title or frame.
            titleTop += titleHeight;
            addChild(title);
            animeNodes.pushBack(title);
        }
    }
    picojson::object* line = layout("picker_line");
    float x0 = box.getMinX();
    for (int column = 0; column < 2; ++column) {
        const int width = picker->getScrollWidth(column);
        engine::Label* name = whiteLabel(kColumnNames[column], engine::Size(static_cast<float>(width), titleHeight));
        name->setPosition(x0 + static_cast<float>(width / 2), box.getMaxY() + titleHeight / 2.0f);
        addChild(name);
        animeNodes.pushBack(name);
        // Drawn for the second column only. At that point x0 is already the right edge of the
        // first column, so the line falls between the two.
        if (column > 0 && line != nullptr) {
            if (SpriteEx* divider = SpriteEx::createFromSettingJsonKey(*line, true, engine::Size(0.0f, box.size.height))) {
                divider->setPosition(x0, box.getMidY());
                addChild(divider);
                animeNodes.pushBack(divider);
            }
        }
        x0 += static_cast<float>(width);
    }
    engine::Label* heading = whiteLabel("誕生日を設定してください", engine::Size::ZERO);
    heading->setPosition(box.getMidX(), titleTop + kHeadingGap + heading->getContentSize().height / 2.0f);
    addChild(heading);
    animeNodes.pushBack(heading);
}

// Regenerates the wheel texts with the current selection as their starting point and puts the
// selected row back in the middle repeats. It must run after each index change, since later rows
// are read as offsets from that start.
void BirthdayLayer::updatePicker(int which)
{
    if (which < 0) {
        picker->resetData();
        picker->setPickerFontSize(kPickerFontSize);
    }
    picker->setRow(2);
    if (which <= 0) {
        picker->setPickerContents(wheel(kMonthRows, monthIndex, kMonths, "月"), 0, kMonthSelected, kColumnWidth);
    }
    if (which < 0 || which == 1) {
        const int days = daysOf(monthIndex);
        // Three repeats with the selection at the start of the third. For April with dayIndex 9
        // there are 90 rows, and row 60 reads (60 + 9) % 30 + 1 = 10.
        picker->setPickerContents(wheel(3 * days, dayIndex, days, "日"), 1, 2 * days, kColumnWidth);
    }
    picker->updatePicker(which);
}

// Turns a wheel row back into an index. Because wheel began at the old index, the row is added to
// it: monthIndex 1 with row 38 gives 39 % 12 = 3, April, while row 36 leaves February selected.
void BirthdayLayer::changedPicker(engine::Ref* /*picker*/, int column, int row)
{
    if (column == 0) {
        monthIndex = (monthIndex + row) % kMonths;
        // The new month may be shorter. Going from 31 January to February turns dayIndex 30 into
        // min(30, 28) = 28, the 29th.
        dayIndex = std::min(dayIndex, daysOf(monthIndex) - 1);
        // The day wheel is rebuilt along with the month wheel because its length and wrap depend
        // on the month.
        updatePicker(-1);
    } else if (column == 1) {
        dayIndex = (dayIndex + row) % daysOf(monthIndex);
        updatePicker(1);
    }
}

void BirthdayLayer::clickSetCallback(engine::Ref* /*sender*/)
{
    SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE, seVolume);
    const std::string message = "誕生日に設定しますか？\n\n" + std::to_string(monthIndex + 1) + "月" +
                                std::to_string(dayIndex + 1) + "日\n";
    DialogLayer* dialog = DialogLayer::create(nullptr, message.c_str(), "はい", "いいえ", nullptr, nullptr, -1, true,
                                              false, engine::Size::ZERO);
    // Without a dialog nothing is confirmed, so the window stays open with its selection.
    if (dialog == nullptr) {
        return;
    }
    dialog->setSEVolume(seVolume);
    // The dialog may outlive the window when the screen changes under it.
    engine::RefPtr<BirthdayLayer> self(this);
    // Result 0 closes the window, which reports the date; with another result it stays open and
    // the selection is kept.
    dialog->setSelector([self](DialogLayer*, int, int result) {
        if (result == 0) {
            self->close();
        }
    });
    dialog->show();
}

void BirthdayLayer::clickCancelCallback(engine::Ref* /*sender*/)
{
    SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL, seVolume);
    // Set before close, since closed adds 1 to both indexes and so reports (0, 0), a pair that no
    // valid selection can give.
    monthIndex = -1;
    dayIndex = -1;
    close();
}

void BirthdayLayer::closed()
{
    if (callback != nullptr) {
        callback->onBirthdaySelected(monthIndex + 1, dayIndex + 1);
    }
}
