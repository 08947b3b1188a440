#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"

#include <picojson.h>

#include <vector>

class NumberLayer;

// The date and clock at the top of the home screen, drawn with digit sheets and
// refreshed from the device's local time; the weekday mark takes its holiday form
// on public holidays.
class MainDateLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(MainDateLayer)

    bool init() override;
    // Shows the current local time; false when nothing shown has changed.
    bool updateLayout();
    void updateTimer(float dt);

    [[nodiscard]] NumberLayer* getHour() const { return hour_; }
    [[nodiscard]] NumberLayer* getMinute() const { return minute_; }
    [[nodiscard]] NumberLayer* getYear() const { return year_; }
    [[nodiscard]] NumberLayer* getMonth() const { return month_; }
    [[nodiscard]] NumberLayer* getDay() const { return day_; }
    [[nodiscard]] NumberLayer* getWeekday() const { return weekday_; }

protected:
    MainDateLayer() = default;
    friend struct engine::RefAccess;

private:
    // A number of a row; its digits hang from its origin to the right, or to the
    // left when right-aligned, vertically centred.
    struct Placed {
        NumberLayer* node;
        bool rightAligned;
    };
    // Places the node with its left edge at `left` and its top on `top`; returns its right edge.
    static float place(const Placed& placed, float left, float top);
    // Shifts the row so that it stands centred in `width`.
    static void centreRow(const std::vector<Placed>& row, float width);
    // Adds a number of `places` cells of the element, showing `value`; null when
    // the element or its image is missing.
    NumberLayer* addNumber(picojson::object* element, int places, const engine::Size& division, bool rightAligned,
                           bool zeros, int value);

    // Children of this layer.
    NumberLayer* hour_ = nullptr;
    NumberLayer* colon_ = nullptr;
    NumberLayer* minute_ = nullptr;
    NumberLayer* year_ = nullptr;
    NumberLayer* month_ = nullptr;
    NumberLayer* day_ = nullptr;
    NumberLayer* weekday_ = nullptr;
    // Inside the layout table, which lives as long as the app.
    picojson::object* weeks0_ = nullptr;
    picojson::object* weeks1_ = nullptr;
    int shownHour_ = 0;
    int shownMinute_ = 0;
    int shownYear_ = 0;
    int shownMonth_ = 0;
    int shownDay_ = 0;
    bool holiday_ = false;
};
