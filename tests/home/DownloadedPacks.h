#pragma once

#include <string>
#include <vector>

namespace home_test {

// The packs as if downloaded a moment ago: a stand-in archive of each in the
// download folder, its version stored, and the file list fetched just now, so a
// check of them asks nothing of the server.
void standInDownloadedPacks(const std::vector<std::string>& packs);

} // namespace home_test
