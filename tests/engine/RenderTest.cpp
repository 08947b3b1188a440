/*
 * Draws small scenes without a window and compares the resulting pixels with positions worked out
 * by hand. Textures are painted in memory and put in the texture cache, sprites and other nodes
 * are added to the fixture's scene, and each shot renders that scene afresh into an image. Pixels
 * are looked up with y counted from the bottom, so the numbers in the checks are scene
 * coordinates. Because the scene keeps its nodes between shots, a test can change a node and shoot
 * again.
 */
#include "engine/render/ClippingRectangleNode.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/base/Scene.h"
#include "engine/render/Snapshot.h"
#include "tests/support/SnapshotFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include "tests/support/HeadlessHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

using RGBA = std::array<int, 4>;

// A pixel of an image, y measured from the bottom as in the scene.
RGBA at(const Image& image, int x, int y)
{
    // Image rows are stored from the top, so y is turned round: in an image 960 high, y 0 is row
    // 959. Each pixel takes four bytes. There is no range check, so x and y must lie inside the
    // image.
    const size_t row = static_cast<size_t>(image.getHeight() - 1 - y);
    const unsigned char* p = image.getData().data() + (row * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kNone{0, 0, 0, 0};

// A picture painted by a function of (x, y from the top), cached under the key.
engine::Texture2D* paintedTexture(const std::string& key, int w, int h, const std::function<Color4B(int, int)>& paint)
{
    // The buffer is filled from the top row down, the order in which images keep their rows, so
    // the paint function's y runs opposite to the scene's.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            unsigned char* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    Image image;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h, false));
    return engine::TextureCache::getInstance()->addImage(image, key);
}

engine::Texture2D* solidTexture(const std::string& key, int w, int h, Color4B color)
{
    return paintedTexture(key, w, h, [color](int, int) { return color; });
}

class RenderTest : public test_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since it prepares the harness that the next line
        // uses.
        HeadlessFixture::SetUp();
        harness().runNewScene();
    }
    Image shot() { return engine::renderToImage(scene()); }
};

