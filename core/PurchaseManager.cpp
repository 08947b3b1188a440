#include "core/PurchaseManager.h"

#include "core/Util.h"
#include "save/SaveManager.h"

bool PurchaseManager::isNeedConnectFileList()
{
    if (!getInstance()->_fileListFetched) {
        return true;
    }
    // Unsigned on purpose: a stored time ahead of the clock wraps to a huge age.
    const uint64_t age = Util::currentTimeMillis() - SaveManager::getInstance()->getConnSuccFileListTime();
    return age > kFileListIntervalMillis;
}

void PurchaseManager::saveSuccessTimeConnectFileList()
{
    getInstance()->_fileListFetched = true;
    SaveManager* save = SaveManager::getInstance();
    save->setConnSuccFileListTime(Util::currentTimeMillis());
    (void)save->writeSaveData();
}
