#pragma once

#include "engine/widgets/EditBox.h"

#include <picojson.h>

// The text field: the engine's edit box over a nine-slice background, sized and
// placed from a layout element, with the keyboard opened and closed from code.
class EditBoxEx : public engine::EditBox {
public:
    // The field at `size` with the element's frame as its background; null when
    // the edit box cannot be initialised.
    static EditBoxEx* create(picojson::object& element, const engine::Size& size);
    // Null without "image"; "disp_w" and "disp_h" are required numbers.
    static EditBoxEx* createFromSettingJsonKey(picojson::object& element, bool sizeOnly);
    static EditBoxEx* createFromSettingJsonKey(picojson::object& element);
    static EditBoxEx* createFromSettingJsonKeyScale(picojson::object& element);

    ~EditBoxEx() override;

    virtual void openKeyboard();
    virtual void closeKeyboard();

protected:
    friend struct engine::RefAccess;
    EditBoxEx() = default;
};