TEST_F(RenderTest, RedSpriteFillsExactlyItsRectangleOfA640x960Snapshot)
{
    // A sprite is placed by its centre: 100 × 50 at (70, 100) covers x 20 to 120 and y 75 to 125,
    // with the upper ends left out.
    Sprite* sprite = Sprite::createWithTexture(solidTexture("red", 100, 50, Color4B(255, 0, 0, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(70, 100));
    scene()->addChild(sprite);

    // Kept as <build>/snapshots/render_red_sprite.png and read back from there.
    const Image image = test_support::keepSnapshot(scene(), "render_red_sprite");
    ASSERT_FALSE(image.isEmpty());
    ASSERT_EQ(image.getWidth(), 640);
    ASSERT_EQ(image.getHeight(), 960);
    // Mismatches are counted and checked once, so a shifted sprite gives one failure instead of
    // thousands. Looking at every pixel also catches stray drawing far from the sprite.
    int wrong = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 20 && x < 120 && y >= 75 && y < 125;
            if (at(image, x, y) != (inside ? kRed : kNone)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RenderTest, SpriteTransformFlipsOpacityTintAndOrder)
{
    // Left half red, right half blue.
    auto* texture = paintedTexture("halves", 40, 20, [](int x, int) {
        return x < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    // Places a 40 × 20 picture with its centre at p. Unrotated at (200, 100) it covers x 180 to
    // 220 and y 90 to 110.
    auto place = [&](Vec2 p) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(p);
        scene()->addChild(s);
        return s;
    };
    place(Vec2(100, 100))->setRotation(90); // clockwise: the left half goes to the top
    place(Vec2(200, 100))->setFlippedX(true);
    place(Vec2(300, 100))->setScale(2.0f, 1.0f);
    Sprite* flippedY = place(Vec2(400, 100));
    flippedY->setRotation(90);
    flippedY->setFlippedY(true); // flipping y of a left/right picture changes nothing
    // A white picture shows the tint itself, as white times green is green.
    Sprite* tinted = Sprite::createWithTexture(solidTexture("white", 10, 10, Color4B(255, 255, 255, 255)));
    tinted->setPosition(Vec2(500, 100));
    tinted->setColor(engine::Color3B(0, 255, 0));
    tinted->setOpacity(128);
    scene()->addChild(tinted);

    Image image = shot();
    // Turned by 90 degrees the picture is 20 wide and 40 high, covering x 90 to 110 and y 80 to
    // 120. So y 115 is in the red half, y 85 in the blue one, and x 115, which an unturned sprite
    // would cover, is empty.
    EXPECT_EQ(at(image, 100, 115), kRed);
    EXPECT_EQ(at(image, 100, 85), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(at(image, 115, 100), kNone);
    EXPECT_EQ(at(image, 190, 100), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(at(image, 210, 100), kRed);
    EXPECT_EQ(at(image, 262, 100), kRed); // scaled: x from 260 to 340
    EXPECT_EQ(at(image, 338, 100), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(at(image, 400, 115), kRed);
    // Opacity ends up in alpha while green stays at 255: over an empty background the colour is
    // not darkened by its alpha. The tolerance of 1 allows for rounding.
    RGBA faded = at(image, 500, 100);
    EXPECT_EQ(faded[0], 0);
    EXPECT_EQ(faded[1], 255);
    EXPECT_NEAR(faded[3], 128, 1);
}

TEST_F(RenderTest, LaterSiblingsAndHigherZDrawOnTop)
{
    // The squares share one position, so the pixel at its centre tells which was drawn last.
    auto square = [&](const std::string& key, Color4B c, int z) {
        Sprite* s = Sprite::createWithTexture(solidTexture(key, 20, 20, c));
        s->setPosition(Vec2(50, 50));
        scene()->addChild(s, z);
        return s;
    };
    square("a", Color4B(255, 0, 0, 255), 0);
    square("b", Color4B(0, 255, 0, 255), 0); // same z, added later: on top
    square("c", Color4B(0, 0, 255, 255), -1); // below both
    EXPECT_EQ(at(shot(), 50, 50), (RGBA{0, 255, 0, 255}));
    // Its z would put it on top, but a hidden node is not drawn, so the green square still shows.
    square("d", Color4B(255, 255, 0, 255), 1)->setVisible(false);
    EXPECT_EQ(at(shot(), 50, 50), (RGBA{0, 255, 0, 255}));
}

TEST_F(RenderTest, EmptyRectangleAndEmptySpriteDrawNothing)
{
    Sprite* sprite = Sprite::createWithTexture(solidTexture("red", 100, 50, Color4B(255, 0, 0, 255)));
    // A texture rectangle without height gives the sprite a content size without height, and it
    // must then leave no pixels, not even a thin line.
    sprite->setTextureRect(Rect(0, 0, 100, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(100, 0));
    sprite->setPosition(Vec2(100, 100));
    scene()->addChild(sprite);
    // A sprite without a texture is valid and can be added to a scene, whereas a missing file or a
    // null texture makes the factory return null.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    scene()->addChild(empty);
    EXPECT_EQ(at(shot(), 100, 100), kNone);
    EXPECT_EQ(Sprite::create("no-such-file.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

// 30 × 30 with 10-pixel caps: four coloured corners, coloured edges, white centre.
Color4B nineSlicePaint(int x, int y)
{
    // Integer division maps 0 to 9, 10 to 19 and 20 to 29 to the cells 0, 1 and 2. x and y must
    // stay below 30, or the table is read past its end.
    const int col = x / 10;
    const int row = y / 10; // from the top
    static const Color4B colours[3][3] = {
        {Color4B(255, 0, 0, 255), Color4B(0, 255, 255, 255), Color4B(0, 255, 0, 255)},
        {Color4B(100, 100, 100, 255), Color4B(255, 255, 255, 255), Color4B(200, 200, 200, 255)},
        {Color4B(0, 0, 255, 255), Color4B(255, 0, 255, 255), Color4B(255, 255, 0, 255)},
    };
    return colours[row][col];
}

TEST_F(RenderTest, NineSliceKeepsItsCornersWhenStretched)
{
    // Through a PNG file and the texture cache, as the widgets load their frames.
    test_support::TempDir dir;
    std::vector<unsigned char> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            Color4B c = nineSlicePaint(x, y);
            unsigned char* p = rgba.data() + (y * 30 + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto png = Image::encodePNG(rgba.data(), 30, 30);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(png, dir.str() + "frame.png"));

    // The last rectangle is the part that stretches. Starting at (10, 10) with size 10 × 10 in a
    // 30 × 30 picture, it leaves caps of 10 pixels on all four sides.
    auto* frame = engine::Scale9Sprite::create(dir.str() + "frame.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(30, 30));
    // At 100 × 50 the corners stay 10 × 10, the top edge stretches to 80 × 10, the left edge to 10
    // × 30 and the centre to 80 × 30.
    frame->setContentSize(Size(100, 50));
    frame->setPosition(Vec2(320, 480)); // covers x 270..370, y 455..505
    scene()->addChild(frame);

    // Counts the pixels that differ in a block whose upper bounds are left out, so neighbouring
    // blocks can share a bound without overlapping. The comparison adds 1 for each wrong pixel.
    auto expectBlock = [](const Image& image, int x0, int y0, int x1, int y1, RGBA colour, const char* what) {
        int wrong = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                wrong += at(image, x, y) != colour;
            }
        }
        EXPECT_EQ(wrong, 0) << what;
    };
    Image image = shot();
    expectBlock(image, 270, 495, 280, 505, {255, 0, 0, 255}, "top left");
    expectBlock(image, 360, 495, 370, 505, {0, 255, 0, 255}, "top right");
    expectBlock(image, 270, 455, 280, 465, {0, 0, 255, 255}, "bottom left");
    expectBlock(image, 360, 455, 370, 465, {255, 255, 0, 255}, "bottom right");
    expectBlock(image, 280, 495, 360, 505, {0, 255, 255, 255}, "top edge");
    expectBlock(image, 270, 465, 280, 495, {100, 100, 100, 255}, "left edge");
    expectBlock(image, 280, 465, 360, 495, {255, 255, 255, 255}, "centre");
    // These three lie one pixel beyond the left, right and top sides, where an off-by-one in the
    // slices would show.
    EXPECT_EQ(at(image, 269, 480), kNone);
    EXPECT_EQ(at(image, 370, 480), kNone);
    EXPECT_EQ(at(image, 320, 505), kNone);

    // A flip mirrors the picture; a tint and opacity apply to every slice.
    frame->setFlippedX(true);
    // A black tint brings each colour to 0 but leaves alpha, so the corner must be opaque black
    // rather than empty.
    frame->setColor(engine::Color3B(0, 0, 0));
    frame->setOpacity(255);
    image = shot();
    expectBlock(image, 270, 495, 280, 505, {0, 0, 0, 255}, "tinted black");
    frame->setColor(engine::Color3B::WHITE);
    image = shot();
    // Mirroring moves the green top right corner to the left. White removes the tint so that the
    // colour can be seen.
    expectBlock(image, 270, 495, 280, 505, {0, 255, 0, 255}, "flipped top left");

    // Smaller than its caps: the caps shrink and nothing is drawn outside.
    frame->setFlippedX(false);
    // Two caps of 10 do not fit into 10 pixels, so each shrinks to 5. The frame now covers x 315
    // to 325 and y 475 to 485: (316, 484) is in the red top left corner, (324, 476) in the yellow
    // bottom right one, and x 326 is outside.
    frame->setContentSize(Size(10, 10));
    image = shot();
    EXPECT_EQ(at(image, 316, 484), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(at(image, 324, 476), (RGBA{255, 255, 0, 255}));
    EXPECT_EQ(at(image, 326, 480), kNone);
}

TEST_F(RenderTest, ColourLayerFillsItsRectangle)
{
    auto* layer = engine::LayerColor::create(Color4B(0, 0, 255, 128), 50, 40);
    ASSERT_NE(layer, nullptr);
    // A colour layer is placed by its lower left corner, unlike a sprite. It covers x 10 to 60 and
    // y 20 to 60, so (59, 59) is its last pixel and 60 is outside on either axis.
    layer->setPosition(Vec2(10, 20));
    scene()->addChild(layer);
    Image image = shot();
    EXPECT_EQ(at(image, 10, 20), (RGBA{0, 0, 255, 128}));
    EXPECT_EQ(at(image, 59, 59), (RGBA{0, 0, 255, 128}));
    EXPECT_EQ(at(image, 60, 30), kNone);
    EXPECT_EQ(at(image, 30, 60), kNone);
    // Without a size the layer takes the visible size.
    auto* full = engine::LayerColor::create(Color4B(0, 0, 0, 216));
    EXPECT_EQ(full->getContentSize(), harness().visibleSize());
}

TEST_F(RenderTest, NestedClipsIntersectAndRestore)
{
    auto* outer = engine::ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(Vec2(100, 100)); // world 100..200
    auto* inner = engine::ClippingRectangleNode::create(Rect(50, 50, 100, 100));
    outer->addChild(inner); // world 150..250, cut to 150..200
    // Both fills are as large as the whole picture and are moved back by the outer node's
    // position, so they start at the scene's origin. Whatever edges appear in the shot are
    // therefore made by the clips.
    auto* fillOuter = engine::LayerColor::create(Color4B(255, 0, 0, 255), 640, 960);
    fillOuter->setPosition(Vec2(-100, -100));
    // The negative z draws the red fill before the inner node, or it would cover the green.
    outer->addChild(fillOuter, -1);
    auto* fillInner = engine::LayerColor::create(Color4B(0, 255, 0, 255), 640, 960);
    fillInner->setPosition(Vec2(-100, -100));
    inner->addChild(fillInner);
    scene()->addChild(outer);
    Sprite* after = Sprite::createWithTexture(solidTexture("blue", 10, 10, Color4B(0, 0, 255, 255)));
    after->setPosition(Vec2(300, 300)); // drawn after the clips: not clipped
    scene()->addChild(after);

    Image image = shot();
    EXPECT_EQ(at(image, 120, 120), kRed);
    EXPECT_EQ(at(image, 160, 160), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(at(image, 199, 199), (RGBA{0, 255, 0, 255}));
    // Inside the inner rectangle but outside the outer one: a nested clip can only narrow the
    // area, never widen it.
    EXPECT_EQ(at(image, 210, 210), kNone);
    EXPECT_EQ(at(image, 99, 150), kNone);
    EXPECT_EQ(at(image, 300, 300), (RGBA{0, 0, 255, 255}));

    // The same rule on a bare renderer: 0 to 5 and 2 to 12 meet in 2 to 5, hence a 3 × 3 rectangle
    // at (2, 2).
    engine::Renderer renderer(10, 10);
    EXPECT_FALSE(renderer.isScissorEnabled());
    renderer.pushClip(Rect(0, 0, 5, 5));
    renderer.pushClip(Rect(2, 2, 10, 10));
    EXPECT_EQ(renderer.getScissorRect(), Rect(2, 2, 3, 3));
    renderer.pushClip(Rect(8, 8, 1, 1));
    // Clips that do not meet give a size of zero, not a negative one. This is still an active clip
    // that hides everything, unlike having no clip at all.
    EXPECT_EQ(renderer.getScissorRect().size, Size(0, 0));
    renderer.popClip();
    renderer.popClip();
    // Each pop brings back the rectangle from before its push, so pushes and pops must pair up.
    // The last pop turns clipping off.
    EXPECT_EQ(renderer.getScissorRect(), Rect(0, 0, 5, 5));
    renderer.popClip();
    EXPECT_FALSE(renderer.isScissorEnabled());
}

TEST_F(RenderTest, RenderTextureIsStoredUpsideDownAndShownUpright)
{
    auto* texture = paintedTexture("topRed", 20, 10, [](int, int y) {
        return y < 5 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    auto* rt = engine::RenderTexture::create(20, 10);
    ASSERT_NE(rt, nullptr);
    Sprite* face = Sprite::createWithTexture(texture);
    // With its anchor at the corner and its position at the origin, the face fills the 20 × 10
    // target exactly.
    face->setAnchorPoint(Vec2::ZERO);
    // Drawing into the target happens between begin and end; the pixels are read only after end.
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(face);
    rt->end();

    // The stored rows start at the bottom, as a GPU target's do.
    const auto& stored = rt->getTexture()->getPixels();
    // Index 2 is the blue byte of the first stored pixel, as each pixel is red, green, blue,
    // alpha.
    EXPECT_EQ(stored[2], 255); // row 0 is the blue bottom
    // newImage turns the rows round again, so the copy reads like any other image, with red at the
    // top.
    Image upright = rt->newImage();
    EXPECT_EQ(at(upright, 0, 9), kRed);
    EXPECT_EQ(at(upright, 0, 0), (RGBA{0, 0, 255, 255}));

    rt->setPosition(Vec2(100, 100));
    scene()->addChild(rt);
    Image image = shot();
    // The node is placed by its lower left corner and covers y 100 to 110, so red starts at y 105.
    EXPECT_EQ(at(image, 105, 107), kRed);
    EXPECT_EQ(at(image, 105, 102), (RGBA{0, 0, 255, 255}));
    // A sprite on the render texture's texture needs the vertical flip, like its own sprite.
    Sprite* copy = Sprite::createWithTexture(rt->getTexture());
    copy->setFlippedY(true);
    copy->setAnchorPoint(Vec2::ZERO);
    copy->setPosition(Vec2(200, 100));
    scene()->addChild(copy);
    image = shot();
    EXPECT_EQ(at(image, 205, 107), kRed);

    test_support::TempDir dir;
    ASSERT_TRUE(rt->saveToFile(dir.str() + "rt.png"));
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile(dir.str() + "rt.png");
    ASSERT_TRUE(bytes.has_value());
    Image saved;
    ASSERT_TRUE(saved.initWithImageData(bytes->data(), bytes->size()));
    // The saved file is upright as well, which shows that saving turns the stored rows round too.
    EXPECT_EQ(at(saved, 0, 9), kRed);
}

TEST_F(RenderTest, LabelPixelsLieInsideItsContentSize)
{
    auto* label = engine::Label::createWithTTF("おはよう Hello", "TT_Greco-DB.ttf", 32);
    ASSERT_NE(label, nullptr);
    label->setPosition(Vec2(320, 480));
    label->setTextColor(Color4B(255, 0, 0, 255));
    scene()->addChild(label);
    const Rect box = label->getBoundingBox();
    // Guards the checks below: a label that laid out no text would have no pixels to fall outside
    // its box.
    ASSERT_GT(box.size.width, 100.0f);
    Image image = shot();
    int inked = 0;
    int outside = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            RGBA p = at(image, x, y);
            if (p[3] == 0) {
                continue;
            }
            ++inked;
            // Red text has no green even at its softened edges, because partial coverage goes into
            // alpha and not into the colour.
            EXPECT_EQ(p[1], 0);
            // Tests the centre of the pixel, half a unit in from its corner, so a pixel on the
            // border counts by where most of it lies.
            if (!box.containsPoint(Vec2(x + 0.5f, y + 0.5f))) {
                ++outside;
            }
        }
    }
    // Without a minimum of drawn pixels, an empty picture would pass the check that nothing lies
    // outside.
    EXPECT_GT(inked, 200);
    EXPECT_EQ(outside, 0);
}

} // namespace
