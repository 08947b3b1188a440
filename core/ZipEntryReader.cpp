/*
 * Turns the byte range of one archive entry into a malloc buffer, checked against its declared
 * size and CRC. Entries it does not handle are turned away before any output is allocated, so the
 * caller can still take another route. The rest is read in pieces, small ones through the caller's
 * window and larger ones into the shared input buffer, then copied or inflated onto the growing
 * result. The inflate state and its buffers are shared by all calls, so two reads must not
 * overlap.
 */
#include "core/ZipEntryReader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sizes from this value up are refused, which also keeps the byte count within the uInt that crc32
// takes.
constexpr uint32_t kZip64Marker = 0xffffffff;
constexpr size_t kChunk = 64 * 1024;

// pread may return fewer bytes than asked, hence the loop; end of file before length is a failure.
// The descriptor's own position is not moved.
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

struct Inflater {
    z_stream stream{};
    bool ready = false;
    std::vector<unsigned char> in = std::vector<unsigned char>(kChunk);
    std::vector<unsigned char> out = std::vector<unsigned char>(kChunk);

    // Negative window bits select raw deflate data, since zip entries carry no zlib header. If
    // this fails, ready stays false and read() answers NotPlain.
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

// If realloc fails, *bytes still points to the old block, which read() then frees. Zero length
// returns early and may leave *bytes null.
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
    const auto data = static_cast<uint64_t>(entry.dataOffset);
    // The order matters: once data is known not to exceed fileSize, the subtraction cannot wrap.
    // With a file of 1000 bytes and data at 900, a compressed size of 200 exceeds the remaining
    // 100 and is refused.
    if (entry.dataOffset < 0 || data > fileSize || entry.compressedSize > fileSize - data) {
        return Result::NotPlain;
    }
    // The previous entry may have stopped midway, so its leftover state has to be cleared first.
    if (entry.method == Z_DEFLATED && inflateReset(&state.stream) != Z_OK) {
        return Result::NotPlain;
    }
    unsigned char* out = nullptr;
    size_t done = 0;
    uint64_t consumed = 0;
    bool ok = true;
    bool ended = false;
    // Inflating stops at the declared size, as minizip's read does.
    while (ok && !ended && done < entry.size && consumed < entry.compressedSize) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kChunk, entry.compressedSize - consumed));
        const uint64_t at = static_cast<uint64_t>(entry.dataOffset) + consumed;
        const unsigned char* input = state.in.data();
        if (length <= sizeof window.bytes) {
            // A small piece comes through the window, filled from where it starts.
            if (at < window.start || at + length > window.start + window.length) {
                // The window is marked empty until the read succeeds, so a failed read cannot
                // leave old bytes passing for the new range.
                window.length = 0;
                // Fills beyond the piece where the file allows, so that neighbouring small entries
                // may need no further read.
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
            ok = append(&out, &done, input, static_cast<size_t>(std::min<uint64_t>(length, entry.size - done)));
            continue;
        }
        state.stream.next_in = const_cast<unsigned char*>(input);
        state.stream.avail_in = static_cast<uInt>(length);
        while (ok && done < entry.size) {
            // For a declared size of 100000 the first round offers 65536 bytes and, once those are
            // filled, the next offers 34464.
            const size_t room = static_cast<size_t>(std::min<uint64_t>(state.out.size(), entry.size - done));
            state.stream.next_out = state.out.data();
            state.stream.avail_out = static_cast<uInt>(room);
            const int rc = inflate(&state.stream, Z_NO_FLUSH);
            const size_t produced = room - state.stream.avail_out;
            // This happens when the last round filled the output exactly as the input ran out; it
            // is no error in the data.
            if (rc == Z_BUF_ERROR && produced == 0 && state.stream.avail_in == 0) {
                break; // wants the next piece of input
            }
            ok = (rc == Z_OK || rc == Z_STREAM_END) && append(&out, &done, state.out.data(), produced);
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
            // Spare output room means inflate holds nothing back, so the next piece is due. With
            // the output full, more may be pending and the loop goes round again.
            if (state.stream.avail_in == 0 && state.stream.avail_out != 0) {
                break;
            }
        }
    }
    // An empty entry still needs a non-null buffer, because callers take null for failure.
    if (ok && out == nullptr) {
        out = static_cast<unsigned char*>(std::malloc(1));
        ok = out != nullptr;
    }
    // Input that ran out early shows up here as done below the declared size.
    ok = ok && done == entry.size
        && crc32(0, out, static_cast<uInt>(done)) == entry.crc;
    if (!ok) {
        std::free(out);
        return Result::Broken;
    }
    *bytes = out;
    *size = static_cast<int64_t>(done);
    return Result::Read;
}
