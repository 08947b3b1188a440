// The login-bonus screen shows the daily present just granted; here it is built from
// its layout table: the stamp card, the small figures and the balloon naming the present.
#include "scenes/LoginBonusScene.h"

#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "scenes/FallEffectManager.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <cstdio>


namespace {

constexpr int kCellsPerRow = 4;
// The scroll's body overlaps the card's right edge by this much.
constexpr float kBodyOverlap = 14.0f;
constexpr float kTitleTopGap = 10.0f;
constexpr float kDayLabelGap = 8.0f;
constexpr float kDayLabelSize = 30.0f;
constexpr float kBalloonTextSize = 24.0f;
constexpr float kBalloonLineHeight = 34.0f;
// The balloon's text sits above its middle, clear of the tail.
constexpr float kBalloonTextRaise = 14.0f;
// Counted in bytes, not characters: a Japanese character takes 3 in UTF-8, so 255 bytes hold 85 of
// them.
constexpr std::size_t kBalloonTextMax = 255;
constexpr uint8_t kTransparent = 0;
constexpr uint8_t kOpaque = 255;

// Returns a reference into the table itself, not a copy. A missing key makes at() throw
// std::out_of_range, so each element asked for through here is mandatory in the layout.
picojson::object& objectOf(picojson::object& parent, const char* key)
{
    return parent.at(key).get<picojson::object>();
}

// Returns null, with nothing added, when the picture cannot be built. Callers that need the size
// to work out the place pass ZERO first and set the position afterwards.
SpriteEx* addSprite(engine::Node* parent, picojson::object& element, const engine::Vec2& centre)
{
    SpriteEx* sprite = SpriteEx::createFromSettingJsonKeyScale(element);
    if (sprite != nullptr) {
        sprite->setPosition(centre);
        parent->addChild(sprite);
    }
    return sprite;
}

engine::Size layoutSize(const SpriteEx* sprite)
{
    // A missing picture counts as zero size, which lets the placement sums go on without a null
    // check at each use.
    return sprite == nullptr ? engine::Size::ZERO : sprite->layoutRect.size;
}

std::string formatted(const char* format, int value)
{
    // snprintf cuts anything longer than 31 bytes; the format has to take exactly one int.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The length of the longest start of `text` that holds whole UTF-8 characters and
// at most `limit` bytes.
std::size_t utf8Prefix(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text.size();
    }
    // text[limit] exists because the text is longer than the limit. For two 3-byte characters and
    // limit 4, byte 4 is a continuation byte and byte 3 a lead byte, so the result is 3 and one
    // whole character stays.
    std::size_t end = limit;
    // Back off continuation bytes (10xxxxxx) so the cut falls before a lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

} // namespace

BaseScene* LoginBonusScene::createScene(bool withDoors)
{
    return engine::createRef<LoginBonusScene>(withDoors);
}

std::string LoginBonusScene::balloonText(const std::string& title)
{
    std::string text = "「" + title + "」を頂きました！\n「贈り物」に追加されたようです！";
    // The fixed wording takes 76 bytes, which leaves 179 for the title, or 59 characters of 3
    // bytes. A longer title costs the end of the message, never half a character.
    text.resize(utf8Prefix(text, kBalloonTextMax));
    return text;
}

bool LoginBonusScene::init(bool withDoors)
{
    if (!BaseScene::init("bgm_home", withDoors)) {
        return false;
    }
    // An alarm during the presentation waits for the home screen, which takes it over.
    alarmHold = true;
    // Makes BaseScene::onEnterTransitionDidFinish leave out checkAlarmAutoSet for this screen.
    setAutoSetSkip(true);
    setTouchCallback(this);

    picojson::object* layout = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_LOGIN_BONUS);
    if (layout == nullptr) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Unlike the layout itself, the adjustment is optional: without it fixY is 0 and nothing is
    // shifted.
    picojson::object* adjustment =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_LOGIN_BONUS, "adjustment_offset");
    const float fixY = adjustment == nullptr ? 0.0f : DataManager::getInstance()->getDisplayFixParam(*adjustment).origin.y;
    // Counts from 0, so 0 is the cell labelled day 1. addDays and todayItem both read it, so it
    // has to be set before them.
    today = LoginBonusManager::getInstance()->grantedDay;

    addBackground(*layout, visible);
    // The card's rectangle is handed on because the day cells are laid out inside it and the
    // figures stand below it.
    const engine::Rect card = addCard(*layout, visible, fixY);
    addDays(*layout, card);

    const AppNativePlatform::Margin margin = AppNativePlatform::getMargin();
    picojson::object& title = objectOf(*layout, "title");
    SpriteEx* titleImage = addSprite(this, title, engine::Vec2::ZERO);
    if (titleImage != nullptr) {
        titleImage->setPosition(visible.width / 2.0f,
                                visible.height - margin.top - kTitleTopGap - layoutSize(titleImage).height / 2.0f);
    }

    // Covers the whole visible area but starts fully transparent. It follows the card and the
    // title in the order of children and precedes the figures and the balloon, so it can dim the
    // first two without lying over the others.
    darkOverlay = SpriteEx::createFromSettingJsonKey(objectOf(*layout, "dark"), true, visible);
    if (darkOverlay != nullptr) {
        darkOverlay->setPosition(visible.width / 2.0f, visible.height / 2.0f);
        darkOverlay->setOpacity(kTransparent);
        addChild(darkOverlay);
    }

    const int item = todayItem(*layout);
    // Halfway between the bottom margin and the card's lower edge, then lowered by fixY. With
    // margin 40 and an edge at 340 the row is at 190. A fixY of 10 lowers the edge to 330 as well,
    // so the row moves to 175, one and a half times the shift.
    const float rowY = margin.bottom + (card.getMinY() - margin.bottom) / 2.0f - fixY;
    addFigures(*layout, visible, rowY, item);
    addBalloon(*layout, visible, item);
    return true;
}

