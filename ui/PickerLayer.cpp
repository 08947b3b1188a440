/*
 * Turns lists of texts into scrolling columns and scroll positions back into selected rows. The
 * setters only record what is wanted; updatePicker creates or refills the views, and fillColumn
 * stacks the labels and scrolls to the stored selection. When a column stops, the handler works
 * the row out of the offset, stores it and calls onSelected. A view's tag is its column number and
 * so the index of its record, which is how the two find each other. The wanted number of columns
 * and the built number are kept apart, so the next updatePicker can tell whether the old views
 * still fit.
 */
#include "ui/PickerLayer.h"

#include "engine/base/Log.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

const char* const kTag = "PickerLayer";
constexpr uint8_t kEnabledOpacity = 255;
constexpr uint8_t kDisabledOpacity = 128;

// A selection inside the entries: 0 for none.
int clampedSelection(int selected, size_t entries)
{
    // Without entries last is -1 and the outer max lifts the result to 0. With 3 entries, 7
    // becomes 2 and -1 becomes 0.
    const int last = static_cast<int>(entries) - 1;
    return std::max(0, std::min(selected, last));
}

} // namespace

bool PickerLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    // Any callback assigned before init is dropped here, so the owner has to assign it afterwards.
    onSelected = nullptr;
    builtCount_ = 0;
    resetData();
    return true;
}

// Leaves builtCount_ alone: the old views are still children, and updatePicker needs their number
// to remove or reuse them.
void PickerLayer::resetData()
{
    count_ = 0;
    columns_.clear();
    fontSize_ = 0.0f;
    entrySize_ = engine::Size(0.0f, 0.0f);
}

void PickerLayer::setRow(int count)
{
    count_ = count;
}

void PickerLayer::setPickerFontSize(float size)
{
    fontSize_ = std::max(0.0f, size);
}

void PickerLayer::setPickerContentSize(engine::Size size)
{
    entrySize_ = engine::Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
}

bool PickerLayer::setPickerContents(std::vector<std::string> contents, int column, int selected, int width)
{
    // Past the next free record there is no record to fill.
    if (column < 0 || column >= count_ || static_cast<size_t>(column) > columns_.size()) {
        return false;
    }
    // A column equal to the number of records appends one, a lower column replaces its texts only.
    // With one record stored, column 1 is appended and column 2 has already been refused.
    if (static_cast<size_t>(column) == columns_.size()) {
        columns_.push_back(_tagPickerInfo{std::move(contents), 0, 0});
    } else {
        columns_[static_cast<size_t>(column)].contents = std::move(contents);
    }
    _tagPickerInfo& info = columns_[static_cast<size_t>(column)];
    // On a bad selection the new width is not stored either. A kept selection of 6 over 4 new
    // entries becomes 3.
    if (selected < 0 || static_cast<size_t>(selected) >= info.contents.size()) {
        // The kept selection may point past the new entries.
        info.selected = clampedSelection(info.selected, info.contents.size());
        return false;
    }
    info.selected = selected;
    info.width = width;
    return true;
}

bool PickerLayer::updatePicker(int column)
{
    if (count_ < 0 || columns_.size() < static_cast<size_t>(count_)) {
        engine::Log::warning(kTag, std::to_string(columns_.size()) + " columns filled of " + std::to_string(count_)
                                       + "; nothing built");
        return false;
    }
    // A different number of columns means other widths and tags, so the old views go and every
    // column is built anew, whichever one was asked for.
    if (count_ != builtCount_ && builtCount_ > 0) {
        for (int tag = 0; tag < builtCount_; ++tag) {
            removeChildByTag(tag);
        }
    }
    const engine::Size own = getContentSize();
    // The share is cut to whole units: 640 over 3 columns gives 213 each.
    const int defaultWidth = count_ > 0 ? static_cast<int>(own.width / static_cast<float>(count_)) : 0;
    const int height = static_cast<int>(own.height);
    const bool built = count_ == builtCount_;
    int x = 0;
    for (int i = 0; i < count_; ++i) {
        const _tagPickerInfo& info = columns_[static_cast<size_t>(i)];
        const int width = info.width > 0 ? info.width : defaultWidth;
        ScrollViewClone* view = nullptr;
        // Views that are kept only get new contents; their size and position are set once, when
        // they are created.
        if (built) {
            if (column >= 0 && column != i) {
                x += width;
                continue;
            }
            view = getColumnView(i);
            if (view == nullptr) {
                x += width;
                continue;
            }
            view->getContainer()->removeAllChildren();
        } else {
            view = ScrollViewClone::create();
            if (view == nullptr) {
                return false;
            }
            view->setViewSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
            view->setPosition(static_cast<float>(x), 0.0f);
            view->setDirection(ScrollViewClone::VERTICAL);
            // The stop handler and getColumnView rely on this tag being the column number.
            view->setTag(i);
            view->setPaging(true);
            view->setBounceable(true);
            view->setTapCentering(true);
            view->setDelegate(this);
            engine::Layer* container = engine::Layer::create();
            container->setTag(0);
            view->setContainer(container);
            addChild(view);
        }
        fillColumn(view, info);
        x += width;
    }
    builtCount_ = count_;
    return true;
}

