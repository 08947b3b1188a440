#pragma once

#include "engine/widgets/WebView.h"
#include "ui/BaseExtend.h"

#include <picojson.h>

// The engine's web view sized and placed by a layout element. It has no picture:
// "disp_w" / "disp_h" (absent: 0) plus the screen-variant correction become its
// content size, unscaled; "disp_x" / "disp_y" its top-left corner.
class WebViewEx : public engine::WebView, public BaseExtend {
public:
    // A new view; null only when memory runs out.
    static WebViewEx* createFromSettingJsonKey(picojson::object& element, bool sizedOnly);
    static WebViewEx* createFromSettingJsonKey(picojson::object& element);
    // Sized only; the caller places it.
    static WebViewEx* createFromSettingJsonKeyScale(picojson::object& element);

    ~WebViewEx() override;

protected:
    friend struct engine::RefAccess;
    WebViewEx();

private:
    // Sized by the element and, unless sizedOnly, placed.
    void layOut(picojson::object& element, bool sizedOnly);
};
