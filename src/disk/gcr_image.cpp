#include "disk/gcr_image.h"

namespace varnello::disk {

const char* SectorErrorText(SectorError) {
    return "";
}
GcrDisk DecodeGcrImage(std::span<const uint8_t>) {
    GcrDisk d;
    d.check = GcrCheck::BadSignature;
    return d;
}

}  // namespace varnello::disk
