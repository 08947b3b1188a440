/*
 * Adds the loading indicator to a test screen world by rewriting its common layout file. SetUp
 * lets the base create the files, merges the indicator's entry into the JSON, writes it back and
 * adds the pictures the entry names. The screen starts last, when layout and pictures are in
 * place.
 */
#include "tests/ui/IndicatorWorld.h"

#include <fstream>
#include <sstream>

namespace ui_test {

namespace {

// The image names must match the pictures that SetUp writes.
const char* const kIndicator = R"({
  "frame": {"image": "ind_frame.png", "disp_w": 300, "disp_h": 200},
  "indicator_sakura": {"image": "ind_petal.png", "disp_w": 16, "disp_h": 16},
  "pattern_00": {"image": "ind_pattern.png", "disp_w": 50, "disp_h": 50},
  "pattern_01": {"image": "ind_pattern.png", "disp_w": 50, "disp_h": 50},
  "pb_back": {"image": "ind_bar_back.png", "disp_w": 240, "disp_h": 20},
  "pb_bar": {"image": "ind_bar.png", "disp_w": 240, "disp_h": 20},
  "pb_front": {"image": "ind_bar_front.png", "disp_w": 240, "disp_h": 20}
})";

} // namespace

void IndicatorWorld::SetUp()
{
    ScreenWorld::SetUp();
    const std::string path = root + "json/layout_common.json";
    std::stringstream text;
    // The input stream is a temporary, closed when this statement ends and so before the same file
    // is opened for writing.
    text << std::ifstream(path).rdbuf();
    picojson::value common;
    picojson::parse(common, text.str());
    picojson::value indicator;
    picojson::parse(indicator, kIndicator);
    // Replaces an entry of that name and leaves the others as they were; the file's root must be
    // an object.
    common.get<picojson::object>()["indicator"] = indicator;
    // Also a temporary: the text is flushed and the file closed before anything reads it.
    std::ofstream(path) << common.serialize();
    putPicture("ind_frame.png", 16, 16, engine::Color4B(255, 255, 255, 255));
    putPicture("ind_petal.png", 8, 8, engine::Color4B(255, 120, 160, 255));
    putPicture("ind_pattern.png", 8, 8, engine::Color4B(0, 160, 0, 255));
    putPicture("ind_bar_back.png", 120, 10, engine::Color4B(60, 60, 60, 255));
    putPicture("ind_bar.png", 120, 10, engine::Color4B(0, 200, 0, 255));
    // Alpha 0 keeps the front picture from covering the fill beneath it.
    putPicture("ind_bar_front.png", 120, 10, engine::Color4B(255, 255, 255, 0));
    runScreen("home");
}

} // namespace ui_test
