// Builds Turbo Macro Pro saved sources from tokenised lines, for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnello::render::test {

struct TmpLine {
    uint8_t flags;               // 0x80 instruction, 0x40 label before it; the length is added
    std::vector<uint8_t> bytes;  // the line's tokens; none for an empty line
};

// The whole file, load address first. `labels` are the names of indexes 1, 2, ...: index 0
// is the unused label every saved source has.
inline std::vector<uint8_t> BuildTmpSource(const std::vector<TmpLine>& lines,
                                           const std::vector<std::string>& labels) {
    std::vector<uint8_t> file(0x100, 0);
    file[0] = 0x09;
    file[1] = 0x27;
    file[2] = 0x7F;
    const size_t labelCount = labels.size() + 1;
    file[4] = static_cast<uint8_t>(labelCount);
    file[5] = static_cast<uint8_t>(labelCount >> 8);
    file[0x12] = static_cast<uint8_t>(lines.size() - 1);
    file[0x13] = static_cast<uint8_t>((lines.size() - 1) >> 8);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        file.insert(file.end(), line->bytes.begin(), line->bytes.end());
    file.push_back(0xF4);
    for (char c : std::string("TURBO"))
        file.push_back(static_cast<uint8_t>(c));
    for (const TmpLine& line : lines)
        file.push_back(static_cast<uint8_t>(line.flags | line.bytes.size()));
    file.insert(file.end(), 96, 0);
    file.push_back(0xC5);  // label 0: "E"
    for (const std::string& label : labels) {
        for (size_t i = 0; i < label.size(); ++i) {
            const auto upper = static_cast<uint8_t>(
                label[i] >= 'a' && label[i] <= 'z' ? label[i] - 0x20 : label[i]);
            file.push_back(i + 1 == label.size() ? (upper | 0x80) : upper);
        }
    }
    return file;
}

}  // namespace varnello::render::test
