/*
 * Builds a date row and a time row out of digit sheets and keeps them on the current time. init
 * creates each number with sample digits, lays the rows out from a top edge of 0, centres them and
 * lifts them to the top of the screen. Positions are settled there once; afterwards a repeating
 * timer calls updateLayout, which changes only digits and the weekday's sheet. The shown values
 * are remembered, so a tick within the same minute touches no number.
 */
#include "home/MainDateLayer.h"

#include "core/AppNativeAlarm.h"
#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "home/HomeLayout.h"
#include "ui/NumberLayer.h"

#include <algorithm>

namespace {

// The clock has no seconds, so this interval only bounds how late a new minute appears.
constexpr float kRefreshSeconds = 0.1f;
constexpr float kTopGap = 20.0f;
// The colon and the minutes each start this far before the end of what precedes them.
constexpr float kColonOverlap = 30.0f;
constexpr const char* kTimerKey = "date.update";

} // namespace

float MainDateLayer::place(const Placed& placed, float left, float top)
{
    const engine::Size& size = placed.node->getContentSize();
    // With left 100 and a width of 40, a left-aligned number stands at 100 and a right-aligned one
    // at 140, yet both cover 100 to 140 and return 140. With top 0 and a height of 30, y is -15.
    placed.node->setPosition(placed.rightAligned ? left + size.width : left, top - size.height / 2.0f);
    return left + size.width;
}

void MainDateLayer::centreRow(const std::vector<Placed>& row, float width)
{
    // The extent comes from the first and last entries alone, so the row must not be empty and
    // must be listed from left to right.
    const Placed& first = row.front();
    const Placed& last = row.back();
    const float left = first.node->getPositionX() - (first.rightAligned ? first.node->getContentSize().width : 0.0f);
    const float right = last.node->getPositionX() + (last.rightAligned ? 0.0f : last.node->getContentSize().width);
    // A row from 0 to 300 in a width of 640 moves by 170 and then covers 170 to 470. Subtracting
    // left makes this work for a row that does not start at 0.
    const float shift = (width - (right - left)) / 2.0f - left;
    for (const Placed& placed : row) {
        placed.node->setPositionX(placed.node->getPositionX() + shift);
    }
}

NumberLayer* MainDateLayer::addNumber(picojson::object* sheet, int places, const engine::Size& division,
                                      bool rightAligned, bool zeros, int value)
{
    if (sheet == nullptr) {
        return nullptr;
    }
    NumberLayer* number = NumberLayer::create(places, division, *sheet,
                                              rightAligned ? NumberLayer::ALIGN_RIGHT : NumberLayer::ALIGN_LEFT, zeros);
    if (number != nullptr) {
        number->updateNumber(value);
        addChild(number);
    }
    return number;
}

