/*
 * Turns a layout element into a web view: the factories share one path through layOut(), which
 * sets the size first and then, unless only the size is wanted, the position.
 */
#include "ui/WebViewEx.h"

WebViewEx::WebViewEx()
{
    WebView::init();
    // Like every laid-out node, its position is its centre.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

WebViewEx::~WebViewEx() = default;

WebViewEx* WebViewEx::createFromSettingJsonKey(picojson::object& element, bool sizedOnly)
{
    // The lambda returns true whatever the element holds, so missing keys do not make the creation
    // fail.
    return engine::createRefWith<WebViewEx>([&](WebViewEx& made) {
        made.layOut(element, sizedOnly);
        return true;
    });
}

WebViewEx* WebViewEx::createFromSettingJsonKey(picojson::object& element)
{
    return createFromSettingJsonKey(element, false);
}

WebViewEx* WebViewEx::createFromSettingJsonKeyScale(picojson::object& element)
{
    return createFromSettingJsonKey(element, true);
}

void WebViewEx::layOut(picojson::object& element, bool sizedOnly)
{
    const engine::Rect fix = displayFix(element);
    const int width = correctedLength(baseLength(0.0f, element, "disp_w", 0.0f), fix.size.width);
    const int height = correctedLength(baseLength(0.0f, element, "disp_h", 0.0f), fix.size.height);
    layoutRect.size = engine::Size(static_cast<float>(width), static_cast<float>(height));
    // The size has to be known before the placing below: "disp_x" and "disp_y" give the top-left
    // corner, while the position is the centre.
    setContentSize(layoutRect.size);
    if (sizedOnly) {
        return;
    }
    // An axis without its key stays where the view is.
    if (auto x = layoutEdge(element, "disp_x", fix.origin.x)) {
        placeX(this, *x);
    }
    if (auto y = layoutEdge(element, "disp_y", fix.origin.y)) {
        placeY(this, *y);
    }
}
