#include "disk/containers.h"

namespace varnello::disk {

Container ReadContainer(ContainerKind kind, std::span<const uint8_t>, std::string_view) {
    Container c;
    c.kind = kind;
    c.check = ContainerCheck::BadSignature;
    return c;
}

}  // namespace varnello::disk
