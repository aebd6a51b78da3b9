#include "support/container_writer.h"

namespace varnello::test {

namespace {

void PutLe(std::string& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string T64Bytes(const std::string& tapeName, const std::vector<TapeFile>& files) {
    constexpr size_t kHeader = 64;
    constexpr size_t kEntry = 32;
    std::string out(kHeader + kEntry * files.size(), '\0');
    const std::string signature = "C64S tape image file";
    out.replace(0, signature.size(), signature);
    PutLe(out, 0x20, 0x0101, 2);  // version
    PutLe(out, 0x22, static_cast<uint32_t>(files.size()), 2);
    PutLe(out, 0x24, static_cast<uint32_t>(files.size()), 2);
    std::string name = tapeName.substr(0, 24);
    name.resize(24, ' ');
    out.replace(0x28, 24, name);
    for (size_t i = 0; i < files.size(); ++i) {
        const TapeFile& file = files[i];
        const size_t entry = kHeader + kEntry * i;
        // The load address is kept in the entry; the tape holds the bytes after it.
        const uint32_t start = static_cast<uint8_t>(file.bytes.at(0)) |
                               static_cast<uint32_t>(static_cast<uint8_t>(file.bytes.at(1))) << 8;
        out[entry] = 1;  // a normal tape file
        out[entry + 1] = static_cast<char>(file.type);
        PutLe(out, entry + 2, start, 2);
        PutLe(out, entry + 4, static_cast<uint32_t>(start + file.bytes.size() - 2), 2);
        for (size_t c = 0; c < 16; ++c)
            out[entry + 16 + c] = static_cast<char>(c < file.name.size() ? file.name[c] : ' ');
        if (file.sameDataAs >= 0) {
            const size_t earlier = kHeader + kEntry * static_cast<size_t>(file.sameDataAs);
            out.replace(entry + 8, 4, out.substr(earlier + 8, 4));
            continue;
        }
        PutLe(out, entry + 8, static_cast<uint32_t>(out.size()), 4);
        out += file.bytes.substr(2);
    }
    return out;
}

std::string P00Bytes(const std::vector<uint8_t>& name, const std::string& bytes) {
    std::string out = std::string("C64File", 7) + '\0';
    for (size_t c = 0; c < 16; ++c)
        out += static_cast<char>(c < name.size() ? name[c] : 0xA0);
    out += '\0';  // end of the name
    out += '\0';  // record length: not a relative file
    return out + bytes;
}

}  // namespace varnello::test
