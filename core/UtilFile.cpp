#include "core/Util.h"

#include "engine/FileUtils.h"

#include <cstdlib>
#include <cstring>

bool Util::getFileToString(const std::string& name, std::string* text, SearchFile place)
{
    if (text == nullptr || name.empty() || place != SEARCH_RESOURCE) {
        return false;
    }
    long size = 0;
    unsigned char* bytes = getFileData(name, &size);
    if (bytes == nullptr) {
        return false;
    }
    text->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    std::free(bytes);
    return true;
}

unsigned char* Util::getFileData(const std::string& path, long* size)
{
    auto data = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (!data) {
        return nullptr;
    }
    // One byte at least, so that an empty file still gives a buffer the caller can free.
    auto* bytes = static_cast<unsigned char*>(std::malloc(data->empty() ? 1 : data->size()));
    if (bytes == nullptr) {
        return nullptr;
    }
    if (!data->empty()) {
        std::memcpy(bytes, data->data(), data->size());
    }
    if (size != nullptr) {
        *size = static_cast<long>(data->size());
    }
    return bytes;
}