void LoginBonusScene::addBackground(picojson::object& layout, const engine::Size& visible)
{
    picojson::object& bg = objectOf(layout, "bg");
    if (SpriteEx* back = BaseScene::createBG(objectOf(bg, "bg"), nullptr)) {
        addChild(back);
    }
    if (SpriteEx* top = addSprite(this, objectOf(bg, "pattern_00"), engine::Vec2::ZERO)) {
        top->setPosition(visible.width / 2.0f, visible.height - layoutSize(top).height / 2.0f);
    }
    if (SpriteEx* bottom = addSprite(this, objectOf(bg, "pattern_01"), engine::Vec2::ZERO)) {
        bottom->setPosition(visible.width / 2.0f, layoutSize(bottom).height / 2.0f);
    }
    FallEffectManager* falling = FallEffectManager::createSeason();
    // The layer joins the screen only once it is running. It is added before the card, so the
    // pictures fall behind the card and not across it.
    if (falling != nullptr && falling->start()) {
        addChild(falling);
    }
}

engine::Rect LoginBonusScene::addCard(picojson::object& layout, const engine::Size& visible, float fixY)
{
    SpriteEx* card = addSprite(this, objectOf(layout, "scrolls_frame"), engine::Vec2::ZERO);
    const engine::Size size = layoutSize(card);
    // Half the width as centre puts the card's left edge at x 0. A positive fixY lowers it from
    // the middle of the screen.
    const engine::Vec2 centre(size.width / 2.0f, visible.height / 2.0f - fixY);
    if (card != nullptr) {
        card->setPosition(centre);
    }
    if (SpriteEx* body = addSprite(this, objectOf(layout, "scrolls_body"), engine::Vec2::ZERO)) {
        body->setPosition(size.width - kBodyOverlap + layoutSize(body).width / 2.0f, centre.y);
    }
    // Given as lower-left corner and size. If the card picture is missing, this is an empty
    // rectangle at mid-height and the later steps still run.
    return {centre.x - size.width / 2.0f, centre.y - size.height / 2.0f, size.width, size.height};
}

