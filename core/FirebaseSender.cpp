/*
 * Packs an event's items into one string and passes it with the event name to AppNativeFIR. Items
 * come from makeItem; joinItems cuts each one separately, so a long item never shortens its
 * neighbours.
 */
#include "core/FirebaseSender.h"

#include "core/AppNativeFIR.h"

namespace {

// Cuts to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutItem(const std::string& item, std::size_t limit)
{
    if (item.size() <= limit) {
        return item;
    }
    std::size_t end = limit;
    // item[end] is the first byte left out; if it is a continuation byte, the cut would split a
    // character. With a three-byte character at 509-511 and limit 510, end steps back to 509 and
    // the whole character goes.
    while (end > 0 && (static_cast<unsigned char>(item[end]) & 0xC0) == 0x80) {
        --end;
    }
    return item.substr(0, end);
}

} // namespace

std::string FirebaseSender::makeItem(const std::string& name, const std::string& value)
{
    return name + ":" + value + ":s";
}

std::string FirebaseSender::joinItems(const std::vector<std::string>& items)
{
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            joined += "@";
        }
        joined += cutItem(items[i], kMaxItemBytes);
    }
    return joined;
}

void FirebaseSender::SendEvent(const std::string& name, const std::vector<std::string>& items)
{
    AppNativeFIR::sendUserBehave(name, joinItems(items));
}
