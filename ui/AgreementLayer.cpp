/*
 * Builds a window of stacked texts between a heading and a close button. init() places the
 * scrolling view between two fixed bands, fills it through addTexts() and passes the total height
 * to the view's ready(). Tapping the button plays the sound and starts close() of the base window;
 * closed() then tells the listener. Heading and button are added to animeNodes so that they fade
 * with the window.
 */
#include "ui/AgreementLayer.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Layer.h"
#include "engine/text/Label.h"
#include "save/SVOption.h"
#include "ui/BaseExtend.h"
#include "ui/MenuEx.h"
#include "ui/ScrollViewEx.h"

namespace {

// The title band under the top margin and the close button's band over the bottom one.
constexpr float kBand = 120.0f;
// Taken off the text width. As the labels are centred, a 640-wide view has 30 free on each side.
constexpr float kTextInset = 60.0f;

} // namespace

AgreementLayer::Callback::~Callback() = default;

AgreementLayer* AgreementLayer::create(const std::string& title, std::vector<picojson::value>& files,
                                       Callback* listener, int seVolume)
{
    return engine::createRef<AgreementLayer>(title, files, listener, seVolume);
}

AgreementLayer* AgreementLayer::create(const std::string& title, std::vector<picojson::value>& files,
                                       Callback* listener)
{
    // The volume is read once here; changing the option later does not affect an open window.
    return create(title, files, listener, SVOption::getInstance()->getSEVol());
}

AgreementLayer::~AgreementLayer() = default;

bool AgreementLayer::init(const std::string& title, std::vector<picojson::value>& files, Callback* owner,
                          int volume)
{
    picojson::object* closeElement
        = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_OPTION_TOP, "agree_close_button");
    // A missing layout element makes creation fail before anything is built.
    if (!WindowLayer::init() || closeElement == nullptr) {
        return false;
    }
    listener = owner;
    seVolume = volume;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const AppNativePlatform::Margin margin = AppNativePlatform::getMargin();

    const int width = BaseExtend::truncate(visible.width);
    // With a visible height of 960 and no margins this is 960 - 240 = 720, and top is 120.
    const int height = BaseExtend::truncate(visible.height - (margin.top + 2.0f * kBand + margin.bottom));
    const int top = BaseExtend::truncate(margin.top + kBand);
    const int left = BaseExtend::truncate((visible.width - static_cast<float>(width)) / 2.0f);

    scrollView = engine::createRef<ScrollViewEx>();
    if (scrollView == nullptr) {
        return false;
    }
    scrollView->setBounceable(false);
    scrollView->setViewSize(engine::Size(static_cast<float>(width), static_cast<float>(height + 1)));
    // The view is one unit taller than the computed height. In the example it is 721 high at y 960
    // - 841 = 119, so its top edge stays at 840, right under the title band, and the extra unit
    // goes into the lower band.
    scrollView->setPosition(static_cast<float>(left), visible.height - static_cast<float>(top + height + 1));
    if (!addScrollList(scrollView)) {
        return false;
    }

    engine::Label* heading = engine::Label::createWithTTF(title, "TT_Greco-B.ttf", 48.0f,
                                                          engine::Size(visible.width, kBand),
                                                          engine::TextHAlignment::Center,
                                                          engine::TextVAlignment::Center);
    heading->setColor(engine::Color3B::WHITE);
    heading->setPosition(visible.width / 2.0f,
                         visible.height - margin.top - heading->getContentSize().height / 2.0f);
    addChild(heading);
    animeNodes.pushBack(heading);

    // addTexts() reads the view's size to centre the labels, so the view size must be set before
    // this call.
    scrollView->ready(addTexts(files, static_cast<float>(width) - kTextInset), 1.0f);

    closeButton = MenuEx::createFromSettingJsonKeyScale(*closeElement, engine::Color3B::GRAY, [this](engine::Ref*) {
        SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL, seVolume);
        close();
    });
    if (closeButton == nullptr) {
        return false;
    }
    // The middle of the lower band: 60 above the bottom margin.
    closeButton->setPosition(visible.width / 2.0f, margin.bottom + kBand / 2.0f);
    addChild(closeButton);
    animeNodes.pushBack(closeButton);
    return true;
}

float AgreementLayer::addTexts(std::vector<picojson::value>& files, float width)
{
    engine::Node* container = scrollView->getContainer();
    const float middle = scrollView->getViewSize().width / 2.0f;
    float total = 0.0f;
    // From the last file up, so that the first one reads first from the top.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        std::string text;
        // Every entry must be a JSON string, as get() requires. A file that cannot be read is
        // skipped before total changes, so it leaves no gap.
        if (!Util::getFileToString(it->get<std::string>(), &text, Util::SEARCH_ALL)) {
            continue;
        }
        engine::Label* label = engine::Label::createWithTTF(text, "TT_Greco-DB.ttf", 24.0f, engine::Size(width, 0.0f),
                                                            engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        label->setColor(engine::Color3B::WHITE);
        const int height = BaseExtend::truncate(label->getContentSize().height);
        // Half the height is cut to a whole number while total grows by the exact height. Two
        // labels 101.6 high stand at 50 and at 101.6 + 50 = 151.6.
        label->setPosition(middle, total + static_cast<float>(height / 2));
        // It fades as a descendant of the view; listed again, its second fade would
        // stop the first before its end is counted, and the window would never open.
        container->addChild(label);
        total += label->getContentSize().height;
    }
    return total;
}

void AgreementLayer::closed()
{
    // A window may be created without a listener; it then closes without telling anyone.
    if (listener != nullptr) {
        listener->onClosedAgreement(this);
    }
}
