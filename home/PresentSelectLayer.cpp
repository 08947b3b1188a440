/*
 * Lets the user pick a present for one character, set how many to give, confirm, and books the
 * gift in the save data. init reads the item records, builds the frame and fills the list. A row
 * button goes through clickRow, which may have to wait for a download, to execButtonAction, which
 * opens the count window or the give dialog. The dialog's answer reaches bookGift through
 * onDialogClosed, and bookGift ends by closing the window. Between these steps the pending choice
 * travels as option values, while the items map holds the counts they share.
 */
#include "home/PresentSelectLayer.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Layer.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "home/HomeLayout.h"
#include "home/PresentLabels.h"
#include "save/SVFirstFlag.h"
#include "save/SVNewFlag.h"
#include "save/SaveManager.h"
#include "ui/BaseExtend.h"
#include "ui/MenuEx.h"
#include "ui/PageManualLayer.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewEx.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kTag = "PresentSelectLayer";
// Key of the flag that opened reads and sets, so that the manual pages come up by themselves only
// once.
constexpr const char* kTutorialFlag = "present_tutorial";
const engine::Color3B kPressedTint(166, 166, 166);

// The pattern's one or two "%s" filled in.
std::string format(const char* pattern, const std::string& a)
{
    // A result longer than 1023 bytes is cut to fit, not written past the buffer.
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a.c_str());
    return text;
}

std::string format(const char* pattern, const std::string& a, const std::string& b)
{
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
    return text;
}

} // namespace

// The default answer to a closing window: clears the mark for new presents and saves that. False
// means there was no mark and nothing was written. An override that still wants the mark cleared
// has to call this one.
bool PresentSelectLayer::Callback::onPresentItemSelect(PresentSelectLayer* /*window*/)
{
    SVNewFlag* flags = SVNewFlag::getInstance();
    if (!flags->getPresentItemOneOrMore()) {
        return false;
    }
    (void)flags->setPresentItem(false);
    (void)flags->save();
    return true;
}

PresentSelectLayer* PresentSelectLayer::create(PurchaseScene* owner, int chara, Callback* owningCallback)
{
    return engine::createRef<PresentSelectLayer>(owner, chara, owningCallback);
}

void PresentSelectLayer::addShown(engine::Node* node)
{
    addChild(node);
    animeNodes.pushBack(node);
}

bool PresentSelectLayer::init(PurchaseScene* owner, int chara, Callback* owningCallback)
{
    // Both pointers are used later without a test, so a null one is refused here.
    if (!WindowLayer::init() || owner == nullptr || owningCallback == nullptr) {
        return false;
    }
    ownerScene = owner;
    charaId = chara;
    callback = owningCallback;
    // Read once at creation; the check for a full gauge and the count window both go by this
    // value.
    favoriteValue = SaveManager::getInstance()->getFavoriteValue(charaId);
    layout_ = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_PRESENT_SELECT);
    if (layout_ == nullptr) {
        engine::Log::warning(kTag, "layout_present_select is missing");
        return false;
    }
    readItems();
    if (!buildFrame()) {
        return false;
    }
    updateList(1);
    return true;
}

void PresentSelectLayer::readItems()
{
    items.clear();
    itemOrder.clear();
    picojson::array* list = JsonDataConversion::getPresentItemList();
    // Without a master list both containers stay empty and init still goes on, giving a window
    // with no items.
    if (list == nullptr) {
        return;
    }
    SaveManager* save = SaveManager::getInstance();
    for (picojson::value& entry : *list) {
        PresentCommon::_tagItem record;
        record.itemId = JsonDataConversion::getPresentItemID(entry.get<picojson::object>());
        record.title = JsonDataConversion::getPresentItemIDToTitle(record.itemId);
        // The level depends on character and item together, and the points are looked up by level,
        // so the level has to come first.
        record.level = JsonDataConversion::getPresentItemLv(charaId, record.itemId);
        record.upPoints = JsonDataConversion::getPresentItemLvToUpPts(record.level);
        record.ownedCount = save->getPresentCount(record.itemId);
        // An owned item starts with 1 to give; one that is not owned gets 0, and clickRow ignores
        // its buttons.
        record.giveCount = record.ownedCount > 0 ? 1 : 0;
        items[record.itemId] = record;
        // Keeps the order of the master list beside the lookup by id.
        itemOrder.push_back(record.itemId);
    }
}

