#pragma once

#include "ui/WindowLayer.h"

#include <picojson.h>

#include <string>
#include <vector>

class ScrollViewEx;

// The terms window: a title, the texts of a list of text files one after the other
// in a scrolling view with a scroll bar, and a close button at the bottom.
class AgreementLayer : public WindowLayer {
public:
    class Callback {
    public:
        // The closing animation has ended.
        virtual void onClosedAgreement(AgreementLayer* window) = 0;
        virtual ~Callback();
    };

    // The files are names of text files found through the resource lookup; one that
    // cannot be read is left out. The close sound plays at `seVolume` (0-100).
    static AgreementLayer* create(const std::string& title, std::vector<picojson::value>& files, Callback* listener,
                                  int seVolume);
    // At the effect volume of the options.
    static AgreementLayer* create(const std::string& title, std::vector<picojson::value>& files, Callback* listener);

    ~AgreementLayer() override;
    virtual bool init(const std::string& title, std::vector<picojson::value>& files, Callback* listener,
                      int seVolume);
    void closed() override;

    [[nodiscard]] ScrollViewEx* getScrollView() const { return scrollView; }
    [[nodiscard]] MenuEx* getCloseButton() const { return closeButton; }
    [[nodiscard]] int getSEVolume() const { return seVolume; }

protected:
    friend struct engine::RefAccess;
    AgreementLayer() = default;

private:
    using WindowLayer::init;
    // Stacks the readable texts in the view's container; their total height.
    float addTexts(std::vector<picojson::value>& files, float width);

    Callback* listener = nullptr; // not owned; the owner outlives the window
    // Children of the window.
    ScrollViewEx* scrollView = nullptr;
    MenuEx* closeButton = nullptr;
    int seVolume = 0;
};
