// Reading a file's bytes with the warnings the window shows when its chain is broken.
#pragma once

#include <optional>
#include <string>

#include "disk/containers.h"
#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/file_chain.h"
#include "disk/sector_error.h"
#include "platform/message_box.h"

namespace varnello::viewer {

// Why a block could not be read, in a few words: a G64's or G71's decoding, or the drive's
// error a D64's or D71's error byte records.
const char* SectorErrorText(disk::SectorError error);

// "Track 17, sector 3 could not be read: data block checksum wrong"
std::string UnreadableBlockText(int track, int sector, disk::SectorError error);

// The message box for a chain that ended at a bad link, a repeated block or a block that cannot
// be read; empty otherwise.
std::string ChainEndMessage(const disk::ChainRead& read);

// disk::ReadFileChain, warning through `host` when the chain ends early.
disk::ChainRead ReadFileChain(const disk::DiskImage& image, int firstTrack, int firstSector,
                              disk::FileData& file, platform::MessageBoxHost& host);

// A GEOS Convert file's records into `file`, as ReadGeosRecords gathers a record file's from a
// disk; their length, or nothing when the image is no Convert file of a record file.
std::optional<int> ReadStoredGeosRecords(const disk::DiskImage& image, disk::FileData& file);

struct StoredFileRead {
    int length = 0;
    disk::FileDecode check = disk::FileDecode::Decoded;
};

// Copies a container's file into `file`, load address first, decoding an archive's packed
// file; on failure `file` is left as it was.
StoredFileRead ReadStoredFile(const disk::DiskImage& image, const disk::ContainerEntry& stored,
                              disk::FileData& file);

// Why a container's file could not be read, in one line; empty when it was read.
std::string StoredFileMessage(disk::FileDecode check);

}  // namespace varnello::viewer
