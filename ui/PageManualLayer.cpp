/*
 * Builds a window of manual pages out of JSON entries and decides when its close button may be
 * used. Init lays out one content layer from the top down (scroll view, icons, button), each part
 * placed from the one above it, and then has updateLayout fill the view with the page images. From
 * there control runs through the pager: each stop of the view reaches onChangedPageScroll and so
 * updatePage, which frees the button once the pager stands on its last page. The button calls
 * close, and closed passes the news to the listener. The pager, the button and the page list must
 * all exist before updateLayout runs.
 */
#include "ui/PageManualLayer.h"

#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "scenes/BaseScene.h"
#include "ui/MenuEx.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"

#include <cmath>
#include <string>

namespace {

const char* const kTag = "PageManualLayer";

} // namespace

PageManualLayer* PageManualLayer::create(const std::vector<picojson::object*>& entries, Callback* listener,
                                         bool mustRead, int firstPage)
{
    return engine::createRef<PageManualLayer>(entries, listener, mustRead, firstPage);
}

PageManualLayer* PageManualLayer::create(picojson::object& entry, Callback* listener, bool mustRead, int firstPage)
{
    return create(std::vector<picojson::object*>{&entry}, listener, mustRead, firstPage);
}

PageManualLayer* PageManualLayer::showOn(BaseScene* scene, picojson::object* entry, Callback* listener,
                                         bool mustRead, int firstPage)
{
    PageManualLayer* manual =
        entry != nullptr ? create(std::vector<picojson::object*>{entry}, listener, mustRead, firstPage) : nullptr;
    // A null entry, a failed creation and a refused show all end here. The listener gets null
    // instead of a manual, so its handler must not use the argument unchecked.
    if (manual == nullptr || !manual->show(scene)) {
        engine::Log::warning(kTag, "no manual to show; going on as if it had closed");
        if (listener != nullptr) {
            listener->onClosedPageManual(nullptr);
        }
        return nullptr;
    }
    return manual;
}

bool PageManualLayer::init(const std::vector<picojson::object*>& entries, Callback* callback, bool mustReadAll,
                           int firstPage)
{
    if (!WindowLayer::init() || entries.empty()) {
        return false;
    }
    listener = callback;
    mustRead = mustReadAll;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    // Pages are counted over all entries before any node is built, so bad or empty entries fail
    // early. The total also fixes the number of icons.
    size_t count = 0;
    for (picojson::object* entry : entries) {
        if (entry == nullptr || !Util::existPicojsonKey(*entry, "list")) {
            return false;
        }
        count += entry->at("list").get<picojson::array>().size();
    }
    // The pager reads its first and last icon; there must be a page.
    if (count == 0) {
        engine::Log::warning(kTag, "every list of the manual is empty");
        return false;
    }
    const int n = static_cast<int>(count);

    engine::Layer* content = engine::Layer::create();
    picojson::object* cursor =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "page_cursor");
    picojson::object* buttonElement =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_OPTION_TOP, "agree_close_button");
    if (cursor == nullptr || buttonElement == nullptr) {
        engine::Log::error(kTag, "layout_common \"page_cursor\" or layout_option_top \"agree_close_button\" is missing");
        return false;
    }

    picojson::object& area = entries.front()->at("scroll_area").get<picojson::object>();
    const engine::Rect fix = BaseExtend::displayFix(area);
    const int width = BaseExtend::truncate(fix.size.width + area.at("disp_w").get<double>());
    const int height = BaseExtend::truncate(fix.size.height + area.at("disp_h").get<double>());
    const engine::Size page(static_cast<float>(width), static_cast<float>(height));

    auto* scroll = new ScrollViewEx();
    if (!scroll->init()) {
        delete scroll;
        return false;
    }
    scroll->autorelease();
    scroll->setBounceable(false);
    scroll->setPaging(true);
    scroll->setViewSize(page);
    // Its top edge at y 0 of the content layer.
    scroll->setPosition((visible.width - page.width) / 2.0f, -page.height);
    scroll->setDirection(ScrollViewClone::HORIZONTAL);
    content->addChild(scroll);
    scroll->clearMenuArray();
    scroll->setContainer(engine::Layer::create());

    picojson::object& iconElement = cursor->at("template").get<picojson::object>();
    std::vector<SpriteEx*> icons;
    for (int i = 0; i < n; ++i) {
        SpriteEx* icon = SpriteEx::createFromSettingJsonKeyScale(iconElement, engine::Size::ZERO);
        if (icon == nullptr) {
            return false;
        }
        content->addChild(icon);
        icons.push_back(icon);
    }
    // The row centred under the page area.
    const float step = icons.front()->layoutRect.size.width + kIconGap;
    float x = scroll->getPositionX() + (page.width - static_cast<float>(n) * step) / 2.0f;
    for (SpriteEx* icon : icons) {
        const engine::Size size = icon->layoutRect.size;
        // Positions are centres, and y runs downwards from 0 at the top of the pages. With pages
        // 800 high and icons 20 high the centre is at -800 - 5 - 10 = -815, so the icons end at
        // -825.
        icon->setPosition(x + size.width / 2.0f, scroll->getPositionY() - kIconsBelowPages - size.height / 2.0f);
        x += step;
    }

    PageControlLayer::_tagPageInfo info;
    info.scrollView = scroll;
    info.layout = cursor;
    info.contentsCount = n;
    info.currentPage = firstPage;
    // Without looping the view has one slot per page, so the slot it stops on is the page number
    // itself.
    info.looping = false;
    info.pageIcons = icons;
    // Created only after the icons have been placed, because its init measures the area down to
    // the first icon's bottom edge.
    pager = PageControlLayer::create(info);
    if (pager == nullptr) {
        return false;
    }
    pager->setCallback(this);
    pager->updateContentSize();
    const float bottom = pager->getPagePositionBottom();

    closeButton = MenuEx::createFromSettingJsonKeyScale(*buttonElement, engine::Color3B::GRAY, [this](engine::Ref*) {
        (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        close();
    });
    if (closeButton == nullptr) {
        return false;
    }
    const float buttonHeight = closeButton->layoutRect.size.height;
    closeButton->setPosition(visible.width / 2.0f, bottom - kButtonBelowIcons - buttonHeight / 2.0f);
    // A manual that must be read starts with the button locked; updatePage is what unlocks it. For
    // a single page that already happens in the updateLayout call at the end of init.
    closeButton->setEnabled(!mustRead);
    content->addChild(closeButton);

    for (picojson::object* entry : entries) {
        for (picojson::value& element : entry->at("list").get<picojson::array>()) {
            // Addresses inside the table's own arrays, in reading order. Adding to or removing
            // from those arrays while the window is open could leave them dangling.
            pageElements.push_back(&element.get<picojson::object>());
        }
    }
    content->addChild(pager);

    // From the top of the pages to the bottom of the button, centred on the screen.
    const float depth = std::fabs(closeButton->getPositionY() - buttonHeight / 2.0f);
    // Leaves equal space above and below the block. With a visible height of 1000 and a depth of
    // 600 the layer goes to 1000 - 200 = 800, so the block reaches from 800 down to 200.
    content->setPosition(0.0f, visible.height - (visible.height - depth) / 2.0f);
    addChild(content);
    animeNodes.pushBack(content);

    updateLayout(firstPage);
    return true;
}

