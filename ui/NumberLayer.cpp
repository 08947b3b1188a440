/*
 * Draws an integer with one sprite for each place, each showing a cell of the digit sheet. init
 * makes the sprites, measureSheet works out the sizes, and updateNumber uses them to choose cells
 * and positions, so measuring has to come before drawing. The number is kept, which lets a change
 * of sheet draw it again.
 */
#include "ui/NumberLayer.h"

#include "engine/actions/Action.h"
#include "engine/render/Texture2D.h"
#include "ui/SpriteEx.h"

#include <cstdio>
#include <string>

NumberLayer* NumberLayer::create(int places, const engine::Size& division, picojson::object& element, Align align,
                                 bool leadingZeros)
{
    return engine::createRef<NumberLayer>(places, division, element, align, leadingZeros);
}

bool NumberLayer::init(int places, const engine::Size& division, picojson::object& element, Align align,
                       bool leadingZeros)
{
    if (!Layer::init()) {
        return false;
    }
    align_ = align;
    places_ = places;
    leadingZeros_ = leadingZeros;
    digitSize_ = engine::Size::ZERO;
    cellSize_ = engine::Size::ZERO;
    division_ = division;
    number_ = 0;
    sprites_.clear();
    for (int i = 0; i < places; ++i) {
        SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(element, engine::Size::ZERO);
        if (sprite == nullptr) {
            return false;
        }
        addChild(sprite);
        sprites_.push_back(sprite);
    }
    // measureSheet leaves each sprite on the first cell, so the number has to be drawn after it.
    measureSheet();
    updateNumber(0);
    return true;
}

bool NumberLayer::updateNumber(int value)
{
    number_ = value;
    std::string text = std::to_string(value);
    // The minus sign counts as a character: with 3 places -12 fits and -123 does not.
    if (static_cast<int>(text.size()) > places_) {
        return false;
    }
    int count = static_cast<int>(text.size());
    if (leadingZeros_) {
        char buffer[32];
        // The padded width includes the sign, so -7 in 4 places becomes "-007".
        std::snprintf(buffer, sizeof buffer, "%0*d", places_, value);
        text = buffer;
        count = places_;
    }
    // x is the left edge of the next digit. Three digits 20 wide start at -30 when centred, with
    // their middles at -20, 0 and 20; aligned right they start at -60.
    float x = 0.0f;
    if (align_ == ALIGN_CENTER) {
        x = -static_cast<float>(count) * digitSize_.width / 2.0f;
    } else if (align_ == ALIGN_RIGHT) {
        x = -static_cast<float>(count) * digitSize_.width;
    }
    // Sprite 0 holds the units, so counting down walks the number from left to right.
    for (int i = places_ - 1; i >= 0; --i) {
        SpriteEx* sprite = sprites_[static_cast<size_t>(i)];
        // Unused places are hidden without advancing x, so a short number is still aligned by its
        // own length.
        if (i >= count) {
            sprite->setVisible(false);
            continue;
        }
        // Turns a place counted from the right into a text index: for "407", place 2 reads index
        // 0, the 4, and place 0 reads index 2, the 7.
        const char character = text[static_cast<size_t>(count - 1 - i)];
        // The sheet has no sign cell; the sign's place stays blank.
        const bool digit = character >= '0' && character <= '9';
        if (digit) {
            showCell(sprite, character - '0');
        }
        sprite->setPosition(engine::Vec2(x + digitSize_.width / 2.0f, 0.0f));
        sprite->setVisible(digit);
        x += digitSize_.width;
    }
    return true;
}

void NumberLayer::showCell(SpriteEx* sprite, int digit) const
{
    // With 5 columns, digit 7 is in column 2 of row 1.
    const int columns = static_cast<int>(division_.width);
    // A sheet of no whole column keeps every digit on the first row.
    const int column = columns > 0 ? digit % columns : digit;
    const int row = columns > 0 ? digit / columns : 0;
    sprite->setTextureRect(engine::Rect(static_cast<float>(column) * cellSize_.width,
                                        static_cast<float>(row) * cellSize_.height, cellSize_.width,
                                        cellSize_.height));
}

void NumberLayer::measureSheet()
{
    if (sprites_.empty()) {
        return;
    }
    SpriteEx* first = sprites_.front();
    // Digit size is measured on screen, cell size in the texture. A sheet of 200 by 20 laid out at
    // 100 by 10 with 10 columns and 1 row gives digits of 10 by 10 and cells of 20 by 20. Both
    // division components must be other than 0.
    digitSize_ = engine::Size(first->layoutRect.size.width / division_.width,
                              first->layoutRect.size.height / division_.height);
    const engine::Size texture =
        first->getTexture() != nullptr ? first->getTexture()->getContentSize() : engine::Size::ZERO;
    cellSize_ = engine::Size(texture.width / division_.width, texture.height / division_.height);
    for (SpriteEx* sprite : sprites_) {
        sprite->setTextureRect(engine::Rect(0.0f, 0.0f, cellSize_.width, cellSize_.height));
    }
    setContentSize(engine::Size(static_cast<float>(places_) * digitSize_.width, digitSize_.height));
}

bool NumberLayer::changeTextureFromSettingJsonKey(picojson::object& element, const engine::Size& division)
{
    if (division.width > 0.0f) {
        division_.width = division.width;
    }
    if (division.height > 0.0f) {
        division_.height = division.height;
    }
    for (SpriteEx* sprite : sprites_) {
        sprite->changeTextureFromSettingJsonKey(element);
    }
    // The new sheet or division may change both sizes, and the redraw then replaces the first cell
    // that measuring left on each sprite.
    measureSheet();
    updateNumber(number_);
    return true;
}

bool NumberLayer::changeTextureFromFile(const std::string& filename)
{
    for (SpriteEx* sprite : sprites_) {
        sprite->changeTextureFromFile(filename);
        // The stored cell size is used again without measuring; the redraw below then picks the
        // digit's cell.
        sprite->setTextureRect(engine::Rect(0.0f, 0.0f, cellSize_.width, cellSize_.height));
    }
    updateNumber(number_);
    return true;
}

engine::Size NumberLayer::getOriginSpriteSize() const
{
    return sprites_.empty() ? engine::Size::ZERO : sprites_.front()->layoutRect.size;
}

engine::Action* NumberLayer::runAction(engine::Action* action)
{
    for (engine::Node* child : getChildren()) {
        // An action drives a single target, so each child needs its own clone. The original runs
        // on the layer and is what the caller gets back.
        child->runAction(action->clone());
    }
    return Layer::runAction(action);
}
