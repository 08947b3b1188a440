#pragma once

#include "ui/PageControlLayer.h"
#include "ui/WindowLayer.h"

#include <picojson.h>

#include <vector>

class BaseScene;
class MenuEx;

// The short illustrated manual of a screen: its pages side by side in a view that
// snaps page by page, a row of page icons under them and a close button under the
// icons, the block centred on the screen. Shown the first time a feature opens with
// the close button locked until the last page has been current, or on request with
// the button free.
//
// Pages come from entries of the manual table ("list": the page images, in order;
// the first entry's "scroll_area": the page size). The icons are layout_common's
// "page_cursor", the button layout_option_top's "agree_close_button".
class PageManualLayer : public WindowLayer, public PageControlLayer::Callback {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        // After the closing fade.
        virtual void onClosedPageManual(PageManualLayer* manual) = 0;
    };

    // Null when there is no entry, an entry has no "list" or all lists are empty.
    static PageManualLayer* create(const std::vector<picojson::object*>& entries, Callback* listener, bool mustRead,
                                   int firstPage);
    static PageManualLayer* create(picojson::object& entry, Callback* listener, bool mustRead, int firstPage);
    // Creates the manual and shows it on the screen. When it cannot be created the
    // listener hears at once that it has closed (with null), so that a screen waiting
    // for it carries on.
    static PageManualLayer* showOn(BaseScene* scene, picojson::object* entry, Callback* listener, bool mustRead,
                                   int firstPage);

    virtual bool init(const std::vector<picojson::object*>& entries, Callback* listener, bool mustRead,
                      int firstPage);
    using WindowLayer::init;
    void onChangedPageScroll(PageControlLayer* control, int page) override;
    void closed() override;

    // Fills the view with the pages and readies the pager; false without a layer
    // container.
    bool updateLayout(int page);
    // Unlocks the close button once the last page is current; false for a page
    // outside the pages.
    bool updatePage(int page);

    PageControlLayer* getPager() const { return pager; }
    MenuEx* getCloseButton() const { return closeButton; }
    bool isMustRead() const { return mustRead; }
    size_t getPageCount() const { return pageElements.size(); }

protected:
    friend struct engine::RefAccess;
    PageManualLayer() = default;

private:
    static constexpr float kIconGap = 10.0f;
    static constexpr float kIconsBelowPages = 5.0f;
    static constexpr float kButtonBelowIcons = 30.0f;

    // Not owned; may be null.
    Callback* listener = nullptr;
    bool mustRead = false;
    // Children of the content layer.
    PageControlLayer* pager = nullptr;
    MenuEx* closeButton = nullptr;
    // Into the manual table, which the table manager keeps for the whole run.
    std::vector<picojson::object*> pageElements;
};
