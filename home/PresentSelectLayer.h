#pragma once

#include "home/PresentCommon.h"
#include "home/PresentEditLayer.h"
#include "ui/DialogLayer.h"
#include "ui/OptionExtend.h"
#include "ui/SubWindowLayer.h"

#include <picojson.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

class MenuEx;
class ScrollViewEx;

// The window in which the user gives present items to one character: every
// present of the master list with the number owned, new and favourite marks,
// greyed when none is owned; a tap opens the count window or asks to give, after
// the character's base pack is made sure of; a confirmed gift raises the
// character's points, takes the items and closes with the result for the owner.
//
// Layout: layout_present_select ("present_close_button", "scroll_area", the row's
// "frame_00", "present_icon", "favorite_icon", "frame_01", "new_icon",
// "present_line", "give_frame", "give_button", "give_edit_button").
class PresentSelectLayer : public PresentCommon,
                           public PurchaseScene::SubWindowLayer,
                           public OptionExtend,
                           public DialogLayer::Callback,
                           public PresentEditLayer::Callback {
public:
    class Callback {
    public:
        // The window starts to close. The default clears the present new flags and
        // saves when any was set, and then says true.
        virtual bool onPresentItemSelect(PresentSelectLayer* window);
        // The closing has ended; the result fields are final.
        virtual void onPresentItemSelected(PresentSelectLayer* window) = 0;
        virtual ~Callback() = default;
    };

    enum Action : int { ACTION_EDIT = 0, ACTION_GIVE = 1 };
    enum Dialog : int { DIALOG_GIVE = 0, DIALOG_FULL = 1 };
    static constexpr int kFullGauge = 30;

    // Null without an owner or a callback, or when the layout cannot be built.
    static PresentSelectLayer* create(PurchaseScene* owner, int charaId, Callback* callback);

    void opened() override;
    void close() override;
    void closed() override;
    void onDownloadEndSuccess(PurchaseScene::SuccessDownload kind) override;
    virtual bool init(PurchaseScene* owner, int charaId, Callback* callback);
    void onDialogClosed(DialogLayer* dialog, int dialogId, int result) override;
    void onPresentItemEdited(PresentEditLayer* window, int itemId, int count) override;

    // Rebuilds the rows; a positive start shows the top of the list.
    void updateList(int start);

    // The owner shows this window on itself and outlives it.
    PurchaseScene* ownerScene = nullptr;
    int charaId = -1;
    Callback* callback = nullptr; // the owner, as above
    int favoriteValue = 0;
    ScrollViewEx* listView = nullptr; // a child
    std::map<int, PresentCommon::_tagItem> items;
    std::vector<int> itemOrder;
    // Labels inside the list's rows, rebuilt with them.
    std::map<int, engine::Label*> giveCountLabels;
    int resultItemId = -1;
    int resultLevel = -1;
    int resultCount = 0;
    int resultCharaId = -1;

protected:
    friend struct engine::RefAccess;
    PresentSelectLayer() = default;
    using WindowLayer::init;

private:
    void addShown(engine::Node* node);
    bool buildFrame();
    void readItems();
    // One row with its bottom at y; returns the row's height.
    float addRow(const PresentCommon::_tagItem& record, float y, float gap);
    MenuEx* createRowButton(bool locked, const char* key, void (PresentSelectLayer::*click)(engine::Ref*),
                            const engine::Color3B& tint);
    void clickEditCallback(engine::Ref* sender);
    void clickPresentCallback(engine::Ref* sender);
    void clickRow(engine::Ref* sender, Action action);
    void execButtonAction(int action, int itemId);
    void showImFullDialog();
    void showGiveDialog(int itemId);
    void bookGift(const std::vector<int>& option);

    // The layout table, kept by the table manager for the whole run.
    picojson::object* layout_ = nullptr;
    // The owner hears of the start of the closing once.
    bool closing_ = false;
};
