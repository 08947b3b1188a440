/*
 * Builds the scene that the scroll view tests share and records what the views report. SetUp
 * writes the layout and pictures to disk; addView and addList then put a view into the scene with
 * the shared notices as its delegate, and addRow fills a list with buttons that log their presses.
 * Notices add up across views, so a test that uses several resets them between cases.
 */
#include "tests/ui/ScrollWorld.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"
#include "engine/files/FileUtils.h"
#include "ui/ScrollViewEx.h"

#include <filesystem>
#include <string>

namespace ui_test {

void ScrollRecorder::scrollViewDidScroll(ScrollViewClone* /*view*/)
{
    ++scrolls;
}

void ScrollRecorder::scrollViewDidZoom(ScrollViewClone* /*view*/)
{
    ++zooms;
}

void ScrollRecorder::scrollViewDidScrollStopped(ScrollViewClone* view)
{
    // Page and time are pushed together, so equal indexes in the two vectors describe the same
    // stop.
    stopPages.push_back(view->getCurrentPage());
    stopTimes.push_back(engine::Director::getInstance()->getTotalTime());
}

void ScrollWorld::SetUp()
{
    ButtonWorld::SetUp();
    std::filesystem::create_directories(root + "json/scene");
    const std::string layout = R"({"scroll_bar": [{"image": "bar.png", "disp_w": 6, "disp_h": 40}, {"image": "x.png"}]})";
    putFile("json/scene/layout_common.json", std::vector<unsigned char>(layout.begin(), layout.end()));
    putPicture("bar.png", 6, 40, engine::Color4B(0, 255, 0, 255));
    engine::FileUtils::getInstance()->setSearchPaths({"image/", "json/scene/"});
    // On a 640-wide frame this makes the 7/160 inch drag threshold 7 points, so a first move of 10
    // passes it.
    setDpi(160);
}

double ScrollWorld::now()
{
    return engine::Director::getInstance()->getTotalTime();
}

void ScrollWorld::setDpi(int dpi)
{
    harness().view()->setDPI(dpi);
}

ScrollViewClone* ScrollWorld::addView(engine::Size view, engine::Vec2 position, ScrollViewClone::Direction direction,
                                      engine::Size content)
{
    ScrollViewClone* scroll = ScrollViewClone::create(view, nullptr);
    scroll->setPosition(position);
    scroll->setDirection(direction);
    scroll->setContentSize(content);
    // Attached after the size and direction are set, so nothing those calls might report is
    // counted.
    scroll->setDelegate(&notices);
    scene()->addChild(scroll);
    return scroll;
}

MenuEx* ScrollWorld::addRow(ScrollViewEx* list, const std::string& name, engine::Vec2 centre,
                            const std::function<void()>& onClick)
{
    picojson::object e = element(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50})");
    // Name and onClick are captured by value because the callback outlives this call; an empty
    // onClick just logs the click.
    MenuEx::Callback click = [this, name, onClick](engine::Ref*) {
        calls().record(name + " click");
        if (onClick) {
            onClick();
        }
    };
    MenuEx* button = MenuEx::createFromSettingJsonKey(e, true, engine::Color3B::GRAY, 48, click,
                                                      recorder(name, "selected"), recorder(name, "unselected"),
                                                      engine::Size::ZERO);
    EXPECT_NE(button, nullptr);
    button->setName(name);
    button->setPosition(centre);
    list->addChild(button);
    // Registering the button lets a drag that starts on it scroll the list.
    list->setMenuArray(button);
    return button;
}

ScrollViewEx* ScrollWorld::addList(engine::Size view, engine::Vec2 position, ScrollViewClone::Direction direction)
{
    auto* list = new ScrollViewEx();
    EXPECT_TRUE(list->init());
    // The scene's reference keeps the list alive from addChild on, so removeFromParent can end its
    // life.
    list->autorelease();
    list->setViewSize(view);
    list->setPosition(position);
    list->setDirection(direction);
    list->setDelegate(&notices);
    scene()->addChild(list);
    list->clearMenuArray();
    list->setContainer(engine::Layer::create());
    return list;
}

} // namespace ui_test
