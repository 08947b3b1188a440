#pragma once

#include "engine/widgets/EditBox.h"
#include "home/PresentCommon.h"
#include "ui/WindowLayer.h"

#include <picojson.h>

class EditBoxEx;
class SpriteEx;

// The small window in which the user chooses how many of one present item to give:
// the item, the number owned, a number field, how many would fill the character's
// points, and buttons to reset the number, set the most useful one and close.
// Whenever it closes it reports the item and the (corrected) number.
//
// Layout: layout_present_select "dialog" ("frame", "title_line", "icon",
// "count_line", "input_frame", "input_dummy", "input_area", "reset_button",
// "max_button", "decide_button", "close_button").
class PresentEditLayer : public PresentCommon, public WindowLayer, public engine::EditBoxDelegate {
public:
    class Callback {
    public:
        virtual void onPresentItemEdited(PresentEditLayer* window, int itemId, int count) = 0;
        virtual ~Callback() = default;
    };

    // Null without a callback or when the layout cannot be built.
    static PresentEditLayer* create(int favoriteValue, const PresentCommon::_tagItem& item, Callback* callback);

    void closed() override;
    virtual bool init(int favoriteValue, const PresentCommon::_tagItem& item, Callback* callback);
    void editBoxReturn(engine::EditBox* editBox) override;

    // How many items of this kind fill the gauge: 1 for an item of no up-points
    // (0 when the gauge is full), never a division by them.
    int getNecessaryPresentCount() const;
    // The field's number brought into 1..min(need, owned).
    int correctedCount(int typed) const;

    int favoriteValue = 0;
    PresentCommon::_tagItem item;
    // The owner, the present list, outlives this window.
    Callback* callback = nullptr;
    EditBoxEx* countField = nullptr; // a child

protected:
    friend struct engine::RefAccess;
    PresentEditLayer() = default;
    using WindowLayer::init;

private:
    // Adds to the window and to the nodes that fade with it.
    void addShown(engine::Node* node);
    bool buildItem(picojson::object& dialog, const SpriteEx* frame);
    bool buildButtons(picojson::object& dialog, const SpriteEx* frame, float top);
    int fieldNumber() const;
    void showCount(int count);

    SpriteEx* iconSprite_ = nullptr;  // children
    SpriteEx* inputFrame_ = nullptr;
};
