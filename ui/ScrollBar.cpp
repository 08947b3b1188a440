/*
 * Shows how far a ScrollViewClone has scrolled by sizing and moving one bar sprite along its right
 * edge. initBar takes the track from the view, setBar derives the bar's length and travel from the
 * content height, and updateBar turns the current offset into a position. A changed view size
 * therefore needs initBar and then setBar.
 */
#include "ui/ScrollBar.h"

#include "data/JsonTableManager.h"
#include "ui/ScrollViewClone.h"
#include "ui/SpriteEx.h"

#include <algorithm>

namespace {

constexpr float kShortestBar = 20.0f;
constexpr int kRestingOpacity = 45;

} // namespace

ScrollBar* ScrollBar::create(ScrollViewClone* view, BarType type)
{
    return engine::createRef<ScrollBar>(view, type);
}

bool ScrollBar::init(ScrollViewClone* view, BarType /*type*/)
{
    if (!Layer::init()) {
        return false;
    }
    picojson::array* elements = JsonTableManager::getInstance()->getJsonArray(JsonTableManager::LAYOUT_COMMON,
                                                                                "scroll_bar");
    if (elements == nullptr || elements->empty()) {
        return false;
    }
    scrollView_ = view;
    SpriteEx* bar = SpriteEx::createFromSettingJsonKeyScale(elements->front().get<picojson::object>());
    if (bar == nullptr) {
        return false;
    }
    bar->setVisible(false);
    addChild(bar);
    bar_.reset(bar);
    // Has to follow the reset above, as it does nothing while bar_ is empty.
    setBarOpacity(kRestingOpacity);
    initBar();
    return true;
}

void ScrollBar::initBar()
{
    if (scrollView_ == nullptr || !bar_) {
        return;
    }
    const engine::Size view = scrollView_->getViewSize();
    bar_->setPositionX(scrollView_->getPositionX() + view.width - bar_->layoutRect.size.width / 2.0f);
    range_ = 0.0f;
    trackLength_ = view.height;
    barLength_ = 0.0f;
    travel_ = 0.0f;
}

void ScrollBar::setBar(float range)
{
    range_ = range;
    if (scrollView_ == nullptr || !bar_) {
        return;
    }
    const float content = scrollView_->getContentSize().height;
    if (content - scrollView_->getViewSize().height <= 0.0f) {
        bar_->setVisible(false);
        return;
    }
    // A track of 400 over content of 1600 gives a bar of 100 and a travel of 300. Content of 16000
    // would give 10, which is raised to 20.
    barLength_ = std::max(kShortestBar, trackLength_ * (trackLength_ / content));
    travel_ = trackLength_ - barLength_;
    bar_->setScaleY(barLength_ / bar_->getContentSize().height);
    bar_->setVisible(true);
    updateBar();
}

void ScrollBar::updateBar()
{
    // Without a range there is no progress to show; the bar stays where it is.
    if (scrollView_ == nullptr || !bar_ || range_ == 0.0f) {
        return;
    }
    // With a range of -300, an offset of -300 gives 0, -150 gives 0.5 and 0 gives 1. Clamping
    // keeps the bar on its track when the offset overshoots.
    const float progress = std::clamp((range_ - scrollView_->getContentOffset().y) / range_, 0.0f, 1.0f);
    bar_->setPositionY(scrollView_->getPositionY() + trackLength_ - progress * travel_ - barLength_ / 2.0f);
}

void ScrollBar::setBarOpacity(int percent)
{
    if (bar_) {
        // Percent must stay within 0 to 100 to fit the byte; 45 becomes 114.
        bar_->setOpacity(static_cast<uint8_t>(percent * 255 / 100));
    }
}
