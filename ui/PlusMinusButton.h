#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

// A stepper in one row of system-font text: "[ー]", a title and "[＋]". It steps an
// int through a range (wrapping past either end to the other) or through a list of
// values, and reports every step to its owner, who reads the value.
class PlusMinusButton : public engine::Layer {
public:
    using Changed = std::function<void(engine::Ref* sender)>;

    static PlusMinusButton* create();
    ~PlusMinusButton() override;
    bool init() override;

    // Range mode. Without a function object the taps do nothing.
    bool initLayout(const char* title, float fontSize, float titleWidth, int value, int minimum, int maximum, int step,
                    const Changed& changed);
    bool initLayout(const char* title, float fontSize, float titleWidth, int value, int maximum, int step,
                    const Changed& changed);
    // List mode at values[index]; false, nothing built, for an empty list or an
    // index outside it.
    bool initLayout(const char* title, float fontSize, float titleWidth, int index, std::vector<int>& values,
                    const Changed& changed);

    // False, and no change, in list mode.
    bool setPMValue(int value);
    int getPMValue() const { return value_; }
    // The index in list mode; -1 in range mode.
    int getPMValuesIndex() const;
    const std::vector<int>& getValues() const { return values_; }
    void setPMTitle(const char* text);

protected:
    PlusMinusButton() = default;
    friend struct engine::RefAccess;

private:
    bool buildRow(const char* title, float fontSize, float titleWidth);
    void stepBy(int direction);

    Changed changed_;
    int value_ = 0;
    int step_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
    engine::Label* titleLabel_ = nullptr; // child
    std::vector<int> values_;
    int index_ = 0;
};
