/*
 * Keeps a page number in step with a paging scroll view that belongs to the owner. Init makes the
 * pager the view's delegate; after that the current page changes only when the view reports that
 * it has stopped, and changePage merely starts a move that ends in such a report. The stop handler
 * turns the view's slot into a page, tells the listener and then relights the icons. The owner
 * fills the container first and calls readyScroll afterwards, since the slot is chosen against the
 * new content width.
 */
#include "ui/PageControlLayer.h"

#include "ui/SpriteEx.h"

#include <string>

PageControlLayer* PageControlLayer::create(const _tagPageInfo& info)
{
    return engine::createRef<PageControlLayer>(info);
}

bool PageControlLayer::init(const _tagPageInfo& info)
{
    if (!Layer::init()) {
        return false;
    }
    info_ = info;
    currentPage_ = info.currentPage;
    info_.scrollView->setDelegate(this);
    info_.scrollView->setPageLimit(true);
    // Has to be set before updatePageIcon, which reads both image names through this pointer.
    iconImages_ = &info_.layout->at("icons").get<picojson::array>();
    updatePageIcon(currentPage_);
    updateContentSize();
    return true;
}

void PageControlLayer::readyScroll(float contentWidth)
{
    ScrollViewClone* view = info_.scrollView;
    view->resetScrolling();
    const engine::Size viewSize = view->getViewSize();
    view->setContentSize(engine::Size(contentWidth, viewSize.height));
    // A refused slot leaves the offset where it was.
    if (info_.looping) {
        (void)view->setPage(getContentsMax(), getContentsCenterIndex());
    } else {
        (void)view->setPage(info_.contentsCount, currentPage_);
    }
    view->setTouchEnabled(view->getContentSize().width > viewSize.width);
}

bool PageControlLayer::changePage(int delta)
{
    ScrollViewClone* view = info_.scrollView;
    if (!view->isPaging() || moving_) {
        return false;
    }
    const engine::Vec2 offset = view->getContentOffset();
    // Later pages lie at more negative offsets, so delta is subtracted: with pages 600 wide,
    // offset -600 and delta 1 give -1200. A delta of 0 passes too and starts a move to the present
    // offset.
    const float target = offset.x - static_cast<float>(delta) * view->getPageSize().width;
    view->setContentOffset(engine::Vec2(target, offset.y), true);
    moving_ = true;
    return true;
}

bool PageControlLayer::isLastPage() const
{
    return info_.contentsCount == currentPage_ + 1;
}

float PageControlLayer::getPagePositionTop() const
{
    return info_.scrollView->getPositionY() + info_.scrollView->getViewSize().height;
}

float PageControlLayer::getPagePositionBottom() const
{
    // Without icons the page area ends at the view's bottom edge.
    if (info_.pageIcons.empty()) {
        return info_.scrollView->getPositionY();
    }
    const SpriteEx* first = info_.pageIcons.front();
    return first->getPositionY() - first->layoutRect.size.height / 2.0f;
}

void PageControlLayer::updateContentSize()
{
    const engine::Size view = info_.scrollView->getViewSize();
    float width = 0.0f;
    if (!info_.pageIcons.empty()) {
        const SpriteEx* first = info_.pageIcons.front();
        const SpriteEx* last = info_.pageIcons.back();
        width = last->layoutRect.origin.x + last->layoutRect.size.width - first->layoutRect.origin.x;
    }
    if (view.width >= width) {
        width = view.width;
    }
    setContentSize(engine::Size(width, getPagePositionTop() - getPagePositionBottom()));
}

void PageControlLayer::updatePageIcon(int page)
{
    const int count = static_cast<int>(info_.pageIcons.size());
    for (int i = 0; i < count; ++i) {
        const size_t entry = i == page ? 1 : 0;
        info_.pageIcons[static_cast<size_t>(i)]->changeTextureFromFile(iconImages_->at(entry).get<std::string>());
    }
}

int PageControlLayer::getContentsMax() const
{
    return info_.contentsCount > 1 ? 5 : 1;
}

int PageControlLayer::getContentsCenterIndex() const
{
    return info_.contentsCount > 1 ? 2 : 0;
}

int PageControlLayer::wrapped(int value) const
{
    // A carousel without contents has nothing to wrap round.
    if (info_.contentsCount <= 0) {
        return 0;
    }
    // Adding the count first keeps the left side of % from going negative for values down to
    // -contentsCount. With 5 contents and page 0 the first slot asks for -2 and gets (5 - 2) % 5 =
    // 3.
    return (info_.contentsCount + value) % info_.contentsCount;
}

int PageControlLayer::getStartContentsIndex(int page) const
{
    return wrapped(page - getContentsCenterIndex());
}

int PageControlLayer::getNextContentsIndex(int index) const
{
    return wrapped(index + 1);
}

void PageControlLayer::scrollViewDidScrollStopped(ScrollViewClone* view)
{
    const int slot = view->getCurrentPage();
    moving_ = false;
    int page = slot;
    if (info_.looping) {
        const int centre = getContentsCenterIndex();
        // Only the side of the centre counts, not the distance: slots 3 and 4 both mean one page
        // on. From page 0 of 4, slot 1 gives (4 - 1) % 4 = 3.
        page = slot == centre ? currentPage_ : wrapped(currentPage_ + (slot > centre ? 1 : -1));
    }
    // Stored before the listener runs, because isLastPage, which a listener may ask, compares
    // against this field.
    currentPage_ = page;
    if (listener_ != nullptr) {
        listener_->onChangedPageScroll(this, page);
    }
    updatePageIcon(page);
}
