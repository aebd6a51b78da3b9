// varnello-tmpview FILE: writes the text of a Turbo Macro Pro saved source to standard output,
// or the failure line when FILE is not a source it can decode.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "render/tmp_source.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnreadable = 2;
constexpr int kExitUsage = 64;

std::optional<std::vector<uint8_t>> ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: varnello-tmpview FILE\n";
        return kExitUsage;
    }
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(argv[1]);
    if (!bytes) {
        std::cerr << "varnello-tmpview: cannot read " << argv[1] << "\n";
        return kExitUnreadable;
    }
    const std::optional<std::string> text = varnello::render::DecodeTurboMacroProSource(*bytes);
    std::cout << (text ? *text : std::string("Source file could not be parsed.\n"));
    std::cout.flush();
    return kExitOk;
}