void LoginBonusScene::addDays(picojson::object& layout, const engine::Rect& card)
{
    picojson::object& frame = objectOf(layout, "item_frame");
    const auto iw = static_cast<float>(BaseExtend::requiredNumber(frame, "disp_w"));
    const auto ih = static_cast<float>(BaseExtend::requiredNumber(frame, "disp_h"));
    picojson::object& icon = objectOf(layout, "item_icon");
    const std::string iconName = icon.at("name_temp").get<std::string>();
    picojson::array& table = layout.at("bonus_table").get<picojson::array>();
    const int n = static_cast<int>(table.size());
    // Rounds up: 10 days give (10 + 3) / 4 = 3 rows.
    const int rows = (n + kCellsPerRow - 1) / kCellsPerRow;
    // The height left over is shared among the gaps above, between and below the rows: height 700
    // with 3 rows of 120 leaves 340 for 4 gaps, 85 each.
    const float vg = (card.size.height - static_cast<float>(rows) * ih) / static_cast<float>(rows + 1);

    // Starts one cell height above the card because each new row first goes down by vg + ih; the
    // first row's top thus lands vg below the card's edge.
    float rowTop = card.getMaxY() + ih;
    float left = 0.0f;
    float hg = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (i % kCellsPerRow == 0) {
            // A short last row gets its own, wider gap and so stays centred. On a card 600 wide
            // with cells of 100, four cells have gaps of 40 and two have gaps of about 133.
            const int cols = std::min(n - i, kCellsPerRow);
            hg = (card.size.width - static_cast<float>(cols) * iw) / static_cast<float>(cols + 1);
            rowTop -= vg + ih;
            left = card.getMinX() + hg;
        }
        _tagItem day;
        SpriteEx* cell = addSprite(this, frame, engine::Vec2::ZERO);
        const engine::Size cellSize = layoutSize(cell);
        const engine::Vec2 centre(left + cellSize.width / 2.0f, rowTop - cellSize.height / 2.0f);
        if (cell != nullptr) {
            cell->setPosition(centre);
        }
        day.icon = addSprite(this, objectOf(icon, "template"), centre);
        if (day.icon != nullptr) {
            // The table names the present; its id, padded to two digits, replaces <R> in the file
            // name, so id 7 becomes "07".
            const int id = JsonDataConversion::getPresentItemNameToID(table[static_cast<std::size_t>(i)].get<std::string>());
            (void)day.icon->changeTextureFromFile(Util::stringReplace(iconName, "<R>", formatted("%02d", id)));
        }
        // Later days get no stamp at all, and a today of -1 gives none to any day. Past days show
        // theirs at once, while today's is created transparent so that it can appear later.
        if (i <= today) {
            day.stamp = addSprite(this, objectOf(layout, "stamp"), centre);
            if (day.stamp != nullptr) {
                day.stamp->setOpacity(i < today ? kOpaque : kTransparent);
            }
        }
        day.label = engine::Label::createWithTTF(formatted("%d日目", i + 1), "TT_Greco-B.ttf", kDayLabelSize);
        day.label->setTextColor(engine::Color4B(0, 0, 0, 255));
        day.label->setPosition(centre.x, centre.y - cellSize.height / 2.0f - kDayLabelGap -
                                             day.label->getContentSize().height / 2.0f);
        addChild(day.label);
        items[i] = day;
        left += cellSize.width + hg;
    }
}

int LoginBonusScene::todayItem(picojson::object& layout) const
{
    picojson::array& table = layout.at("bonus_table").get<picojson::array>();
    // The grant leaves the day alone when it lies outside the card; so does the screen.
    if (today < 0 || static_cast<std::size_t>(today) >= table.size()) {
        // -1 means "no present": addFigures then skips the search for a favourite and addBalloon
        // adds nothing.
        return -1;
    }
    return JsonDataConversion::getPresentItemNameToID(table[static_cast<std::size_t>(today)].get<std::string>());
}

// Chooses who stands beside the heroine, whose id here is -1, and adds the figures from left to
// right, the order placeFigures relies on. A character who favours the present stands alone with
// her; otherwise two drawn ones do, and a smaller cast falls through to the pair or to her alone.
void LoginBonusScene::addFigures(picojson::object& layout, const engine::Size& visible, float rowY, int item)
{
    picojson::object& chibi = objectOf(layout, "chibi");
    std::vector<int> cast;
    if (const picojson::array* list = JsonDataConversion::getCharaList()) {
        for (const picojson::value& row : *list) {
            cast.push_back(JsonDataConversion::getCharaJsonToID(row.get<picojson::object>()));
        }
    }
    int partner = -1;
    if (item >= 0) {
        // The first match in the order of the character list wins, even if several favour the
        // present.
        auto favours = std::find_if(cast.begin(), cast.end(),
                                    [item](int id) { return JsonDataConversion::isPresentItemFavorite(id, item); });
        if (favours != cast.end()) {
            partner = *favours;
        }
    }
    // Nobody favours the present: two drawn characters stand beside the heroine. A
    // cast too small to draw two gets the pair (or the heroine alone) instead of an
    // endless draw.
    if (partner < 0 && cast.size() >= 2) {
        const int last = static_cast<int>(cast.size()) - 1;
        const int first = Util::getRandom(0, last);
        int second = first;
        // Ends because the cast has at least two positions; with a single one it would never find
        // a different second.
        while (second == first) {
            second = Util::getRandom(0, last);
        }
        // Sorted by id, so the same two characters stand on the same sides whichever was drawn
        // first: the lower id left, the heroine in the middle, the higher right.
        const int low = std::min(cast[static_cast<std::size_t>(first)], cast[static_cast<std::size_t>(second)]);
        const int high = std::max(cast[static_cast<std::size_t>(first)], cast[static_cast<std::size_t>(second)]);
        addFigure(chibi, low, "l");
        addFigure(chibi, -1, "l");
        addFigure(chibi, high, "r");
        picojson::object& figure = objectOf(objectOf(chibi, "icon"), "template");
        const float w = static_cast<float>(BaseExtend::requiredNumber(figure, "disp_w")) +
                        DataManager::getInstance()->getDisplayFixParam(figure).size.width;
        // Three figures leave four equal gaps: a screen of 640 and figures of 160 give 40, with
        // left edges at 40, 240 and 440.
        placeFigures((visible.width - 3.0f * w) / 4.0f, rowY);
        return;
    }
    // Only a cast of one gets here without a partner, so front() is its sole member.
    if (partner < 0 && !cast.empty()) {
        partner = cast.front();
    }
    if (partner < 0) {
        addFigure(chibi, -1, "l");
        placeFigures((visible.width - layoutSize(figures[0].picture).width) / 2.0f, rowY);
        return;
    }
    // The table gives the partner's side: "r" puts the partner on the right, any other value on
    // the left, and the heroine takes the other side. A character without an entry makes at()
    // throw.
    const std::string& pose =
        objectOf(chibi, "pose_table").at(JsonDataConversion::getCharaIDToName(partner)).get<std::string>();
    if (pose == "r") {
        addFigure(chibi, -1, "l");
        addFigure(chibi, partner, "r");
    } else {
        addFigure(chibi, partner, "l");
        addFigure(chibi, -1, "r");
    }
    // Two figures leave three gaps: widths of 160 and 180 on a screen of 640 give 100 each.
    const float widths = layoutSize(figures[0].picture).width + layoutSize(figures[1].picture).width;
    placeFigures((visible.width - widths) / 3.0f, rowY);
}

