// Reading a file's chain of blocks with the warnings the window shows when the chain is broken.
#pragma once

#include "disk/disk_image.h"
#include "disk/file_chain.h"
#include "platform/message_box.h"

namespace varnello::viewer {

// The message box for a chain that ended at a bad link or a repeated block; empty otherwise.
const char* ChainEndMessage(disk::ChainEnd end);

// disk::ReadFileChain, warning through `host` when the chain ends early. Returns the length.
int ReadFileChain(const disk::DiskImage& image, int firstTrack, int firstSector,
                  disk::FileData& file, platform::MessageBoxHost& host);

}  // namespace varnello::viewer
