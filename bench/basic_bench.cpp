// The BASIC listing of a program filling a 200-block file, and its page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/basic_listing.h"
#include "render/basic_program_builder.h"
#include "render/listing_page.h"

namespace varnello::render {
namespace {

// Program bytes at 0x0801 (load address left out) of about 200 blocks: lines with keywords,
// numbers, strings with control codes and runs, and two-byte BASIC 7.0 keywords.
std::vector<uint8_t> LongProgram() {
    const std::vector<std::vector<uint8_t>> contents = {
        {0x99, '"', 0x93, 0x11, 0x11, 0x11, 'H', 'E', 'L', 'L', 'O',
         ' ',  ' ', ' ',  'W',  'O',  'R',  'L', 'D', '"', ';'},
        {0x81, 'I', 0xB2, '1', 0xA4, '1', '0', '0',  '0', 0xA9, '2', ':',  0x97,
         '5',  '3', '2',  '8', '0',  ',', 'I', 0xAF, '1', '5',  ':', 0x82, 'I'},
        {0x8B, 'A', 0xB1, 'B', 0xA7, 0x89, '1', '2', '0', ':', 0x8D, '2', '0', '0', '0'},
        {'A', '$', 0xB2, 0xC7, '(', '6',  '5', ')', 0xAA, 0xCA, '(', 'B', '$', ',',
         '2', ',', '3',  ')',  ':', 0x8F, 'C', 'O', 'M',  'M',  'E', 'N', 'T'},
        {0x83, '1', '2', ',', '3', '4', ',', '5', '6', ',', '7',
         '8',  ',', '9', '0', ',', '2', '5', '5', ',', '0'},
        {0xFE, 0x02, '0', ':', 0xCE, 0x02, '(', '1', ')', ':',
         0xDA, '1',  ',', '4', '0',  '0',  '0', ',', '6', '0'},
        {0x99, '"',  0xA0, 0xA0, 0x12, 'M', 'E', 'N', 'U', 0x92,
         0x1D, 0x1D, '"',  ':',  0x9E, '4', '9', '1', '5', '2'},
    };
    const size_t target = 200 * 254 - 2;
    std::vector<test::BasicLine> lines;
    size_t linesSize = 0;
    for (uint16_t number = 10;; number += 10) {
        const auto& content = contents[(number / 10) % contents.size()];
        if (linesSize + 4 + content.size() + 1 + 2 > target) {
            break;
        }
        lines.push_back({number, content});
        linesSize += 4 + content.size() + 1;
    }
    return test::BuildProgram(0x0801, lines);
}

void BM_ListBasicProgram(benchmark::State& state) {
    const auto program = LongProgram();
    size_t pageSize = 0;
    for (auto _ : state) {
        auto listing = ListBasicProgram(program, false);
        benchmark::DoNotOptimize(listing);
        if (listing.failed) {
            state.SkipWithError("the program did not list");
            break;
        }
        // The viewer writes the page of every listing it shows.
        pageSize = ListingPage(listing.listing).size();
    }
    state.counters["program_bytes"] = static_cast<double>(program.size());
    state.counters["page_bytes"] = static_cast<double>(pageSize);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(program.size()));
}
BENCHMARK(BM_ListBasicProgram)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnello::render