bool MainDateLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float inset = AppNativePlatform::getMargin().top;
    picojson::object* watch = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "watch");
    if (watch == nullptr) {
        engine::Log::warning("MainDateLayer", "layout_main has no watch");
        return false;
    }
    weeks0_ = homeLayoutObject(*watch, "weeks0");
    weeks1_ = homeLayoutObject(*watch, "weeks1");
    const engine::Size sheet(5.0f, 2.0f);
    const engine::Size marks(4.0f, 1.0f);
    picojson::object* dateNumbers = homeLayoutObject(*watch, "date_numbers");
    picojson::object* dateEtc = homeLayoutObject(*watch, "date_etc");
    year_ = addNumber(dateNumbers, 4, sheet, false, false, 8888);
    // Separators are one-cell numbers fixed at cells 0, 1 and 2 of their sheet. Being local, they
    // are out of updateLayout's reach and keep those cells.
    NumberLayer* slash0 = addNumber(dateEtc, 1, marks, false, false, 0);
    month_ = addNumber(dateNumbers, 2, sheet, true, false, 88);
    NumberLayer* slash1 = addNumber(dateEtc, 1, marks, false, false, 1);
    day_ = addNumber(dateNumbers, 2, sheet, true, false, 88);
    NumberLayer* slash2 = addNumber(dateEtc, 1, marks, false, false, 2);
    weekday_ = addNumber(weeks0_, 1, sheet, false, false, 6);
    picojson::object* timeNumbers = homeLayoutObject(*watch, "time_numbers");
    hour_ = addNumber(timeNumbers, 2, sheet, false, true, 88);
    colon_ = addNumber(homeLayoutObject(*watch, "time_colon"), 1, marks, false, false, 3);
    minute_ = addNumber(timeNumbers, 2, sheet, false, true, 88);
    // One missing number fails the whole layer, so updateLayout can use the members without null
    // checks. weeks1_ is not among the checked sheets and may be null.
    for (NumberLayer* node : {year_, slash0, month_, slash1, day_, slash2, weekday_, hour_, colon_, minute_}) {
        if (node == nullptr) {
            engine::Log::warning("MainDateLayer", "a sheet of watch cannot be built");
            return false;
        }
    }

    const std::vector<Placed> dateRow{{year_, false}, {slash0, false}, {month_, true}, {slash1, false},
                                      {day_, true},   {slash2, false}, {weekday_, false}};
    float x = 0.0f;
    float bottom = 0.0f;
    for (const Placed& placed : dateRow) {
        x = place(placed, x, 0.0f);
        // The time row hangs below the tallest part of the date row: heights of 40 and 60 give a
        // bottom of -60.
        bottom = std::min(bottom, -placed.node->getContentSize().height);
    }
    const std::vector<Placed> timeRow{{hour_, false}, {colon_, false}, {minute_, false}};
    x = place(timeRow[0], 0.0f, bottom);
    // An hour 120 wide ends at 120, so the colon starts at 90; if the colon is 60 wide, it ends at
    // 150 and the minutes start at 120.
    x = place(timeRow[1], x - kColonOverlap, bottom);
    place(timeRow[2], x - kColonOverlap, bottom);
    centreRow(dateRow, visible.width);
    centreRow(timeRow, visible.width);
    for (const auto* row : {&dateRow, &timeRow}) {
        for (const Placed& placed : *row) {
            // Both rows move by the same amount, which keeps their spacing. A height of 1136 with
            // an inset of 44 lifts them by 1072, leaving 20 free below the inset.
            placed.node->setPositionY(placed.node->getPositionY() + visible.height - inset - kTopGap);
        }
    }

    // Replaces the sample digits at once instead of leaving them up until the first tick.
    updateLayout();
    schedule([this](float dt) { updateTimer(dt); }, kRefreshSeconds, kTimerKey);
    return true;
}

bool MainDateLayer::updateLayout()
{
    const Util::Date now(true);
    // The remembered values start at 0, and no month or day is 0, so the first call cannot take
    // this exit.
    if (now.year == shownYear_ && now.month == shownMonth_ && now.day == shownDay_ && now.hour == shownHour_ &&
        now.minute == shownMinute_) {
        return false;
    }
    const bool newDate = now.year != shownYear_ || now.month != shownMonth_ || now.day != shownDay_;
    year_->updateNumber(now.year);
    month_->updateNumber(now.month);
    day_->updateNumber(now.day);
    hour_->updateNumber(now.hour);
    minute_->updateNumber(now.minute);
    // The holiday table only changes its answer with the date.
    if (newDate) {
        holiday_ = AppNativeAlarm::isPublicHoliday(now.year, now.month, now.day);
        picojson::object* marks = holiday_ ? weeks1_ : weeks0_;
        // Without a sheet for this kind of day the weekday keeps the one it has.
        if (marks != nullptr) {
            weekday_->changeTextureFromSettingJsonKey(*marks, engine::Size(5.0f, 2.0f));
        }
    }
    weekday_->updateNumber(now.weekday);
    shownYear_ = now.year;
    shownMonth_ = now.month;
    shownDay_ = now.day;
    shownHour_ = now.hour;
    shownMinute_ = now.minute;
    return true;
}

void MainDateLayer::updateTimer(float /*dt*/)
{
    updateLayout();
}
