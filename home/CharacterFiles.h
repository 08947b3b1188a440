#pragma once

#include <picojson.h>

#include <string>

// The character's layout and face files and the image names built from them. Both
// files come from downloaded packs, so every value the display reads is checked for
// its type before use, and a name taken from them never leaves the image folder.
class CharacterFiles {
public:
    CharacterFiles() = delete;

    // Frame names carry two digits: more frames than this are not read.
    static constexpr int kMaxPattern = 99;

    // A layout element the image widget can read without a type error: "image" a
    // string, "disp_x" / "disp_y" / "disp_w" / "disp_h" numbers, the screen-variant
    // corrections ("640x1136" and the like) objects, and every object inside with
    // number "rev_x" / "rev_y" / "rev_w" / "rev_h".
    static bool isImageElement(const picojson::value& element);
    // "default" {"pose", "face": strings}, "base" {"pose": image element, "offset_y":
    // number when present}, "eye" and "mouth" objects whose "template", when present,
    // is an image element.
    static bool isLayoutFile(const picojson::object& layout);
    // Poses of face objects; every "eye" / "mouth" entry under a face an object with a
    // number "pattern".
    static bool isFaceFile(const picojson::object& face);

    // A checked part entry's "pattern" cut to an integer, kept within 0..kMaxPattern.
    static int patternCount(const picojson::object& partEntry);
    // The integer of the identifier's leading decimal digits (leading blanks and a
    // sign allowed, kept within the int range); 0 without digits.
    static int faceNumber(const std::string& face);
    // Whether a pose, face, part or character name stays inside the image folder:
    // no "/", "\\", ".." or NUL.
    static bool isSafeName(const std::string& name);

    // "<chara>_<pose>_base.png", with "_cNN" after the character for costume NN != 0;
    // "" when a name is not safe.
    static std::string bodyImageName(const std::string& chara, int costume, const std::string& pose);
    // "<chara>[_cNN]_<pose>_<FF>_<part>_<II>.png"; "" when a name is not safe.
    static std::string partImageName(const std::string& chara, int costume, const std::string& pose, int faceNo,
                                     const std::string& part, int frame);
};
