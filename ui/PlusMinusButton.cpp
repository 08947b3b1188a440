/*
 * Shows a title between a minus and a plus item and steps a number when either is tapped. The
 * number comes either from a range with a step or from a list of values; a filled values_ is what
 * selects the list. Each initLayout ends in buildRow, which makes the items, and their taps run
 * through stepBy, which changes the value and then calls the owner's callback. Both kinds wrap
 * round at their ends.
 */
#include "ui/PlusMinusButton.h"

#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"
#include "ui/MenuClone.h"
#include "ui/TextTapItem.h"

#include <cstdint>

namespace {

constexpr float kGap = 20.0f;

} // namespace

PlusMinusButton::~PlusMinusButton() = default;

PlusMinusButton* PlusMinusButton::create()
{
    return engine::createRef<PlusMinusButton>();
}

bool PlusMinusButton::init()
{
    if (!Layer::init()) {
        return false;
    }
    values_.clear();
    index_ = 0;
    return true;
}

bool PlusMinusButton::initLayout(const char* title, float fontSize, float titleWidth, int value, int minimum,
                                 int maximum, int step, const Changed& changed)
{
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    step_ = step;
    changed_ = changed;
    return buildRow(title, fontSize, titleWidth);
}

bool PlusMinusButton::initLayout(const char* title, float fontSize, float titleWidth, int value, int maximum,
                                 int step, const Changed& changed)
{
    return initLayout(title, fontSize, titleWidth, value, 0, maximum, step, changed);
}

bool PlusMinusButton::initLayout(const char* title, float fontSize, float titleWidth, int index,
                                 std::vector<int>& values, const Changed& changed)
{
    // Stepping would read outside the list.
    if (values.empty() || index < 0 || static_cast<size_t>(index) >= values.size()) {
        return false;
    }
    // The list is copied, so later changes to the caller's vector have no effect here. The zero
    // range passed on below is not consulted while values_ is filled.
    values_ = values;
    index_ = index;
    return initLayout(title, fontSize, titleWidth, values_[static_cast<size_t>(index)], 0, 0, 0, changed);
}

bool PlusMinusButton::buildRow(const char* title, float fontSize, float titleWidth)
{
    // The items are children of this layer's menu, so they never call a button that has gone.
    engine::MenuItemLabel* minus = createTextTapItem("[ー]", fontSize, engine::Size::ZERO,
                                                     engine::TextHAlignment::Left, [this](engine::Ref*) { stepBy(-1); });
    engine::MenuItemLabel* plus = createTextTapItem("[＋]", fontSize, engine::Size::ZERO,
                                                    engine::TextHAlignment::Left, [this](engine::Ref*) { stepBy(1); });
    engine::Label* label = createSystemLabel(title != nullptr ? title : "", fontSize,
                                             engine::Size(titleWidth, fontSize), engine::TextHAlignment::Center);
    MenuClone* menu = minus != nullptr && plus != nullptr ? MenuClone::createWithArray({minus, plus}) : nullptr;
    if (label == nullptr || menu == nullptr) {
        return false;
    }
    // The old row is removed only once all the new parts exist, so a failed build leaves it
    // standing.
    removeAllChildren();
    const float minusWidth = minus->getContentSize().width;
    const float plusWidth = plus->getContentSize().width;
    minus->setPosition(minusWidth / 2.0f, 0.0f);
    label->setPosition(minusWidth + kGap + titleWidth / 2.0f, 0.0f);
    // Positions are centres along one line. With items 60 wide and a title width of 200, the
    // centres are 30, 180 and 330 and the whole row is 360 wide.
    plus->setPosition(minusWidth + kGap + titleWidth + kGap + plusWidth / 2.0f, 0.0f);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    addChild(label);
    titleLabel_ = label;
    setContentSize(engine::Size(minusWidth + kGap + titleWidth + kGap + plusWidth, fontSize));
    return true;
}

void PlusMinusButton::stepBy(int direction)
{
    // Without a callback a tap does nothing at all; even the value stays as it is.
    if (!changed_) {
        return;
    }
    if (!values_.empty()) {
        const int count = static_cast<int>(values_.size());
        // The added count keeps the sum from going negative: with 3 values, minus at index 0 gives
        // (0 + 3 - 1) % 3 = 2.
        index_ = (index_ + count + direction) % count;
        value_ = values_[static_cast<size_t>(index_)];
    } else {
        // Wide, so that a step past the int range wraps like any other.
        const int64_t next = static_cast<int64_t>(value_) + static_cast<int64_t>(direction) * step_;
        // Overshooting lands on the opposite end itself and carries no remainder over. In a range
        // of 0 to 10 with step 3, plus at 9 gives 0 and minus at 0 gives 10.
        if (next < minimum_) {
            value_ = maximum_;
        } else if (next > maximum_) {
            value_ = minimum_;
        } else {
            value_ = static_cast<int>(next);
        }
    }
    Changed callback = changed_; // it may replace itself
    callback(this);
}

bool PlusMinusButton::setPMValue(int value)
{
    // With a list the value must stay the entry at index_, so setting it freely is refused. In a
    // range the value is stored as given, neither checked against the ends nor reported to the
    // callback.
    if (!values_.empty()) {
        return false;
    }
    value_ = value;
    return true;
}

int PlusMinusButton::getPMValuesIndex() const
{
    // An index exists only for a list; -1 tells the caller that the button steps through a range.
    return values_.empty() ? -1 : index_;
}

void PlusMinusButton::setPMTitle(const char* text)
{
    // Without a label the text is dropped, not kept for a later row. Null text empties the title.
    if (titleLabel_ != nullptr) {
        titleLabel_->setString(text != nullptr ? text : "");
    }
}
