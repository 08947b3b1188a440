#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Reads one stored or deflated entry of a kept archive straight from the file,
// with one inflate state kept between reads: the walk through minizip allocates
// and frees some 50 kB per entry, which costs more than a small entry itself.
// Where the entry's data starts is asked of minizip once (so that both accept
// the same local headers); what it cannot read plainly (zip64 sizes, an
// encrypted entry or another method) it leaves to minizip.
class ZipEntryReader {
public:
    // What the archive's directory says of the entry.
    struct Entry {
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint32_t crc = 0;
        int method = 0;
        unsigned flags = 0;
        int64_t dataOffset = -1; // where minizip found the data; -1 before the first read
    };

    enum class Result { Read, Broken, NotPlain };

    // The last bytes read of one archive, for small entries read again.
    struct Window {
        uint64_t start = 0;
        size_t length = 0;
        unsigned char bytes[4096];
    };

    // `fd` is the archive's, `fileSize` its size. On Read, *bytes holds the entry
    // from malloc (one byte for an empty entry) and *size its count. Broken: the
    // bytes fail their checks (as a read through minizip would). The buffer grows
    // with what was inflated; the declared size only bounds it.
    static Result read(int fd, uint64_t fileSize, Entry& entry, Window& window, unsigned char** bytes,
                       int64_t* size);
};
