// The home clock: digits and weekday mark from the device's local time.
#include "home/MainDateLayer.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/Scene.h"
#include "tests/home/CharacterWorld.h"
#include "tests/support/FakeAndroidClass.h"
#include "tests/support/LocalTime.h"
#include "ui/NumberLayer.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixes the device clock and answers the platform's holiday query itself, so a test decides both
// the moment and whether that day is a holiday.
class MainDateLayerTest : public home_test::CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        // Ordinary days are the default. A test that wants a holiday replaces this answer before
        // makeClock, because the table is asked while the clock is being made and shown.
        holidays.on("isPublicHoliday", "(III)Z", engine::PlatformValue(false));
    }
    // The time is fixed before the clock exists, so its first layout already shows it. A failed
    // create comes back as null for the caller to assert on.
    MainDateLayer* makeClock(int64_t millis)
    {
        engine::DeviceClock::setFixedMillis(millis);
        MainDateLayer* clock = MainDateLayer::create();
        if (clock != nullptr) {
            scene()->addChild(clock, 3);
            harness().stepFrame();
        }
        return clock;
    }
    // The digits a number shows, as a person reads them (cells of a 5 x 2 sheet).
    static std::string shown(const NumberLayer* number)
    {
        std::string text;
        const engine::Size cell = number->getCellSize();
        const std::vector<SpriteEx*>& sprites = number->getDigitSprites();
        // Sprites are stored from the ones digit upwards, so reading them backwards gives the
        // written order. Hidden sprites are unused places and are left out, which is how "5"
        // differs from "05".
        for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
            if ((*it)->isVisible()) {
                const engine::Rect& rect = (*it)->getTextureRect();
                // The half added before the cut rounds to the nearest cell, so a small float error
                // cannot shift the digit. A rect at four cell widths and one cell height gives 1 *
                // 5 + 4, the digit 9.
                const int column = static_cast<int>(rect.origin.x / cell.width + 0.5f);
                const int row = static_cast<int>(rect.origin.y / cell.height + 0.5f);
                text += static_cast<char>('0' + row * 5 + column);
            }
        }
        return text;
    }
    static std::string sheetOf(const NumberLayer* number) { return pictureOf(number->getDigitSprites()[0]); }

    test_support::FakeAndroidClass holidays{"AppNativeAlarmAndroid"};
};

TEST_F(MainDateLayerTest, HoursAndMinutesAreZeroFilledAndTheDateIsNot)
{
    MainDateLayer* clock = makeClock(test_support::localMillis(2027, 1, 5, 9, 5));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(shown(clock->getHour()), "09");
    EXPECT_EQ(shown(clock->getMinute()), "05");
    EXPECT_EQ(shown(clock->getYear()), "2027");
    EXPECT_EQ(shown(clock->getMonth()), "1");
    EXPECT_EQ(shown(clock->getDay()), "5");
    EXPECT_EQ(shown(clock->getWeekday()), "2") << "a Tuesday";
    EXPECT_EQ(sheetOf(clock->getWeekday()), "main_weeks0.png");

    // The date row's top stands 20 below the top; both rows are centred.
    const engine::Rect year = harness().screenBox(clock->getYear()->getDigitSprites()[3]);
    // Sprite 3 of the year is its thousands digit, the leftmost one.
    EXPECT_FLOAT_EQ(year.getMaxY(), 960.0f - 20.0f);
    const engine::Rect hour = harness().screenBox(clock->getHour()->getDigitSprites()[1]);
    const engine::Rect minute = harness().screenBox(clock->getMinute()->getDigitSprites()[0]);
    EXPECT_FLOAT_EQ(hour.getMaxY(), year.getMaxY() - 28.0f) << "below the weekday mark, the tallest of the date row";
    // The hour's tens digit is the row's left end and the minute's ones digit its right end, so
    // their midpoint is the middle of the whole row.
    EXPECT_FLOAT_EQ((hour.getMinX() + minute.getMaxX()) / 2.0f, 320.0f);
    const engine::Rect weekday = harness().screenBox(clock->getWeekday()->getDigitSprites()[0]);
    EXPECT_FLOAT_EQ((year.getMinX() + weekday.getMaxX()) / 2.0f, 320.0f);
}

TEST_F(MainDateLayerTest, AMinuteChangeShowsWithinATenthOfASecond)
{
    const int64_t start = test_support::localMillis(2027, 1, 5, 9, 5, 59);
    // The clock starts at 9:05:59.950, 50 ms before the minute turns; the next fixed time is
    // exactly 9:06:00.
    MainDateLayer* clock = makeClock(start + 950);
    ASSERT_NE(clock, nullptr);
    engine::DeviceClock::setFixedMillis(start + 1000);
    harness().stepSeconds(0.1);
    EXPECT_EQ(shown(clock->getMinute()), "06");
    EXPECT_FALSE(clock->updateLayout()) << "nothing shown has changed";
}

TEST_F(MainDateLayerTest, AHolidayTakesItsMarkAndTheTableIsAskedOnlyWhenTheDateChanges)
{
    holidays.on("isPublicHoliday", "(III)Z", engine::PlatformValue(true));
    const int64_t lateEvening = test_support::localMillis(2027, 1, 1, 23, 58);
    MainDateLayer* clock = makeClock(lateEvening);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(sheetOf(clock->getWeekday()), "main_weeks1.png");
    EXPECT_EQ(shown(clock->getWeekday()), "5") << "a Friday";
    EXPECT_EQ(holidays.argsOf("isPublicHoliday"), "2027,1,1");

    // 23:59 on the same day: the minute changes, yet the holiday count must stay at 1.
    engine::DeviceClock::setFixedMillis(lateEvening + 60 * 1000);
    harness().stepSeconds(0.2);
    EXPECT_EQ(shown(clock->getMinute()), "59");
    EXPECT_EQ(holidays.count("isPublicHoliday"), 1u) << "the same date";

    // The answer changes together with the date. At 00:00 on 2 January the ordinary sheet can
    // return only if the table is asked again.
    holidays.on("isPublicHoliday", "(III)Z", engine::PlatformValue(false));
    engine::DeviceClock::setFixedMillis(lateEvening + 2 * 60 * 1000);
    harness().stepSeconds(0.2);
    EXPECT_EQ(shown(clock->getDay()), "2");
    EXPECT_EQ(shown(clock->getWeekday()), "6");
    EXPECT_EQ(sheetOf(clock->getWeekday()), "main_weeks0.png") << "back past midnight";
    EXPECT_EQ(shown(clock->getHour()), "00");
    EXPECT_EQ(shown(clock->getMinute()), "00");
}

} // namespace