void LoginBonusScene::addFigure(picojson::object& chibi, int id, const std::string& angle)
{
    picojson::object& icon = objectOf(chibi, "icon");
    SpriteEx* picture = addSprite(this, objectOf(icon, "template"), engine::Vec2::ZERO);
    Chibi figure(id, picture, icon.at("name_temp").get<std::string>());
    (void)figure.setAngle(angle);
    // push_back stores a copy, so the angle has to be set before it. The entry is added even when
    // its picture is null, which keeps figures[0] and figures[1] valid for the callers.
    figures.push_back(figure);
}

void LoginBonusScene::placeFigures(float gap, float rowY)
{
    float left = gap;
    for (Chibi& figure : figures) {
        const float width = layoutSize(figure.picture).width;
        if (figure.picture != nullptr) {
            figure.picture->setPosition(left + width / 2.0f, rowY);
        }
        left += width + gap;
    }
    // addBalloon works out its height from this, so the figures have to be placed before the
    // balloon is added.
    heroineRestY = rowY;
}

void LoginBonusScene::addBalloon(picojson::object& layout, const engine::Size& visible, int item)
{
    Chibi* heroine = getSorune();
    // Without a present there is nothing to name.
    if (item < 0 || heroine == nullptr) {
        return;
    }
    picojson::object& element = objectOf(layout, "balloon");
    balloon = SpriteEx::createFromSettingJsonKeyScale(objectOf(element, "template"));
    if (balloon == nullptr) {
        return;
    }
    const float heroineTop = heroineRestY + layoutSize(heroine->picture).height / 2.0f;
    // The balloon's lower edge rests on the top of the heroine's picture, while its centre stays
    // in the middle of the screen wherever she stands.
    balloon->setPosition(visible.width / 2.0f, heroineTop + layoutSize(balloon).height / 2.0f);
    const bool three = figures.size() == 3;
    (void)balloon->changeTextureFromFile(
        Util::stringReplace(element.at("name_temp").get<std::string>(), "<R>", three ? "1" : "0"));
    // Mirrored only for a pair with the heroine on the right. With three figures she is in the
    // middle and the balloon has its own picture, "1" in place of "0".
    balloon->setFlippedX(figures.size() == 2 && heroine->angle == "r");
    // Lets the text fade together with the balloon; without it the message would show while the
    // balloon itself is still transparent.
    balloon->setCascadeOpacityEnabled(true);
    balloon->setOpacity(kTransparent);
    addChild(balloon);

    engine::Label* text = engine::Label::createWithTTF(
        balloonText(JsonDataConversion::getPresentItemIDToTitle(item)), "TT_Greco-DB.ttf", kBalloonTextSize,
        engine::Size::ZERO, engine::TextHAlignment::Left);
    text->setLineHeight(kBalloonLineHeight);
    text->setTextColor(engine::Color4B(0, 0, 0, 255));
    // Read after the texture change, which may alter the size. The text is the balloon's child, so
    // it is placed in the balloon's own coordinates and not by the layout size used on the screen.
    const engine::Size size = balloon->getContentSize();
    text->setPosition(size.width / 2.0f, size.height / 2.0f + kBalloonTextRaise);
    balloon->addChild(text);
}
