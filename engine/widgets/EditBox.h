#pragma once

#include "engine/base/Node.h"

#include <string>

namespace engine {

class EditBox;
class Label;
class Scale9Sprite;

// What an edit box tells its owner.
class EditBoxDelegate {
public:
    enum class EndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };

    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEndWithAction(EditBox* /*editBox*/, EndAction /*action*/) {}
    // The return key was pressed.
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// The platform side of an edit box: the keyboard. Headless, it records whether the
// keyboard is open and how often it was opened, and lets a test type and press return.
class EditBoxImpl {
public:
    explicit EditBoxImpl(EditBox* owner) : owner_(owner) {}

    void openKeyboard();
    void closeKeyboard();
    bool isKeyboardOpen() const { return open_; }
    int getOpenCount() const { return openCount_; }

    // Typing while the keyboard is open: appends, cut to the box's maximum length.
    void insertText(const std::string& text);
    void deleteBackward();
    // The return key: the keyboard closes, then the delegate hears of it.
    void pressReturn();

private:
    EditBox* owner_; // the impl lives inside its owner
    bool open_ = false;
    int openCount_ = 0;
};

// A one-line text field over a nine-slice background. Typed text is cut to the
// maximum length in characters (when it is above 0).
class EditBox : public Node {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS, LOWERCASE_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    // The background may be null; it is stretched to the size.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;
    virtual bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    virtual void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName) { setFont(fontName, fontSize_); }
    void setFontSize(float fontSize) { setFont(fontName_, fontSize); }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color4B& color);

    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    // Not owned; the delegate must outlive the box or be cleared.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    Scale9Sprite* getBackground() const { return background_; }
    EditBoxImpl* getImpl() { return &impl_; }

    void setContentSize(const Size& size) override;

protected:
    friend struct RefAccess;
    EditBox();

private:
    friend class EditBoxImpl;
    void updateLabel();

    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20.0f;
    Color4B fontColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B(128, 128, 128, 255);
    int maxLength_ = -1;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    Scale9Sprite* background_ = nullptr; // child
    Label* label_ = nullptr;             // child
    EditBoxImpl impl_;
};

} // namespace engine