bool PageManualLayer::updateLayout(int page)
{
    ScrollViewClone* scroll = pager->getInfo().scrollView;
    engine::Layer* container = scroll != nullptr ? dynamic_cast<engine::Layer*>(scroll->getContainer()) : nullptr;
    if (container == nullptr) {
        return false;
    }
    if (auto* list = dynamic_cast<ScrollViewEx*>(scroll)) {
        list->clearMenuArray();
    }
    container->removeAllChildren();
    const engine::Size viewSize = scroll->getViewSize();
    float sum = 0.0f;
    for (picojson::object* element : pageElements) {
        SpriteEx* image = SpriteEx::createFromSettingJsonKeyScale(*element, viewSize);
        if (image == nullptr) {
            continue;
        }
        const engine::Size size = image->layoutRect.size;
        // The sum so far is the left edge of the next page, and at the end it is the content width
        // readyScroll needs. Three images 600 wide get their centres at 300, 900 and 1500 and a
        // sum of 1800.
        image->setPosition(sum + size.width / 2.0f, size.height / 2.0f);
        container->addChild(image);
        sum += size.width;
    }
    pager->readyScroll(sum);
    // Settles on the same page and so reports it.
    (void)pager->changePage(0);
    // Called directly as well, so that the lock is settled at once and not only when the view next
    // reports a stop.
    updatePage(page);
    return true;
}

bool PageManualLayer::updatePage(int page)
{
    if (page < 0 || static_cast<size_t>(page) >= pageElements.size()) {
        return false;
    }
    if (!mustRead) {
        return true;
    }
    // The question goes to the pager's current page, not to the argument; the pager has stored the
    // new page before it reports. Nothing here locks the button again, so paging back after the
    // last page leaves it usable.
    if (pager->isLastPage()) {
        closeButton->setEnabled(true);
    }
    return true;
}

void PageManualLayer::onChangedPageScroll(PageControlLayer* /*control*/, int page)
{
    updatePage(page);
}

void PageManualLayer::closed()
{
    if (listener != nullptr) {
        listener->onClosedPageManual(this);
    }
}