bool PresentSelectLayer::buildFrame()
{
    picojson::object* closeElement = homeLayoutObject(*layout_, "present_close_button");
    picojson::object* area = homeLayoutObject(*layout_, "scroll_area");
    if (closeElement == nullptr || area == nullptr) {
        engine::Log::warning(kTag, "layout_present_select lacks the close button or the scroll area");
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const AppNativePlatform::Margin margin = AppNativePlatform::getMargin();

    engine::Label* title = present_labels::label("贈る物を選んでください", "TT_Greco-B.ttf", 36.0f,
                                                 engine::Color3B::WHITE);
    const float titleHeight = title->getContentSize().height;
    // The top of the title is 50 below the upper margin; its lower edge is where the list begins.
    title->setPosition(visible.width / 2.0f, visible.height - margin.top - 50.0f - titleHeight / 2.0f);
    addShown(title);
    const float titleBottom = title->getPositionY() - titleHeight / 2.0f;

    MenuEx* closeButton = MenuEx::createFromSettingJsonKeyScale(*closeElement, kPressedTint, [this](engine::Ref*) {
        SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        close();
    });
    if (closeButton == nullptr) {
        return false;
    }
    const float closeHeight = closeButton->getContentSize().height;
    closeButton->setPosition(visible.width / 2.0f, margin.bottom + 10.0f + closeHeight / 2.0f);
    addShown(closeButton);
    const float closeTop = margin.bottom + 10.0f + closeHeight;

    listView = engine::createRef<ScrollViewEx>();
    if (listView == nullptr) {
        return false;
    }
    listView->setBounceable(true);
    listView->setDirection(ScrollViewClone::VERTICAL);
    const engine::Rect fix = DataManager::getInstance()->getDisplayFixParam(*area);
    const int width = BaseExtend::truncate(BaseExtend::requiredNumber(*area, "disp_w") + fix.size.width);
    // The list fills the space between the title and a gap of 20 above the close button, in whole
    // units plus one. A title bottom of 1000 and a close top of 130 give 850, so 851.
    const int height = BaseExtend::truncate(titleBottom - (closeTop + 20.0f)) + 1;
    listView->setViewSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    // Centred across, with its height counted down from the top of the screen so that the upper
    // edge meets the title. For a screen 1136 high and the numbers above, y is 1136 - (136 + 851)
    // = 149, and 149 + 851 is the title's bottom, 1000.
    listView->setPosition(static_cast<float>(BaseExtend::truncate((visible.width - static_cast<float>(width)) * 0.5f)),
                          visible.height -
                              static_cast<float>(BaseExtend::truncate(visible.height - titleBottom) + height));
    addShown(listView);
    // The bar is created for the list view and then registered with it, so the view has to exist
    // first.
    ScrollBar* bar = ScrollBar::create(listView, ScrollBar::BAR_DEFAULT);
    if (bar == nullptr) {
        return false;
    }
    addShown(bar);
    listView->setScrollBar(bar);
    listView->clearMenuArray();
    listView->setContainer(engine::Layer::create());
    return true;
}

void PresentSelectLayer::clickEditCallback(engine::Ref* sender)
{
    clickRow(sender, ACTION_EDIT);
}

void PresentSelectLayer::clickPresentCallback(engine::Ref* sender)
{
    clickRow(sender, ACTION_GIVE);
}

void PresentSelectLayer::clickRow(engine::Ref* sender, Action action)
{
    // Each button carries its item id as an option value; a sender without one is ignored.
    auto* button = dynamic_cast<OptionExtend*>(sender);
    int itemId = -1;
    if (button == nullptr || !button->getOptionValue(&itemId)) {
        return;
    }
    auto found = items.find(itemId);
    if (found == items.end() || found->second.ownedCount <= 0) {
        return;
    }
    // Stored before the download is started, because onDownloadEndSuccess reads the action and id
    // back after this call has returned.
    setOption(std::vector<int>{action, itemId});
    SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
    // 0: the owner offers a download first and tells this window how it ended.
    if (ownerScene->startExecModeDownload(JsonDataConversion::getCharaIDToCharaItemName(charaId), false) != 0) {
        // With nothing to wait for, the action runs at once, through the same function that a
        // finished download uses.
        execButtonAction(action, itemId);
    }
}

void PresentSelectLayer::onDownloadEndSuccess(PurchaseScene::SuccessDownload kind)
{
    // Only these two outcomes resume the stored action; any other kind leaves it untouched.
    if (kind != PurchaseScene::SUCCESS_NOTHING_TO_DOWNLOAD && kind != PurchaseScene::SUCCESS_LIST_UNREACHABLE_ALL_PRESENT) {
        return;
    }
    std::vector<int> pending;
    // The size is tested because both entries, the action and the item id, are read by index.
    if (getOptionValues(&pending) && pending.size() >= 2) {
        execButtonAction(pending[0], pending[1]);
    }
}

void PresentSelectLayer::execButtonAction(int action, int itemId)
{
    // Tested here rather than in clickRow, so it covers the direct path and the one after a
    // download, and both editing and giving.
    if (favoriteValue >= kFullGauge) {
        showImFullDialog();
        return;
    }
    auto found = items.find(itemId);
    if (found == items.end()) {
        return;
    }
    if (action == ACTION_EDIT) {
        // The count window gets the record as it is now; its result comes back through
        // onPresentItemEdited, since this window is its callback.
        PresentEditLayer* countWindow = PresentEditLayer::create(favoriteValue, found->second, this);
        if (countWindow != nullptr) {
            (void)countWindow->show(ownerScene);
        }
    } else if (action == ACTION_GIVE) {
        showGiveDialog(itemId);
    }
}

void PresentSelectLayer::showImFullDialog()
{
    const std::string first = format("「%s」の「触れ合う」ポイントが満タンなので贈り物を贈ることができません。\n",
                                     JsonDataConversion::getCharaIDToTitle(charaId));
    // The first half goes in as an argument and not as part of the pattern, so a percent sign in
    // the character's title is printed as it stands.
    const std::string message = format("%sポイントを消費すると、贈り物を贈ることができます。", first);
    DialogLayer* dialog = DialogLayer::createOK(message.c_str(), this, DIALOG_FULL);
    if (dialog != nullptr) {
        dialog->show();
    }
}

void PresentSelectLayer::showGiveDialog(int itemId)
{
    // The id must be in the map, as at throws otherwise; execButtonAction has looked it up just
    // before.
    const PresentCommon::_tagItem& record = items.at(itemId);
    const std::string chara = JsonDataConversion::getCharaIDToTitle(charaId);
    char text[1024];
    std::snprintf(text, sizeof text, "%s%d個を「%s」に贈ります。", record.title.c_str(), record.giveCount,
                  chara.c_str());
    std::string message = text;
    // The option is the item id alone, or the item id and the character when giving would change
    // the current character. bookGift tells the two apart by size, and the extra line in the
    // message appears in the same case.
    std::vector<int> option{itemId};
    if (charaId != DataManager::getInstance()->nowCharaID) {
        message = format("%s\n\n※「%s」に切り替えます。", message, chara);
        option.push_back(charaId);
    }
    DialogLayer* dialog = DialogLayer::createYN(message.c_str(), this, DIALOG_GIVE);
    if (dialog != nullptr) {
        dialog->setOption(option);
        dialog->show();
    }
}

void PresentSelectLayer::onDialogClosed(DialogLayer* dialog, int dialogId, int result)
{
    std::vector<int> option;
    // Only the give dialog closed with result 0 goes on to book. The full-gauge notice also
    // reports here and is dropped by its id.
    if (dialogId != DIALOG_GIVE || result != 0 || dialog == nullptr || !dialog->getOptionValues(&option) ||
        option.empty()) {
        return;
    }
    bookGift(option);
}

void PresentSelectLayer::bookGift(const std::vector<int>& option)
{
    const int itemId = option[0];
    // By id, so that a master list numbered with gaps gives the right item.
    auto found = items.find(itemId);
    // Besides refusing an unknown item, this guarantees at least 1 owned, which std::clamp below
    // needs for its upper bound.
    if (found == items.end() || found->second.ownedCount < 1) {
        // Created without a listener, so its closing is not reported here. This window stays open
        // and nothing has been changed.
        DialogLayer* failed = DialogLayer::createOK(
            "贈り物を贈ることに失敗しました。\n恐れ入りますが、もう一度お試しください。", nullptr, -1);
        if (failed != nullptr) {
            failed->show();
        }
        return;
    }
    const PresentCommon::_tagItem& record = found->second;
    // Only what is owned is given, and a gift never takes points away.
    const int count = std::clamp(record.giveCount, 1, record.ownedCount);
    // With giveCount 3, 2 owned and 5 points each, 2 items are taken and 10 points added. Points,
    // stock and the favourite mark are all changed before the one write of the save data.
    SaveManager* save = SaveManager::getInstance();
    (void)save->addFavoriteValue(std::max(0, record.upPoints) * count, charaId);
    (void)save->addPresentCount(itemId, -count);
    if (JsonDataConversion::isPresentItemFavorite(charaId, itemId)) {
        (void)save->setPresentFavorite(charaId, itemId, true);
    }
    (void)save->writeSaveData();
    // The results must be set before close, which calls the owner's callback with this window
    // straight away.
    resultItemId = itemId;
    resultLevel = record.level;
    resultCount = count;
    // Set only when the dialog announced a change of character; otherwise resultCharaId keeps its
    // earlier value.
    if (option.size() >= 2) {
        resultCharaId = option[1];
    }
    close();
}

void PresentSelectLayer::onPresentItemEdited(PresentEditLayer* /*window*/, int itemId, int count)
{
    // This record is what the give dialog and bookGift use, so the new number counts from here on.
    auto record = items.find(itemId);
    if (record != items.end()) {
        record->second.giveCount = count;
    }
    // The label is only the display; an item without one still keeps its number.
    auto label = giveCountLabels.find(itemId);
    if (label != giveCountLabels.end()) {
        label->second->setString(present_labels::decimal(count));
    }
}

void PresentSelectLayer::opened()
{
    // The opening fade stops every action below the window; fresh rows pulse again.
    updateList(1);
    SVFirstFlag* flags = SVFirstFlag::getInstance();
    // After the first time, opening ends here with just the refreshed list.
    if (flags->get(kTutorialFlag)) {
        return;
    }
    // The flag is saved right after the pages are requested, without waiting for the user to close
    // them.
    picojson::object* entry = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MANUAL_TABLE, "present");
    (void)PageManualLayer::showOn(ownerScene, entry, nullptr, true, 0);
    (void)flags->save(kTutorialFlag, true);
}

void PresentSelectLayer::close()
{
    // The old state is read before it is overwritten, so a second call while the window is closing
    // still reaches the base class but does not call the owner again.
    const bool first = !closing_;
    closing_ = true;
    WindowLayer::close();
    if (first) {
        callback->onPresentItemSelect(this);
    }
}

// The second of two reports: onPresentItemSelect comes from close as closing begins, and this one
// when the window has closed. If no gift was booked, the result fields still hold their earlier
// values.
void PresentSelectLayer::closed()
{
    callback->onPresentItemSelected(this);
}
