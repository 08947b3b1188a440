#include "core/ZipEntryReader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kZip64Marker = 0xffffffff;
constexpr size_t kChunk = 64 * 1024;

uint32_t le16(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t le32(const unsigned char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

bool readAt(int fd, uint64_t at, unsigned char* out, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(at + done));
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The entry's data offset from its directory record and local header, checked
// against what the directory walk said; false when it is not plainly there.
bool locateData(int fd, uint64_t fileSize, ZipEntryReader::Entry& entry)
{
    unsigned char central[46];
    if (!readAt(fd, entry.centralOffset, central, sizeof central) || le32(central) != kCentralSignature
        || le32(central + 16) != entry.crc || le32(central + 20) != entry.compressedSize
        || le32(central + 24) != entry.size || le32(central + 42) == kZip64Marker) {
        return false;
    }
    const uint64_t local = le32(central + 42);
    unsigned char header[30];
    if (!readAt(fd, local, header, sizeof header) || le32(header) != kLocalSignature) {
        return false;
    }
    const uint64_t data = local + 30 + le16(header + 26) + le16(header + 28);
    if (data > fileSize || entry.compressedSize > fileSize - data) {
        return false;
    }
    entry.dataOffset = static_cast<int64_t>(data);
    return true;
}

struct Inflater {
    z_stream stream{};
    bool ready = false;
    std::vector<unsigned char> in = std::vector<unsigned char>(kChunk);
    std::vector<unsigned char> out = std::vector<unsigned char>(kChunk);

    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready) {
            inflateEnd(&stream);
        }
    }
};

Inflater& inflater()
{
    static Inflater state;
    return state;
}

bool append(unsigned char** bytes, size_t* done, const unsigned char* data, size_t length)
{
    if (length == 0) {
        return true;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(*bytes, *done + length));
    if (grown == nullptr) {
        return false;
    }
    *bytes = grown;
    std::memcpy(grown + *done, data, length);
    *done += length;
    return true;
}

} // namespace

ZipEntryReader::Result ZipEntryReader::read(int fd, uint64_t fileSize, Entry& entry, Window& window,
                                            unsigned char** bytes, int64_t* size)
{
    Inflater& state = inflater();
    // Bit 0: encrypted.
    if ((entry.method != 0 && entry.method != Z_DEFLATED) || (entry.flags & 1) != 0 || !state.ready
        || entry.compressedSize >= kZip64Marker || entry.size >= kZip64Marker) {
        return Result::NotPlain;
    }
    if (entry.dataOffset < 0 && !locateData(fd, fileSize, entry)) {
        return Result::NotPlain;
    }
    if (entry.method == Z_DEFLATED && inflateReset(&state.stream) != Z_OK) {
        return Result::NotPlain;
    }
    unsigned char* out = nullptr;
    size_t done = 0;
    uint64_t consumed = 0;
    bool ok = true;
    bool ended = entry.method == 0;
    while (ok && consumed < entry.compressedSize) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kChunk, entry.compressedSize - consumed));
        const uint64_t at = static_cast<uint64_t>(entry.dataOffset) + consumed;
        const unsigned char* input = state.in.data();
        if (length <= sizeof window.bytes) {
            // A small piece comes through the window, filled from where it starts.
            if (at < window.start || at + length > window.start + window.length) {
                window.length = 0;
                const size_t fill = static_cast<size_t>(std::min<uint64_t>(sizeof window.bytes, fileSize - at));
                ok = fill >= length && readAt(fd, at, window.bytes, fill);
                window.start = at;
                window.length = ok ? fill : 0;
            }
            input = window.bytes + (at - window.start);
        } else {
            ok = readAt(fd, at, state.in.data(), length);
        }
        consumed += length;
        if (!ok) {
            break;
        }
        if (entry.method == 0) {
            ok = done + length <= entry.size && append(&out, &done, input, length);
            continue;
        }
        state.stream.next_in = const_cast<unsigned char*>(input);
        state.stream.avail_in = static_cast<uInt>(length);
        while (ok && !ended) {
            state.stream.next_out = state.out.data();
            state.stream.avail_out = static_cast<uInt>(state.out.size());
            const int rc = inflate(&state.stream, Z_NO_FLUSH);
            const size_t produced = state.out.size() - state.stream.avail_out;
            if (rc == Z_BUF_ERROR && produced == 0 && state.stream.avail_in == 0) {
                break; // wants the next piece of input
            }
            // Never past the declared size.
            ok = (rc == Z_OK || rc == Z_STREAM_END) && done + produced <= entry.size
                && append(&out, &done, state.out.data(), produced);
            ended = rc == Z_STREAM_END;
            if (state.stream.avail_in == 0 && state.stream.avail_out != 0) {
                break;
            }
        }
    }
    if (ok && out == nullptr) {
        out = static_cast<unsigned char*>(std::malloc(1));
        ok = out != nullptr;
    }
    ok = ok && ended && done == entry.size
        && crc32(0, out, static_cast<uInt>(done)) == entry.crc;
    if (!ok) {
        std::free(out);
        return Result::Broken;
    }
    *bytes = out;
    *size = static_cast<int64_t>(done);
    return Result::Read;
}
