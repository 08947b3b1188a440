// Scrambling and descrambling 1 MiB, beside a plain copy of the same buffer (the floor).
#include "core/Cipher.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// All four benchmarks report their bytes per iteration from this one size, which makes their rates
// comparable.
constexpr long kSize = 1024 * 1024;

std::vector<unsigned char> sampleBytes(long size)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Cut to a byte, the values start 7, 138, 13 (269 - 256). The pattern is the same on every
        // run and repeats after 256 bytes.
        bytes[i] = static_cast<unsigned char>(i * 131 + 7);
    }
    return bytes;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<unsigned char> input = sampleBytes(kSize);
    std::vector<unsigned char> output(input.size());
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), input.size());
        // These two calls keep the compiler from dropping a copy whose result is never read.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Memcpy);

// The same copy into a fresh buffer, as the scrambler allocates one per call.
void BM_MallocMemcpy(benchmark::State& state)
{
    const std::vector<unsigned char> input = sampleBytes(kSize);
    for (auto _ : state) {
        // Allocation and release stay inside the timed loop. Space for the trailer is reserved but
        // not filled.
        auto* out = static_cast<unsigned char*>(std::malloc(input.size() + Cipher::kTrailerSize));
        std::memcpy(out, input.data(), input.size());
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_MallocMemcpy);

// One call of the scrambler per iteration, with its allocation and release.
void runCipher(benchmark::State& state, unsigned char* (*operation)(const unsigned char*, long, long*),
               const unsigned char* input, long size)
{
    for (auto _ : state) {
        long outSize = 0;
        unsigned char* out = operation(input, size, &outSize);
        benchmark::DoNotOptimize(out);
        // The operation hands over its buffer, which must come from malloc to be released this
        // way.
        std::free(out);
    }
    // Counts kSize and not size, so descrambling is also measured by its plain bytes, whatever the
    // length of the scrambled input.
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Scramble(benchmark::State& state)
{
    const std::vector<unsigned char> plain = sampleBytes(kSize);
    runCipher(state, Cipher::encryption, plain.data(), kSize);
}
BENCHMARK(BM_Scramble);

void BM_Descramble(benchmark::State& state)
{
    const std::vector<unsigned char> plain = sampleBytes(kSize);
    long scrambledSize = 0;
    // Scrambled once before the timed loop, so only descrambling is measured. The buffer has to
    // live until runCipher returns, since each iteration reads it again.
    unsigned char* scrambled = Cipher::encryption(plain.data(), kSize, &scrambledSize);
    runCipher(state, Cipher::decryption, scrambled, scrambledSize);
    std::free(scrambled);
}
BENCHMARK(BM_Descramble);

} // namespace
