// Whole processes: varnello-cli showing the Assembly view of large files, beside da65
// disassembling the same bytes; varnello-thumbnailer drawing a directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "disk/geometry.h"
#include "run_process.h"

namespace {

using varnello::disk::SectorOffset;

std::vector<uint8_t> PseudoRandom(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// A D71 image whose only file holds `file` (load address included) in a chain of blocks that
// runs over the tracks in order, around the directory and availability-map tracks.
std::vector<uint8_t> ImageWithFile(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> image(varnello::disk::kD71Size, 0);
    uint8_t* header = &image[varnello::disk::kHeaderOffset];
    header[0] = 18;
    header[1] = 1;
    uint8_t* dir = &image[SectorOffset(18, 1)];
    dir[1] = 0xFF;
    dir[2] = 0x82;
    dir[3] = 1;
    dir[4] = 0;
    std::fill_n(dir + 5, 16, 0xA0);
    dir[5] = 'B';
    std::vector<std::pair<int, int>> blocks;
    for (int track = 1; track <= 70; ++track) {
        for (int sector = 0; track != 18 && track != 53 && SectorOffset(track, sector) >= 0;
             ++sector) {
            blocks.push_back({track, sector});
        }
    }
    const size_t count = (file.size() + 253) / 254;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* block = &image[SectorOffset(blocks[i].first, blocks[i].second)];
        const size_t n = std::min<size_t>(254, file.size() - 254 * i);
        std::copy_n(file.begin() + 254 * i, n, block + 2);
        block[0] = i + 1 < count ? blocks[i + 1].first : 0;
        block[1] = i + 1 < count ? blocks[i + 1].second : n + 1;
    }
    return image;
}

struct Files {
    std::string folder;
    std::string largest;  // 669 blocks at $0801
    std::string program;  // 61,438 bytes at $1000
    std::string raw;      // the same 61,438 bytes without their load address, for da65
    std::string picture;  // a Koala Painter picture, 10,003 bytes at $6000

    Files() {
        char pattern[] = "/tmp/varnello-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::vector<uint8_t> largest = PseudoRandom(669 * 254, 1);
        largest[0] = 0x01;
        largest[1] = 0x08;
        std::vector<uint8_t> program = PseudoRandom(61438 + 2, 2);
        program[0] = 0x00;
        program[1] = 0x10;
        this->largest = Write("largest.d71", ImageWithFile(largest));
        this->program = Write("program.d71", ImageWithFile(program));
        raw = Write("program.bin", std::vector<uint8_t>(program.begin() + 2, program.end()));
        std::vector<uint8_t> koala = PseudoRandom(10003, 3);
        koala[0] = 0x00;
        koala[1] = 0x60;
        picture = Write("picture.d71", ImageWithFile(koala));
    }
    ~Files() { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

const Files& BenchFiles() {
    static const Files files;
    return files;
}

void RunProcessBenchmark(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        if (!Run(args)) {
            state.SkipWithError(("failed to run " + args[0]).c_str());
            break;
        }
    }
}

void BM_CliViewAsmLargestFile(benchmark::State& state) {
    RunProcessBenchmark(state, {VARNELLO_CLI, "view", "--as", "asm", BenchFiles().largest, "0"});
}
BENCHMARK(BM_CliViewAsmLargestFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliViewAsm61438Bytes(benchmark::State& state) {
    RunProcessBenchmark(state, {VARNELLO_CLI, "view", "--as", "asm", BenchFiles().program, "0"});
}
BENCHMARK(BM_CliViewAsm61438Bytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture view of a Koala Painter file written as a PNG file.
void BM_CliViewPictureKoala(benchmark::State& state) {
    RunProcessBenchmark(state, {VARNELLO_CLI, "view", "--as", "picture", BenchFiles().picture, "0",
                                "--png", BenchFiles().folder + "/picture.png"});
}
BENCHMARK(BM_CliViewPictureKoala)->Unit(benchmark::kMillisecond)->UseRealTime();

// The corpus's GeoPaint page (640 x 720) written as a PNG file.
void BM_CliViewPictureGeoPaint(benchmark::State& state) {
    const std::string image =
        std::string(VARNELLO_CORPUS_DIR) +
        "/NeoGameDevelopmentNetwork_area10_geos_apps_development__mp33r11be.d71";
    if (access(image.c_str(), R_OK) != 0) {
        state.SkipWithError("no corpus image");
        return;
    }
    RunProcessBenchmark(state, {VARNELLO_CLI, "view", "--as", "picture", image, "13", "--png",
                                BenchFiles().folder + "/geopaint.png"});
}
BENCHMARK(BM_CliViewPictureGeoPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Da65_61438Bytes(benchmark::State& state) {
    RunProcessBenchmark(state, {"da65", "--cpu", "6502", "--start-addr", "0x1000", "-o",
                                "/dev/null", BenchFiles().raw});
}
BENCHMARK(BM_Da65_61438Bytes)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VARNELLO_THUMBNAILER
// A file manager's thumbnail of a D64 full of directory art, as a whole process.
void BM_ThumbnailerD64(benchmark::State& state) {
    const std::string image =
        std::string(VARNELLO_CORPUS_DIR) + "/cityxen_Commodore64_Programming__disktool.d64";
    if (access(image.c_str(), R_OK) != 0) {
        state.SkipWithError("no corpus image");
        return;
    }
    RunProcessBenchmark(state, {VARNELLO_THUMBNAILER, "-s", std::to_string(state.range(0)), image,
                                BenchFiles().folder + "/thumbnail.png"});
}
BENCHMARK(BM_ThumbnailerD64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