void PickerLayer::fillColumn(ScrollViewClone* view, const _tagPickerInfo& info)
{
    const engine::Size viewSize = view->getViewSize();
    const float w = entrySize_.width > 0.0f ? entrySize_.width : viewSize.width;
    const float h = rowHeight();
    const float font = fontSize_ > 0.0f ? fontSize_ : kDefaultFontSize;
    engine::Node* container = view->getContainer();
    const int n = static_cast<int>(info.contents.size());
    float total = 0.0f;
    // From the bottom up, so entry 0 ends at the top.
    for (int j = n - 1; j >= 0; --j) {
        engine::Label* label =
            engine::Label::createWithTTF(info.contents[static_cast<size_t>(j)], kFont, font, engine::Size(w, h),
                                         engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        label->setTextColor(engine::Color4B::BLACK);
        label->setTag(j);
        const float labelHeight = label->getContentSize().height;
        label->setPosition(viewSize.width / 2.0f, total + labelHeight / 2.0f);
        container->addChild(label);
        total += labelHeight;
    }
    view->setContentSize(engine::Size(viewSize.width, total));
    view->setPageSize(engine::Size(view->getContentSize().width, h));
    // The last entry can reach the middle, and offset 0 centres it.
    view->setPageBasePosition(engine::Vec2(0.0f, viewSize.height / 2.0f), view->getContentSize(), 0, n);
    // Counts the rows below the selected one, since offset 0 centres the last entry. Of 5 entries
    // 54 high, selection 1 has 3 rows below it, which gives the offset -162.
    const int below = std::max(0, n - 1 - clampedSelection(info.selected, info.contents.size()));
    view->setContentOffset(engine::Vec2(0.0f, -h * static_cast<float>(below)));
}

int PickerLayer::getSelectedIndex(int column) const
{
    if (column < 0 || column >= count_ || static_cast<size_t>(column) >= columns_.size()) {
        return -1;
    }
    return columns_[static_cast<size_t>(column)].selected;
}

int PickerLayer::getScrollWidth(int column) const
{
    if (column < 0 || column >= count_ || static_cast<size_t>(column) >= columns_.size()) {
        return 0;
    }
    return columns_[static_cast<size_t>(column)].width;
}

ScrollViewClone* PickerLayer::getColumnView(int column) const
{
    // Bounded by the built columns, not the wanted ones, because the old views stay until
    // updatePicker replaces them.
    if (column < 0 || column >= builtCount_) {
        return nullptr;
    }
    return dynamic_cast<ScrollViewClone*>(getChildByTag(column));
}

void PickerLayer::setEnabled(bool enabled)
{
    for (int i = 0; i < builtCount_; ++i) {
        ScrollViewClone* view = getColumnView(i);
        if (view == nullptr) {
            continue;
        }
        view->setTouchEnabled(enabled);
        // Reaches only the labels that exist now. Refilling a column creates new labels without
        // setting their opacity, so call this again after updatePicker.
        for (engine::Node* label : view->getContainer()->getChildren()) {
            label->setOpacity(enabled ? kEnabledOpacity : kDisabledOpacity);
        }
    }
}

void PickerLayer::scrollViewDidScrollStopped(ScrollViewClone* view)
{
    if (!isVisible()) {
        return;
    }
    const int column = view->getTag();
    // After resetData a view can still come to rest although its record is gone.
    if (column < 0 || static_cast<size_t>(column) >= columns_.size()) {
        return;
    }
    _tagPickerInfo& info = columns_[static_cast<size_t>(column)];
    // The reverse of the offset set in fillColumn: -162 with rows 54 high gives k = 3, and of 5
    // entries that is row 5 - 3 - 1 = 1.
    const int k = static_cast<int>(-view->getContentOffset().y / rowHeight());
    const int row = static_cast<int>(info.contents.size()) - k - 1;
    info.selected = row;
    if (onSelected) {
        onSelected(this, column, row);
    }
}
