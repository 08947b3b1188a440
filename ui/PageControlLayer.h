#pragma once

#include "engine/base/Layer.h"
#include "ui/ScrollViewClone.h"

#include <picojson.h>

#include <vector>

class SpriteEx;

// A pager over a horizontal paging scroll view: at most one page per flick, a row
// of indicator icons lighting the current page, and the owner told the page each
// time the view settles. Plain: one slot per page. Looping (a carousel): five slots
// with the current page in the middle one; the owner refills them around the new
// page after every report and calls readyScroll, which jumps back to the middle.
//
// It draws nothing and retains nothing: the scroll view, the icons and the layout
// object are the owner's and outlive the pager (they are its siblings).
class PageControlLayer : public engine::Layer, public ScrollViewCloneDelegate {
public:
    struct _tagPageInfo {
        ScrollViewClone* scrollView = nullptr;
        // Holds "icons": entry 0 for the other pages, entry 1 for the current page.
        picojson::object* layout = nullptr;
        int contentsCount = 0;
        int currentPage = 0;
        bool looping = false;
        std::vector<SpriteEx*> pageIcons;
    };

    class Callback {
    public:
        virtual ~Callback() = default;
        // Each time the view settles, with the (possibly unchanged) current page.
        virtual void onChangedPageScroll(PageControlLayer* pager, int page) = 0;
    };

    static PageControlLayer* create(const _tagPageInfo& info);
    // A layout object without an "icons" array is a data error (the JSON library's).
    bool init(const _tagPageInfo& info);
    using engine::Layer::init;

    // Not owned; set right after create, before any scrolling.
    void setCallback(Callback* callback) { listener_ = callback; }
    Callback* getCallback() const { return listener_; }

    // After every (re)fill of the container: content width, page slot, touch only
    // when the content is wider than the view.
    void readyScroll(float contentWidth);
    // An animated move by delta pages (positive: later pages); false, nothing done,
    // when the view does not page or the previous change is still moving.
    bool changePage(int delta);
    bool isLastPage() const;
    // Top edge of the page area and bottom edge of the first icon (parent's y);
    // without icons the bottom is the view's bottom edge.
    float getPagePositionTop() const;
    float getPagePositionBottom() const;
    // The pager's own box: the page area and the icon row.
    void updateContentSize();
    // The current-page image on icon `page`, the other image on the rest.
    void updatePageIcon(int page);

    // Carousel slots: 5, or 1 for fewer than two contents.
    int getContentsMax() const;
    int getContentsCenterIndex() const;
    // The content shown in slot 0 while `page` is current; 0 without contents.
    int getStartContentsIndex(int page) const;
    // The content after `index`, wrapping; 0 without contents.
    int getNextContentsIndex(int index) const;

    void scrollViewDidScrollStopped(ScrollViewClone* view) override;

    const _tagPageInfo& getInfo() const { return info_; }
    int getCurrentPage() const { return currentPage_; }
    bool isMoving() const { return moving_; }

protected:
    friend struct engine::RefAccess;
    PageControlLayer() = default;

private:
    // (contentsCount + value) mod contentsCount; 0 without contents.
    int wrapped(int value) const;

    _tagPageInfo info_;
    int currentPage_ = 0;
    Callback* listener_ = nullptr;
    // Inside the layout object.
    const picojson::array* iconImages_ = nullptr;
    bool moving_ = false;
};
