#pragma once

#include "engine/base/Types.h"
#include "ui/ModalLayer.h"
#include "ui/OptionExtend.h"

#include <picojson.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Label;
class Node;
class Ref;
} // namespace engine

class Menu9SpriteEx;
class Scale9SpriteEx;
class SpriteEx;

// The one message box: a darkened screen, a frame with an optional title, a message
// and one to three buttons; it fades and scales in and out and reports the tapped
// button (0 for the first) or a tap outside the frame (-1) once it has closed.
// Its look is "dialog" of the common layout.
class DialogLayer : public ModalLayer, public OptionExtend {
public:
    class Callback {
    public:
        virtual void onDialogClosed(DialogLayer* dialog, int dialogId, int result) = 0;
        virtual ~Callback();
    };
    using Selector = std::function<void(DialogLayer*, int, int)>;

    struct _tagButtonInfo {
        std::string text;
        Menu9SpriteEx* button = nullptr; // a child
        engine::Label* label = nullptr;  // a child
    };

    // Each returns the dialog, not shown, or null when button1 is null or the
    // layout lacks the dialog's elements. A null message shows as "".
    static DialogLayer* create(const char* title, const char* message, const char* button1, const char* button2,
                               const char* button3, Callback* callback, int dialogId, bool centerMessage,
                               bool verticalButtons, const engine::Size& buttonSize);
    static DialogLayer* create(const char* message, const char* button1, const char* button2, const char* button3,
                               Callback* callback, int dialogId);
    static DialogLayer* createOK(const char* title, const char* message, Callback* callback, int dialogId);
    static DialogLayer* createOK(const char* message, Callback* callback, int dialogId);
    static DialogLayer* createYN(const char* title, const char* message, Callback* callback, int dialogId);
    static DialogLayer* createYN(const char* message, Callback* callback, int dialogId);

    ~DialogLayer() override;

    virtual bool init(const char* title, const char* message, const char* button1, const char* button2,
                      const char* button3, Callback* callback, int dialogId, bool centerMessage,
                      bool verticalButtons, const engine::Size& buttonSize);
    // Fades and scales everything in or out; the end is checkAnimated's. Superseded
    // animations end nothing, and a dialog closes only once.
    virtual void startAnime(bool open, float duration, bool noCallback);

    bool show() override;
    bool show(int zOrder) override;
    void open() override;
    // Closes without a report.
    void close() override;
    void close(bool noCallback);
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    DialogLayer* setSelector(Selector fn);
    // The owner to report to; detachCallback clears it only while it is `owner`,
    // so an owner that dies first can let go without knowing who replaced it.
    void setCallback(Callback* owner) { callback = owner; }
    void detachCallback(Callback* owner);
    Callback* getCallback() const { return callback; }
    bool setCancelIndex(int index);
    bool setSEVolume(int volume);
    void setBtnEnable(bool enabled);

    static bool isShowDialog();
    static bool isShowDialog(int tag);

    void clickButtonCallback(engine::Ref* sender);
    // The end of one animation action.
    void checkAnimated(bool open, bool noCallback);

    int getResult() const { return result; }
    int getDialogId() const { return dialogId; }
    int getCancelIndex() const { return cancelIndex; }
    int getSEVolume() const { return seVolume; }
    bool isButtonEnabled() const { return buttonEnabled; }
    const std::vector<_tagButtonInfo>& getButtons() const { return buttons; }
    SpriteEx* getFrameBack() const { return frameBack; }

    // A tap outside the frame closes the dialog with -1.
    bool closeOnTouchOutside = true;

protected:
    friend struct engine::RefAccess;
    DialogLayer() = default;
    using ModalLayer::init;

private:
    // Title and message as one line, for whoever watches the app run.
    std::string traceText_;
    // The frame-local layout of title, message and buttons; returns the frame height.
    float layOutContent(picojson::object& layout, const char* title, const char* message, bool centerMessage,
                        bool verticalButtons, const engine::Size& buttonSize, std::vector<engine::Node*>* local);
    bool addButton(picojson::object& element, std::size_t index, const engine::Size& size);
    void report();
    // Runs `action` on `node` and counts it; its end reaches checkAnimated unless a
    // later animation has started.
    void runCounted(engine::Node* node, engine::FiniteTimeAction* action, bool open, bool noCallback);

    Callback* callback = nullptr; // not owned; see detachCallback
    Selector selector;
    int result = -1;
    int cancelIndex = -1;
    SpriteEx* frameBack = nullptr;      // children
    SpriteEx* patternTop = nullptr;
    SpriteEx* patternBottom = nullptr;
    Scale9SpriteEx* frameFront = nullptr;
    bool buttonEnabled = true;
    int dialogId = -1;
    std::vector<_tagButtonInfo> buttons;
    std::vector<engine::Node*> fadeNodes; // children
    int seVolume = 0;
    // Bumped by every animation so that a superseded one's ends are ignored.
    int animeGeneration = 0;
    bool closeStarted = false;

    static int _showDialogCount;
};
