/*
 * Checks how MenuEx builds a button from a JSON element, a sprite, a render texture or a text, and
 * what the button reports afterwards. The fixture turns a JSON string into a button whose click is
 * logged as "B click"; the tests then compare the state images, getImage(0) normal, 1 pressed and
 * 2 disabled, with expected sizes, offsets and colours. Where touch matters the button must first
 * be added to the scene, because taps go through the harness and their effect is read from the
 * log. Elements count y from the top, node positions from the bottom of a window 960 high.
 */
#include "ui/MenuEx.h"

#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/base/Scene.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/ButtonWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Color3B;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using ui_test::element;

class MenuExTest : public ui_test::ButtonWorld {
protected:
    // The defaults build the sized form, which stays at the origin. Pass onlySize as false to have
    // disp_x and disp_y place the button, and a size with a nonzero side to override that side of
    // the element's size.
    MenuEx* make(const std::string& json, int alignFlags = 48, bool onlySize = true, Size size = Size::ZERO)
    {
        picojson::object e = element(json);
        return MenuEx::createFromSettingJsonKey(e, onlySize, Color3B::GRAY, alignFlags, recorder("B", "click"),
                                                nullptr, nullptr, size);
    }
    // The item is a child that carries the button's own tag, so the lookup still works after
    // setTag. It gives null when that child is not a sprite item, as in a text button.
    static engine::MenuItemSprite* itemOf(const MenuEx* button)
    {
        return dynamic_cast<engine::MenuItemSprite*>(button->getChildByTag(button->getTag()));
    }
};

TEST_F(MenuExTest, PressedImageIsEnlargedAndAlignedByTheFlags)
{
    struct Case {
        const char* name;
        const char* extra;
        // Bits as the cases use them: 1 left, 2 top, 4 right, 8 bottom. 48 sets none of these
        // four, and both axes are then centred.
        int flags;
        Size pressed;
        // Enlarging 100 by 50 by 1.1 leaves a surplus of 10 by 5 to distribute: x is 0 for left,
        // -10 for right and -5 for centred; y is 0 for bottom, -5 for top and -2.5 for centred.
        Vec2 at;
    };
    const Case cases[] = {
        {"default factor, centred", "", 48, Size(110, 55), Vec2(-5, -2.5f)},
        {"left and top edges", "", 1 | 2, Size(110, 55), Vec2(0, -5)},
        {"left wins over right", "", 1 | 4, Size(110, 55), Vec2(0, -2.5f)},
        {"top wins over bottom", "", 2 | 8, Size(110, 55), Vec2(-5, -5)},
        {"right and bottom edges", "", 4 | 8, Size(110, 55), Vec2(-10, 0)},
        {"scale_fix keeps the size and centres", R"(,"scale_fix":1)", 1 | 2, Size(100, 50), Vec2(0, 0)},
        {"scale_fix 0 still enlarges", R"(,"scale_fix":0)", 48, Size(110, 55), Vec2(-5, -2.5f)},
        {"own factor", R"(,"tapped_scale":1.5)", 48, Size(150, 75), Vec2(-25, -12.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra text is spliced in before the closing brace, so a nonempty one has to bring
        // its own leading comma.
        MenuEx* button = make(std::string(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50)") + c.extra + "}",
                              c.flags);
        ASSERT_NE(button, nullptr);
        SpriteEx* pressed = button->getImage(1);
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->layoutRect.size, c.pressed);
        EXPECT_EQ(pressed->getPosition(), c.at);
        EXPECT_EQ(button->getImage(0)->getPosition(), Vec2(0, 0));
        EXPECT_EQ(button->getImage(2)->getPosition(), Vec2(0, 0)) << "the disabled image is centred";
        EXPECT_EQ(button->getImage(2)->layoutRect.size, Size(100, 50));
    }
}

TEST_F(MenuExTest, MissingStateImagesAreTheNormalOneTinted)
{
    MenuEx* tinted = make(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50})");
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->getImage(0)->getColor(), Color3B::WHITE);
    EXPECT_EQ(tinted->getImage(1)->getColor(), Color3B::GRAY);
    EXPECT_EQ(tinted->getImage(2)->getColor(), Color3B::GRAY);
    EXPECT_EQ(tinted->getImage(1)->getTexture(), tinted->getImage(0)->getTexture());

    // A pressed state with its own picture is drawn untinted, but its size still follows the
    // button: 100 by 50 enlarged to 110 by 55.
    MenuEx* own = make(R"({"button":{"image":"btn.png"},"button_tapped":{"image":"btn_on.png"},
                          "button_disable":{"image":"btn_on.png","disp_w":10},"disp_w":100,"disp_h":50})");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getImage(1)->getColor(), Color3B::WHITE);
    EXPECT_NE(own->getImage(1)->getTexture(), own->getImage(0)->getTexture());
    EXPECT_EQ(own->getImage(1)->layoutRect.size, Size(110, 55));
    EXPECT_EQ(own->getImage(2)->layoutRect.size, Size(100, 50)) << "the button's size wins over the element's";

    EXPECT_EQ(make(R"({"disp_w":100})"), nullptr) << "no \"button\"";
    EXPECT_EQ(make(R"({"button":{"disp_w":100}})"), nullptr) << "a \"button\" without \"image\"";
    // A "button_tapped" that is present must name an image as well. It is not treated as absent,
    // so the whole creation fails.
    EXPECT_EQ(make(R"({"button":{"image":"btn.png"},"button_tapped":{"disp_w":1}})"), nullptr);
}

