#pragma once

#include "scenes/BaseScene.h"

// A screen that runs content downloads and tells its current sub-window how they
// end. What is here is the part windows rely on: the sub-window type, the notices'
// codes and the registration of the screen's sub-window variable.
class PurchaseScene : public BaseScene {
public:
    // Defined in ui/SubWindowLayer.h.
    class SubWindowLayer;

    // How a download operation ended without error.
    enum SuccessDownload : int {
        SUCCESS_DOWNLOADED = 0,
        SUCCESS_NOTHING_TO_DOWNLOAD = 1,
        SUCCESS_DECLINED = 2,
        SUCCESS_CANCELLED = 3,
        SUCCESS_LIST_UNREACHABLE_ALL_PRESENT = 4,
    };
    enum FailedDownload : int {
        FAILED_DOWNLOAD = 0,
    };

    ~PurchaseScene() override;

    // The screen's variable pointing to its current sub-window; the window it points
    // to (if any) learns the variable, so it clears it when it has closed.
    void setSubWindowCallback(SubWindowLayer** slot);
    SubWindowLayer** getSubWindowSlot() const { return subWindowSlot_; }

protected:
    PurchaseScene() = default;

private:
    SubWindowLayer** subWindowSlot_ = nullptr; // a member of the screen itself
};
