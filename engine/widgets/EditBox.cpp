/*
 * Keeps an edit box's text and shows it through a label, with the placeholder in its place while
 * the text is empty. Typing goes through EditBoxImpl, which works only while the keyboard is open,
 * edits by whole characters, stores the result with setText and then tells the delegate. Calling
 * setText directly changes the display without any delegate call or length cut.
 */
#include "engine/widgets/EditBox.h"

#include "engine/text/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/TextLayout.h"

#include <new>

namespace engine {
namespace {

constexpr float kPadding = 5.0f;

// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, size_t count)
{
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so just the others are counted. The cut
        // falls where the next character starts: for "aéb" and a count of 2 it is before byte 3,
        // which keeps both bytes of "é".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

size_t characterCount(const std::string& text)
{
    return TextLayout::decodeUtf8(text).size();
}

} // namespace

void EditBoxImpl::openKeyboard()
{
    open_ = true;
    // Counts calls, including one made while the keyboard is already open.
    ++openCount_;
    if (EditBoxDelegate* delegate = owner_->getDelegate()) {
        delegate->editBoxEditingDidBegin(owner_);
    }
}

void EditBoxImpl::closeKeyboard()
{
    if (!open_) {
        return;
    }
    // Cleared before the callback, so a delegate that closes the keyboard again returns at the
    // check above.
    open_ = false;
    if (EditBoxDelegate* delegate = owner_->getDelegate()) {
        delegate->editBoxEditingDidEndWithAction(owner_, EditBoxDelegate::EndAction::UNKNOWN);
    }
}

void EditBoxImpl::insertText(const std::string& text)
{
    if (!open_ || text.empty()) {
        return;
    }
    std::string next = owner_->text_ + text;
    // The limit applies to the joined text, so with a maximum of 3, "ab" plus "cd" becomes "abc".
    // Zero or a negative maximum means no limit, and is tested before the cast to an unsigned
    // type.
    if (owner_->maxLength_ > 0 && characterCount(next) > static_cast<size_t>(owner_->maxLength_)) {
        next = firstCharacters(next, static_cast<size_t>(owner_->maxLength_));
    }
    // A full box cuts the new text away entirely, and the delegate then hears of no change.
    if (next == owner_->text_) {
        return;
    }
    owner_->setText(next);
    if (EditBoxDelegate* delegate = owner_->getDelegate()) {
        delegate->editBoxTextChanged(owner_, owner_->text_);
    }
}

void EditBoxImpl::deleteBackward()
{
    const size_t count = characterCount(owner_->text_);
    // The zero check also keeps count - 1 from wrapping around.
    if (!open_ || count == 0) {
        return;
    }
    owner_->setText(firstCharacters(owner_->text_, count - 1));
    if (EditBoxDelegate* delegate = owner_->getDelegate()) {
        delegate->editBoxTextChanged(owner_, owner_->text_);
    }
}

void EditBoxImpl::pressReturn()
{
    if (!open_) {
        return;
    }
    // The delegate may remove the box.
    owner_->retain();
    open_ = false;
    if (EditBoxDelegate* delegate = owner_->getDelegate()) {
        delegate->editBoxEditingDidEndWithAction(owner_, EditBoxDelegate::EndAction::RETURN);
    }
    // Fetched again because the first callback may have cleared or replaced the delegate.
    if (EditBoxDelegate* delegate = owner_->getDelegate()) {
        delegate->editBoxReturn(owner_);
    }
    owner_->release();
}

EditBox::EditBox() : impl_(this) {}

EditBox::~EditBox() = default;

EditBox* EditBox::create(const Size& size, Scale9Sprite* background)
{
    return createRefWith<EditBox>([&](EditBox& box) { return box.initWithSizeAndBackgroundSprite(size, background); });
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (background != nullptr) {
        background_ = background;
        background_->setAnchorPoint(Vec2::ZERO);
        background_->setPosition(Vec2::ZERO);
        addChild(background_, -1);
    }
    label_ = Label::createWithTTF("", fontName_, fontSize_);
    if (label_ == nullptr) {
        return false;
    }
    label_->setAnchorPoint(Vec2(0.0f, 0.5f));
    addChild(label_);
    // Comes after both children exist, because the override below sizes the background and places
    // the label.
    setContentSize(size);
    updateLabel();
    return true;
}

void EditBox::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    if (background_ != nullptr) {
        background_->setContentSize(size);
    }
    if (label_ != nullptr) {
        label_->setPosition(Vec2(kPadding, size.height / 2.0f));
    }
}

void EditBox::setText(const std::string& text)
{
    text_ = text;
    updateLabel();
}

void EditBox::setPlaceHolder(const std::string& text)
{
    placeholder_ = text;
    updateLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize)
{
    fontName_ = fontName;
    fontSize_ = fontSize;
    // Text and colours do not depend on the font, so the label needs no updateLabel here.
    if (label_ != nullptr) {
        label_->setFontFile(fontName);
        label_->setFontSize(fontSize);
    }
}

void EditBox::setFontColor(const Color4B& color)
{
    fontColor_ = color;
    updateLabel();
}

void EditBox::setPlaceholderFontColor(const Color4B& color)
{
    placeholderColor_ = color;
    updateLabel();
}

void EditBox::setInputFlag(InputFlag flag)
{
    inputFlag_ = flag;
    updateLabel();
}

void EditBox::updateLabel()
{
    if (label_ == nullptr) {
        return;
    }
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
        return;
    }
    std::string shown = text_;
    if (inputFlag_ == InputFlag::PASSWORD) {
        shown.clear();
        // One circle for each character, not each byte, so "é" shows one. Only the label gets the
        // mask; text_ keeps what was typed, and a placeholder is shown unmasked.
        for (size_t i = characterCount(text_); i > 0; --i) {
            shown += "\u25CF";
        }
    }
    label_->setString(shown);
    label_->setTextColor(fontColor_);
}

} // namespace engine