TEST_F(MenuExTest, WithoutAnySizeTheButtonShowsItsPictureButCannotBePressed)
{
    // The picture's own 100 by 50 serves for drawing only; the item and the layout rect take their
    // size from the element, which gives none.
    MenuEx* button = make(R"({"button":{"image":"btn.png"},"disp_x":100,"disp_y":100})", 48, false);
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    EXPECT_EQ(button->getImage(0)->layoutRect.size, Size(100, 50));
    EXPECT_EQ(itemOf(button)->getContentSize(), Size(0, 0));
    EXPECT_EQ(button->layoutRect, Rect(100, 100, 0, 0));
    harness().tap(centre(button));
    // This point is still on the drawn picture, which reaches 50 by 25 from its centre, so the tap
    // shows that touches follow the item's size and not the picture's.
    harness().tap(centre(button) + Vec2(30, 10));
    EXPECT_EQ(log(), "");
}

TEST_F(MenuExTest, PlacedButtonsCentreOnWholePixels)
{
    MenuEx* button = make(R"({"button":{"image":"btn.png"},"disp_x":20,"disp_y":100,"disp_w":101,"disp_h":50})", 48,
                          false);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->layoutRect, Rect(20, 100, 101, 50));
    // The exact centre would be x = 20 + 50.5 = 70.5, which is cut to 70; y is 960 - (100 + 25) =
    // 835.
    EXPECT_EQ(button->layoutCenter, Vec2(70, 960 - 125));
    EXPECT_EQ(button->getPosition(), button->layoutCenter);
    EXPECT_EQ(button->getContentSize(), Size(101, 50));
    EXPECT_FALSE(button->scaleOnly);

    MenuEx* sized = make(R"({"button":{"image":"btn.png"},"disp_x":20,"disp_y":100,"disp_w":101,"disp_h":50})");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getPosition(), Vec2(0, 0)) << "the sized form ignores disp_x and disp_y";
    EXPECT_EQ(sized->layoutRect, Rect(0, 0, 101, 50));

    // A zero side counts as not requested: the width becomes 60, while the height stays at the
    // element's 50.
    MenuEx* requested = make(R"({"button":{"image":"btn.png"},"disp_w":101,"disp_h":50})", 48, true, Size(60, 0));
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(requested->layoutRect.size, Size(60, 50));
    EXPECT_EQ(requested->getImage(0)->layoutRect.size, Size(60, 50));
}

TEST_F(MenuExTest, UpdateRectResizesEveryImageAndPlacesTheButton)
{
    MenuEx* button = make(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50})");
    ASSERT_NE(button, nullptr);
    // 100.7 by 50.2 counts as the present 100 by 50, so the call succeeds and leaves the images
    // alone. A real resize would have cost the pressed image its enlargement, as updateRect does
    // next.
    EXPECT_TRUE(button->updateSize(Size(100.7f, 50.2f)));
    EXPECT_EQ(button->getImage(1)->layoutRect.size, Size(110, 55)) << "the current size: nothing changes";

    // The centre is x = 20 + 100 = 120 and y = 960 - (100 + 40) = 820. All three images get the
    // plain 200 by 80, so the pressed one is no longer larger than the others.
    EXPECT_TRUE(button->updateRect(Rect(20, 100, 200, 80)));
    EXPECT_EQ(button->getPosition(), Vec2(120, 820));
    EXPECT_EQ(button->layoutRect, Rect(20, 100, 200, 80));
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    EXPECT_EQ(itemOf(button)->getContentSize(), Size(200, 80));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(button->getImage(i)->layoutRect.size, Size(200, 80)) << i;
    }

    scene()->addChild(button);
    // Half the new size is 100 by 40, so the first tap lands one unit inside the right and top
    // edges and the second one unit past the right edge. Only the first may click.
    harness().tap(Vec2(120 + 99, 820 + 39));
    harness().tap(Vec2(120 + 101, 820));
    EXPECT_EQ(log(), "B click") << "the touch area follows the new size";

    button->setFlippedX(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(button->getImage(i)->isFlippedX()) << i;
    }
}

