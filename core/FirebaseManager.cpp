/*
 * Reports an app start or a return to the foreground as one "user" event. The two entry points
 * differ only in the item names they pass; sendUser reads the clock once, so date and hour belong
 * to the same moment.
 */
#include "core/FirebaseManager.h"

#include "core/FirebaseSender.h"
#include "core/Util.h"
#include "save/SaveManager.h"

#include <cstdio>

void FirebaseManager::sendAppliBoot()
{
    sendUser("appli_boot_date", "appli_boot_time");
}

void FirebaseManager::sendAppliResume()
{
    sendUser("appli_resume_date", "appli_resume_time");
}

void FirebaseManager::sendUser(const std::string& dateItem, const std::string& timeItem)
{
    const Util::Date now(true);
    char date[32];
    // Zero padding keeps the widths fixed: 7 March at nine ends in "/03/07", with the hour "09".
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", now.year, now.month, now.day);
    char hour[16];
    std::snprintf(hour, sizeof hour, "%02d", now.hour);
    FirebaseSender::SendEvent("user", {FirebaseSender::makeItem(dateItem, date), FirebaseSender::makeItem(timeItem, hour),
                                       FirebaseSender::makeItem("user_id", SaveManager::getInstance()->getUserID())});
}
