#pragma once

#include "engine/base/Layer.h"

#include <picojson.h>

#include <vector>

class SpriteEx;

// A whole number drawn with digit images cut from one sheet: a grid of equal cells
// where digit d is cell number d counted row by row. The number of places is fixed
// at creation; the digits sit on the layer's origin by the alignment.
class NumberLayer : public engine::Layer {
public:
    enum Align : int {
        ALIGN_CENTER = 0, // centred on the origin
        ALIGN_LEFT = 1,   // the first digit starts at x 0
        ALIGN_RIGHT = 2,  // the last digit ends at x 0
    };

    // `division` is the sheet's columns × rows. Null when the element yields no sprite.
    static NumberLayer* create(int places, const engine::Size& division, picojson::object& element, Align align,
                               bool leadingZeros);

    virtual bool init(int places, const engine::Size& division, picojson::object& element, Align align,
                      bool leadingZeros);

    // False, display unchanged, when the value has more characters than places; the
    // value is stored all the same. A minus sign has no cell: its place stays blank.
    bool updateNumber(int value);
    // A division component above 0 replaces the stored one. Redraws the stored number.
    bool changeTextureFromSettingJsonKey(picojson::object& element, const engine::Size& division);
    // The new sheet must have the same cell size.
    bool changeTextureFromFile(const std::string& filename);
    // The layout size of the whole sheet as the first sprite has it; zero without sprites.
    [[nodiscard]] engine::Size getOriginSpriteSize() const;
    // A clone runs on every child too, so that fades and tints reach the digits.
    engine::Action* runAction(engine::Action* action) override;

    [[nodiscard]] int getNumber() const { return number_; }
    [[nodiscard]] const engine::Size& getDigitSize() const { return digitSize_; }
    [[nodiscard]] const engine::Size& getCellSize() const { return cellSize_; }
    // Sprite i shows the digit at place i counted from the right (0 = units).
    [[nodiscard]] const std::vector<SpriteEx*>& getDigitSprites() const { return sprites_; }

protected:
    NumberLayer() = default;
    friend struct engine::RefAccess;

private:
    using engine::Layer::init;
    // Digit and cell sizes from the first sprite; every sprite shows cell (0, 0) and
    // the layer takes the size of all places.
    void measureSheet();
    void showCell(SpriteEx* sprite, int digit) const;

    int places_ = 0;
    bool leadingZeros_ = false;
    engine::Size digitSize_;
    engine::Size cellSize_;
    engine::Size division_;
    // Children of this layer; they live as long as it does.
    std::vector<SpriteEx*> sprites_;
    int number_ = 0;
    Align align_ = ALIGN_CENTER;
};
