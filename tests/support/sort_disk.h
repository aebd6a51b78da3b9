// A disk whose entries differ in every column of the list, for sorting tests.
#pragma once

#include <string>

#include "support/image_builder.h"

namespace varnello::test {

// Directory order: ZETA, alpha, Beta, notes, open, gone (as the list shows the names).
inline std::string SaveSortDisk() {
    ImageBuilder disk = ImageBuilder::D64();
    const auto file = [&](Block first, int address) {
        const uint8_t bytes[] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                                 0x60};
        disk.WriteChain({first}, bytes);
    };
    file({17, 10}, 0xC000);
    file({10, 0}, 0x0801);
    file({17, 3}, 0x0801);
    file({17, 5}, 0x4f4e);
    file({17, 7}, 0x1000);
    disk.SetEntry(1, 0, {.type = 0x82, .first = {17, 10}, .name = "\xda\xc5\xd4\xc1", .blocks = 4});
    disk.SetEntry(1, 1, {.type = 0x82, .first = {10, 0}, .name = "ALPHA", .blocks = 10});
    disk.SetEntry(1, 2,
                  {.type = 0x82,
                   .first = {17, 3},
                   .name = "\xc2"
                           "ETA",
                   .blocks = 4});
    disk.SetEntry(1, 3, {.type = 0x81, .first = {17, 5}, .name = "NOTES", .blocks = 1});
    disk.SetEntry(1, 4, {.type = 0x02, .first = {17, 7}, .name = "OPEN", .blocks = 2});
    disk.SetEntry(1, 5, {.type = 0x80, .first = {0, 0}, .name = "GONE", .blocks = 0});
    return disk.Save("sort.d64");
}

}  // namespace varnello::test
