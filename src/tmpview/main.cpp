// varnello-tmpview FILE: writes the text of a Turbo Macro Pro saved source to standard output,
// or the failure line when FILE is not a source it can decode.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/tmp_source.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnreadable = 2;
constexpr int kExitUsage = 64;

// Plain C reads: a directory or a device error reports through ferror, never throws.
std::optional<std::vector<uint8_t>> ReadWholeFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "varnello-tmpview " VARNELLO_VERSION "\n";
        return kExitOk;
    }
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
