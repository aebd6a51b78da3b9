// The bytes of a listed file, for tools that write them out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/message_box.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

// Reads the file of row `row` of the list from its entry's first track and sector, as the views
// read it. Nothing, after the message of the views, when the first block cannot be read; a
// broken chain gives its warning through `host` and the bytes read up to the break.
std::optional<std::vector<uint8_t>> ReadListedFile(const CMyVarnelloDlg& dialog, int row,
                                                   platform::MessageBoxHost& host);

}  // namespace varnello::viewer
