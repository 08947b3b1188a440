#pragma once

#include "engine/base/Layer.h"
#include "ui/ScrollViewClone.h"

#include <functional>
#include <string>
#include <vector>

// A drum-roll picker: columns side by side, each a vertical scroll view of texts one
// row high, the selected row in the middle of the column. A column glides and snaps
// to a whole row (a tap brings the tapped row to the middle); when it rests the row in
// the middle becomes the column's selection and the owner hears of it.
//
// The owner allocates it, calls init, autoreleases it, sets its content size (the
// default column width and every column's height), position and report, sets the
// columns and contents, then calls updatePicker(-1).
class PickerLayer : public engine::Layer, public ScrollViewCloneDelegate {
public:
    struct _tagPickerInfo {
        std::vector<std::string> contents;
        int selected = 0;
        // 0 or less: the picker's width shared out among the columns.
        int width = 0;
    };

    static constexpr float kDefaultFontSize = 40.0f;
    static constexpr float kDefaultRowHeight = 54.0f;
    static constexpr const char* kFont = "TT_Greco-DB.ttf";

    PickerLayer() = default;
    bool init() override;

    // Told (picker, column, row) when a column has come to rest; the owner assigns it.
    std::function<void(PickerLayer*, int, int)> onSelected;

    // No columns, no contents, default font and row size; the built views stay until
    // the next updatePicker.
    void resetData();
    // The number of columns (not rows).
    void setRow(int count);
    void setPickerFontSize(float size);
    // One row's size; 0 or less per axis: the column's width, 54 high.
    void setPickerContentSize(engine::Size size);
    // Columns are filled in order, 0 first. False for a column outside the count or
    // past the next free one; false for a selection outside the entries, which are
    // stored all the same (a stale selection is brought inside them).
    bool setPickerContents(std::vector<std::string> contents, int column, int selected, int width);
    // Builds every column (negative) or rebuilds one in place. False, building
    // nothing, while fewer columns are filled than set.
    bool updatePicker(int column);
    // -1 outside the columns.
    int getSelectedIndex(int column) const;
    // 0 outside the columns.
    int getScrollWidth(int column) const;
    // Touch on or off; the row texts at full or half opacity.
    void setEnabled(bool enabled);

    void scrollViewDidScrollStopped(ScrollViewClone* view) override;

    int getRow() const { return count_; }
    int getBuiltCount() const { return builtCount_; }
    float getPickerFontSize() const { return fontSize_; }
    engine::Size getPickerContentSize() const { return entrySize_; }
    // Null before the column is built.
    ScrollViewClone* getColumnView(int column) const;

private:
    float rowHeight() const { return entrySize_.height > 0.0f ? entrySize_.height : kDefaultRowHeight; }
    // Fills the column's view with its texts and scrolls to its selection.
    void fillColumn(ScrollViewClone* view, const _tagPickerInfo& info);

    float fontSize_ = 0.0f;
    engine::Size entrySize_;
    int builtCount_ = 0;
    int count_ = 0;
    std::vector<_tagPickerInfo> columns_;
};
