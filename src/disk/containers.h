// STUB until the containers branch is merged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::disk {

enum class ContainerKind { T64, Lynx, P00, Prg };
enum class ContainerCheck { Read, TooSmall, BadSignature, NoEntries };

struct ContainerEntry {
    std::array<uint8_t, 16> name{};
    uint8_t type = 0x82;
    uint64_t dataOffset = 0;
    uint64_t dataLength = 0;
    std::optional<int> loadAddress;
    bool loadAddressInData = true;
    bool endCorrected = false;
    int recordLength = 0;
    int blocks = 0;
};
struct Container {
    ContainerCheck check = ContainerCheck::Read;
    ContainerKind kind = ContainerKind::Prg;
    std::vector<uint8_t> name;
    std::vector<ContainerEntry> entries;
    std::string problem;
};
Container ReadContainer(ContainerKind kind, std::span<const uint8_t> file,
                        std::string_view fileName);

}  // namespace varnello::disk
