#pragma once

#include <string>
#include <vector>

namespace data_test {

// One character of a generated master list. Its costumes are named
// "<name>_c<id, two digits>".
struct CostumeSpec {
    int id;
    bool prein;
};
struct CharaSpec {
    int id;
    std::string name;
    bool prein = true;
    bool preinDefault = false;
    std::vector<CostumeSpec> costumes = {{0, true}};
    // Whether its event table has a row. A table without rows ends the loading of
    // the event tables in id order, so only the highest id may lack one.
    bool eventTable = true;
};

std::string costumeName(const std::string& chara, int costume);

// relative_table.json for those characters, content packs of the given purchase
// names (ids from 1) and present items of the given names (ids from 0).
std::string masterTable(const std::vector<CharaSpec>& charas, const std::vector<std::string>& packs,
                        const std::vector<std::string>& presentItems);

// Writes the master table and the event tables into "<root>json/".
void writeMasterData(const std::string& root, const std::vector<CharaSpec>& charas,
                     const std::vector<std::string>& packs = {},
                     const std::vector<std::string>& presentItems = {});

} // namespace data_test
