#pragma once

#include "ui/WindowLayer.h"

namespace engine {
class Ref;
} // namespace engine

class MenuEx;
class PickerLayer;
class SpriteEx;

// The birthday window: a month and a day on a two-column drum-roll picker and a
// confirmation. It never stores the date; its owner hears of it once it has closed.
class BirthdayLayer : public WindowLayer {
public:
    class Callback {
    public:
        // 1-based month and day; (0, 0) when the window was cancelled.
        virtual void onBirthdaySelected(int month, int day) = 0;
        virtual ~Callback();
    };

    // Days of each month; February has 29 so that its 29th can be chosen.
    static constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // month and day 1-based, 0 or less when not set; a date outside the calendar
    // opens on the nearest valid one. Null when the layout lacks the window's elements.
    static BirthdayLayer* create(int month, int day, Callback* callback, int seVolume, bool cancellable);

    ~BirthdayLayer() override;
    virtual bool init(int month, int day, Callback* callback, int seVolume, bool cancellable);
    void closed() override;

    // Rebuilds the columns around the selection: -1 both, 0 months, 1 days.
    void updatePicker(int which);
    void changedPicker(engine::Ref* picker, int column, int row);
    void clickSetCallback(engine::Ref* sender);
    void clickCancelCallback(engine::Ref* sender);

    [[nodiscard]] PickerLayer* getPicker() const { return picker; }
    [[nodiscard]] SpriteEx* getFrame() const { return frame; }
    [[nodiscard]] MenuEx* getSetButton() const { return setButton_; }
    // Null when the window cannot be cancelled.
    [[nodiscard]] MenuEx* getCancelButton() const { return cancelButton_; }
    [[nodiscard]] int getMonthIndex() const { return monthIndex; }
    [[nodiscard]] int getDayIndex() const { return dayIndex; }

protected:
    friend struct engine::RefAccess;
    BirthdayLayer() = default;

private:
    using WindowLayer::init;
    void addButtons(bool cancellable);
    void addHeadings();

    Callback* callback = nullptr; // not owned; the owner outlives the window
    int seVolume = 0;
    // Children of the window.
    PickerLayer* picker = nullptr;
    SpriteEx* frame = nullptr;
    MenuEx* setButton_ = nullptr;
    MenuEx* cancelButton_ = nullptr;
    int monthIndex = 0;
    int dayIndex = 0;
};
