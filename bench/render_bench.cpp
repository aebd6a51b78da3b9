// The dump and disassembly renderers on the largest file a block chain can hold.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/disassembler.h"
#include "render/hex_dump.h"

namespace {

// 669 blocks of 254 data bytes, less the two-byte load address.
constexpr size_t kLargestFileData = 669 * 254 - 2;
constexpr int kStart = 0x0801;

// A fixed pseudo-random pattern: every opcode, operand and character occurs.
const std::vector<uint8_t>& LargestFile() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> bytes(kLargestFileData);
        uint32_t state = 12345;
        for (uint8_t& b : bytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<uint8_t>(state >> 16);
        }
        return bytes;
    }();
    return data;
}

void BM_HexDumpText(benchmark::State& state) {
    const auto& data = LargestFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(varnello::render::HexDumpText(data, kStart, false));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_HexDumpText)->Unit(benchmark::kMillisecond);

void BM_DisassemblyText(benchmark::State& state) {
    const auto& data = LargestFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(varnello::render::DisassemblyText(data, kStart, 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DisassemblyText)->Unit(benchmark::kMillisecond);

}  // namespace
