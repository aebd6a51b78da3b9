#include "bench_images.h"

#include <cstdint>
#include <random>
#include <vector>

#include "disk/geometry.h"
#include "render/basic_program_builder.h"
#include "support/image_builder.h"

namespace varnello::bench {

namespace {

using test::Block;
using test::Entry;
using test::ImageBuilder;

// `count` blocks in track order, leaving out the directory and the second side's map.
std::vector<Block> DataBlocks(int count, int lastTrack) {
    std::vector<Block> blocks;
    for (int track = 1; track <= lastTrack && static_cast<int>(blocks.size()) < count; ++track) {
        if (track == 18 || track == 53)
            continue;
        for (int sector = 0; disk::SectorOffset(track, sector) != -1; ++sector) {
            if (static_cast<int>(blocks.size()) < count)
                blocks.push_back({track, sector});
        }
    }
    return blocks;
}

std::string SaveWithFile(ImageBuilder& image, int lastTrack, std::string_view name,
                         const std::vector<uint8_t>& bytes) {
    const int blockCount = static_cast<int>((bytes.size() + 253) / 254);
    const std::vector<Block> blocks = DataBlocks(blockCount, lastTrack);
    Entry entry;
    entry.first = blocks.front();
    entry.name = name;
    entry.blocks = image.WriteChain(blocks, bytes);
    image.SetEntry(1, 0, entry);
    // A short note to select in between, so that every selection of the large file is a new one.
    const std::vector<uint8_t> note = test::Bytes("A SHORT NOTE");
    Entry noteEntry;
    noteEntry.type = 0x81;  // SEQ
    noteEntry.first = {lastTrack, 0};
    noteEntry.name = "NOTE";
    noteEntry.blocks = image.WriteChain({noteEntry.first}, note);
    image.SetEntry(1, 1, noteEntry);
    return image.Save(std::string(name) + (lastTrack > 35 ? ".d71" : ".d64"));
}

// A BASIC V2 line: PRINT "LINE <number><tail>";:FOR I=1 TO 10:POKE 53280,I:NEXT
std::vector<uint8_t> BasicLineContent(int number, std::string_view tail) {
    std::vector<uint8_t> line = {0x99, '"', 0x1C};  // PRINT, quote, {red}
    const std::string text = "LINE " + std::to_string(number) + std::string(tail);
    line.insert(line.end(), text.begin(), text.end());
    const std::string rest =
        "\";:\x81I\xb2"
        "1\xa4"
        "10:\x97"
        "53280,I:\x82";
    line.insert(line.end(), rest.begin(), rest.end());
    return line;
}

std::vector<uint8_t> BasicLineContent(int number) {
    return BasicLineContent(number, " OF A LONG PROGRAM");
}

// With symbols: the up arrow (0x5E), the left arrow (0x5F), the pound sign (0x5C) and pi (0xFF
// and 0x7E) in the text.
std::vector<uint8_t> SymbolLineContent(int number) {
    return BasicLineContent(number, " \x5E\x5F \x5C\xFF\x7E OF A LONG PROGRAM");
}

// A 170-block program `name` loading at $0801, of lines made by `content`.
std::string SaveBasicImage(std::string_view name, std::vector<uint8_t> (*content)(int)) {
    constexpr size_t kSize = 170 * 254;
    std::vector<render::test::BasicLine> lines;
    size_t linesSize = 0;
    for (uint16_t number = 10; 2 + linesSize + 64 < kSize; number += 10) {
        lines.push_back({number, content(number)});
        linesSize += 4 + lines.back().content.size() + 1;
    }
    std::vector<uint8_t> bytes = {0x01, 0x08};  // load address $0801
    const std::vector<uint8_t> program = render::test::BuildProgram(0x0801, lines);
    bytes.insert(bytes.end(), program.begin(), program.end());
    bytes.resize(kSize, 0);
    ImageBuilder image = ImageBuilder::D64("BASIC DISK", "64");
    return SaveWithFile(image, 35, name, bytes);
}

// `size` random bytes from `seed`, the first two the load address.
std::vector<uint8_t> RandomFile(size_t size, unsigned seed, int loadAddress) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    bytes[0] = static_cast<uint8_t>(loadAddress & 0xFF);
    bytes[1] = static_cast<uint8_t>(loadAddress >> 8);
    return bytes;
}

}  // namespace

std::string SaveLargestFileImage() {
    constexpr size_t kBlocks = 669;
    ImageBuilder image = ImageBuilder::D71("LARGEST FILE", "71");
    return SaveWithFile(image, 70, "RANDOM", RandomFile(kBlocks * 254, 1541, 0x1000));
}

std::string SavePictureImage() {
    ImageBuilder image = ImageBuilder::D64("PICTURE DISK", "64");
    return SaveWithFile(image, 35, "\x81PIC A BENCH", RandomFile(10003, 64, 0x6000));
}

std::string SaveLargeBasicImage() {
    return SaveBasicImage("LONG PROGRAM", BasicLineContent);
}

std::string SaveSymbolBasicImage() {
    return SaveBasicImage("SYMBOL PROGRAM", SymbolLineContent);
}

}  // namespace varnello::bench
