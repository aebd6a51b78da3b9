// Checking a PNG file as a reader takes it apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnello::test {

// The signature, chunks whose CRCs hold, an IHDR of 8-bit RGB and IDAT data that inflates to a
// filter byte and three bytes a pixel for each row; failures are reported as test failures.
// The picture's size goes to `width` and `height` where given, and its pixels (three bytes each,
// row after row) to `rgb`, for pictures whose rows are not filtered.
void ExpectPng(const std::string& png, uint32_t* width = nullptr, uint32_t* height = nullptr,
               std::vector<uint8_t>* rgb = nullptr);

}  // namespace varnello::test
