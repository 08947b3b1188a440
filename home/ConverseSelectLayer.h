#pragma once

#include "engine/base/Ref.h"
#include "ui/SituationSelectLayer.h"

#include <picojson.h>

#include <string>
#include <vector>

namespace engine {
class Ref;
} // namespace engine

class MenuEx;
class ScrollViewEx;

// The window in which the user picks what a character is to talk about: the
// self-introduction and one topic per voice pack, in two staggered columns. A
// topic's pack is downloaded through the screen first, then a yes/no question
// confirms it; the owner hears once, after the window has closed, and reads
// selectKind (0 confirmed, -1 none), selectId (the topic number) and selectValue
// (the character to switch to, -1 for the home character).
class ConverseSelectLayer : public SituationSelectLayer {
public:
    class Callback {
    public:
        virtual void onConverseSelected(ConverseSelectLayer* layer) = 0;
        virtual ~Callback() = default;
    };

    struct _tagVoiceItem {
        std::string purchaseName;
        int converseId = 0;
        bool isBase = false;
    };

    // Null without a screen or a callback.
    static ConverseSelectLayer* create(PurchaseScene* scene, int charaId, Callback* callback);

    ~ConverseSelectLayer() override;
    void opened() override;
    void closed() override;
    void onDownloadEndSuccess(PurchaseScene::SuccessDownload result) override;
    using SituationSelectLayer::init;
    virtual bool init(PurchaseScene* scene, int charaId, Callback* callback);

    void updateList();
    void clickSelectCallback(engine::Ref* sender);
    void clickCancelCallback(engine::Ref* sender);
    // False when no topic has been tapped.
    bool showSelectDialog();

    // The label of a topic: the part of the pack title after "：" (the whole title
    // when it has none) without "ボイス".
    static std::string topicLabel(const std::string& packTitle);

    int charaId = 0;
    Callback* callback = nullptr; // the owner; it outlives the window
    ScrollViewEx* scrollView = nullptr; // a child
    std::vector<_tagVoiceItem> voiceItems;
    float listHeight = 0.0f;
    int shownCount = 0;

    // The topic buttons, last topic first (children of the list's container).
    const std::vector<MenuEx*>& getTopicButtons() const { return topicButtons_; }
    // Whether the screen's touch block raised for the entry animation still stands.
    bool holdsTouchBlock() const;

protected:
    friend struct engine::RefAccess;
    ConverseSelectLayer() = default;

private:
    // Each builds its nodes onto the window; false when a layout entry is missing.
    bool initFrame(picojson::object& layout);
    bool initFooter(picojson::object& layout);
    bool initList(picojson::object& layout);
    void collectVoiceItems();
    MenuEx* createTopicButton(std::size_t index, picojson::object& element, float fontSize);
    void startEntry(float length);
    void countShown();
    // Removes the screen's touch block when the one raised here still stands.
    void releaseTouchBlock();
    // The topic a payload {index, label} names; -1 for none.
    int topicIndex(const std::vector<std::string>& payload) const;
    // The tapped topic from the window's payload and its label; -1 without one.
    int tappedIndex(std::string* label) const;

    float titleBottom_ = 0.0f;
    float soruneTop_ = 0.0f;
    std::vector<MenuEx*> topicButtons_;
    // The screen's block while the buttons arrive; it stands while it has a parent.
    engine::RefPtr<MenuEx> heldBlock_;
};
