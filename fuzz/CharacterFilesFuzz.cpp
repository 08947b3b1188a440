// Feeds arbitrary bytes to the path a character's layout or face file from a pack
// takes: parsing, the type checks, then every read the display makes of a file that
// passed them, and the image names built from it. A read of the wrong type throws,
// which fails the run; so does a name that leaves the image folder.
#include "core/Util.h"
#include "home/CharacterFiles.h"
#include "ui/BaseExtend.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Traps rather than asserts, so the check also works in builds that define NDEBUG.
void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Reads one placed element the way the display would. The results are thrown away, because what
// matters is whether a read throws.
void readElement(const picojson::value& element)
{
    const picojson::object& object = element.get<picojson::object>();
    for (const char* key : {"disp_w", "disp_h"}) {
        (void)BaseExtend::baseLength(0.0f, object, key, 1.0f);
    }
    for (const char* key : {"disp_x", "disp_y"}) {
        (void)BaseExtend::layoutEdge(object, key, 0.0f);
    }
    if (object.count("image") != 0) {
        (void)object.at("image").get<std::string>();
    }
    for (const auto& [key, value] : object) {
        // The screen-variant corrections the image widget reads.
        for (const char* variant : {"640x1136", "640x1024", "640x960", "640x853", "640x1386"}) {
            // An entry named after a screen variant must be an object, whereas under any other key
            // a plain value is accepted and skipped.
            if (key == variant) {
                (void)value.get<picojson::object>();
            }
        }
        if (value.is<picojson::object>()) {
            // Corrections are looked for in every nested object, not just the variants; each may
            // be absent, but one that is present must be a number.
            for (const char* fix : {"rev_x", "rev_y", "rev_w", "rev_h"}) {
                auto found = value.get<picojson::object>().find(fix);
                if (found != value.get<picojson::object>().end()) {
                    (void)found->second.get<double>();
                }
            }
        }
    }
}

void checkName(const std::string& name)
{
    // An empty name passes. Otherwise both kinds of slash and any ".." are refused, so even "a..b"
    // fails.
    check(name.empty() || (name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                           name.find("..") == std::string::npos));
}

// Keys read with `at` straight away are required, and a missing one throws: the default pose and
// face, the base pose, and the eye and mouth entries. `offset_y` and `template` are tested with
// `count` first because a layout may omit them.
void readLayout(const picojson::object& layout)
{
    const picojson::object& defaults = layout.at("default").get<picojson::object>();
    const std::string& pose = defaults.at("pose").get<std::string>();
    const std::string& face = defaults.at("face").get<std::string>();
    // The character name and number are fixed samples; the pose is the part of the name that comes
    // from the input.
    checkName(CharacterFiles::bodyImageName("akari", 7, pose));
    (void)CharacterFiles::faceNumber(face);
    const picojson::object& base = layout.at("base").get<picojson::object>();
    readElement(base.at("pose"));
    if (base.count("offset_y") != 0) {
        (void)base.at("offset_y").get<double>();
    }
    for (const char* part : {"eye", "mouth"}) {
        const picojson::object& entry = layout.at(part).get<picojson::object>();
        if (entry.count("template") != 0) {
            readElement(entry.at("template"));
        }
    }
}

// Walks pose, then face, then part, and builds each image name the file can lead to. A face may
// lack eyes or mouth, but a part that is present must be an object.
void readFace(const picojson::object& faceFile)
{
    for (const auto& [pose, faces] : faceFile) {
        for (const auto& [face, parts] : faces.get<picojson::object>()) {
            for (const char* part : {"eye", "mouth"}) {
                auto found = parts.get<picojson::object>().find(part);
                if (found == parts.get<picojson::object>().end()) {
                    continue;
                }
                const int count = CharacterFiles::patternCount(found->second.get<picojson::object>());
                // Checked before the loop, so a huge count in the file is caught here instead of
                // being used to build names.
                check(count >= 0 && count <= CharacterFiles::kMaxPattern);
                for (int i = 0; i < count; ++i) {
                    checkName(CharacterFiles::partImageName("akari", 1, pose, CharacterFiles::faceNumber(face), part, i));
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built with an explicit length, so zero bytes in the input are kept and empty input gives an
    // empty string.
    const std::string text(reinterpret_cast<const char*>(data), size);
    picojson::object file;
    std::string error;
    if (!Util::parsePicojson(text, &file, &error)) {
        return 0;
    }
    // The two type checks are independent: an object that passes both is read both ways, and one
    // that passes neither is simply ignored.
    if (CharacterFiles::isLayoutFile(file)) {
        readLayout(file);
    }
    if (CharacterFiles::isFaceFile(file)) {
        readFace(file);
    }
    return 0;
}