TEST_F(MenuExTest, TagsAndTheDisabledState)
{
    MenuEx* button = make(R"({"button":{"image":"btn.png"},"disp_x":100,"disp_y":100,"disp_w":100,"disp_h":50})", 48,
                          false);
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    button->setTag(5);
    button->setEnabled(false);
    engine::MenuItemSprite* item = itemOf(button);
    ASSERT_NE(item, nullptr) << "the item follows the button's tag";
    EXPECT_EQ(item->getTag(), 5);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->getImage(2)->isVisible());
    EXPECT_FALSE(button->getImage(0)->isVisible());
    harness().tap(centre(button));
    EXPECT_EQ(log(), "");

    button->setEnabled(true);
    harness().tap(centre(button));
    EXPECT_EQ(log(), "B click");

    // An index outside 0 to 2 yields null, so callers have to check the result before using it.
    EXPECT_EQ(button->getImage(3), nullptr);
    EXPECT_EQ(button->getImage(-1), nullptr);
}

TEST_F(MenuExTest, ButtonsOnASpriteOrARenderTexture)
{
    EXPECT_EQ(MenuEx::createFromSprite(nullptr, nullptr, true, Color3B::GRAY, 48, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(MenuEx::createFromRenderTexture(nullptr, Color3B::GRAY, nullptr), nullptr);

    SpriteEx* face = SpriteEx::create(std::string("btn.png"));
    ASSERT_NE(face, nullptr);
    // Although onlySize is false, there is no element to read a place from, so the button takes
    // the sprite's size and stays at the origin.
    MenuEx* bare = MenuEx::createFromSprite(face, nullptr, false, Color3B::GRAY, 1 | 2, nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->layoutRect.size, Size(100, 50));
    EXPECT_EQ(bare->getImage(1)->layoutRect.size, Size(110, 55)) << "always enlarged without an element";
    EXPECT_EQ(bare->getImage(1)->getPosition(), Vec2(0, -5));
    EXPECT_EQ(bare->getImage(1)->getTexture(), face->getTexture());
    EXPECT_EQ(bare->getImage(2)->getColor(), Color3B::GRAY);
    EXPECT_EQ(bare->getPosition(), Vec2(0, 0));

    // With disp_h left out the height comes from the sprite, giving 60 by 50. The centre is x = 10
    // + 30 = 40 and y = 960 - (20 + 25) = 915, and scale_fix keeps the pressed image at 60 by 50.
    picojson::object e = element(R"({"disp_x":10,"disp_y":20,"disp_w":60,"scale_fix":1})");
    MenuEx* laidOut = MenuEx::createFromSprite(face, &e, false, Color3B::GRAY, 48, nullptr, nullptr, nullptr);
    ASSERT_NE(laidOut, nullptr);
    EXPECT_EQ(laidOut->layoutRect, Rect(10, 20, 60, 50));
    EXPECT_EQ(laidOut->getImage(1)->layoutRect.size, Size(60, 50));
    EXPECT_EQ(laidOut->getPosition(), Vec2(40, 960 - 45));

    engine::RenderTexture* row = engine::RenderTexture::create(200, 40);
    ASSERT_NE(row, nullptr);
    MenuEx* fromRow = MenuEx::createFromRenderTexture(row, Color3B::GRAY, recorder("row", "click"));
    ASSERT_NE(fromRow, nullptr);
    // The flip has to reach all three images; a state that missed it would appear upside down next
    // to the others.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(fromRow->getImage(i)->isFlippedY()) << i;
        EXPECT_EQ(fromRow->getImage(i)->getTexture()->getTexParameters().magFilter,
                  engine::Texture2D::Filter::Linear);
    }
    EXPECT_EQ(fromRow->layoutRect.size, Size(200, 40));
    EXPECT_EQ(fromRow->getPosition(), Vec2(0, 0));
}

TEST_F(MenuExTest, TextButtonsClickWithoutThePressLock)
{
    // The label item itself is the sender of a text button's click.
    MenuEx* text = MenuEx::createTextMenu("はい", "TT_Greco-B.ttf", 24, Color3B::RED, [this](engine::Ref* sender) {
        calls().record("T click");
        EXPECT_NE(dynamic_cast<engine::MenuItemLabel*>(sender), nullptr);
    });
    ASSERT_NE(text, nullptr);
    auto* item = dynamic_cast<engine::MenuItemLabel*>(text->getChildByTag(text->getTag()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(text->getContentSize(), item->getContentSize());
    EXPECT_GT(item->getContentSize().width, 0.0f);
    // A text button has no state sprites, so code that works on the images must expect null here.
    EXPECT_EQ(text->getImage(0), nullptr);
    text->setPosition(320, 480);
    scene()->addChild(text);

    // Finger 0 holds A, and with it the press lock, while finger 1 taps the text. "T click" is
    // logged before A is released; a sprite button in its place would be refused.
    MenuEx* held = addButton("A", 100, 100);
    harness().touchDown(centre(held), 0);
    harness().tap(Vec2(320, 480), 1);
    harness().touchUp(centre(held), 0);
    EXPECT_EQ(log(), "A selected, T click, A click, A unselected");

    // The item found under the old tag is renamed in place, so the pointer taken earlier stays
    // usable and shows both changes.
    text->setTag(9);
    text->setEnabled(false);
    EXPECT_EQ(item->getTag(), 9);
    EXPECT_FALSE(item->isEnabled());
}

} // namespace
