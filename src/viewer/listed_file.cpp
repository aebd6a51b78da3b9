#include "viewer/listed_file.h"

#include "disk/block_use.h"
#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/geos_convert.h"
#include "platform/text.h"
#include "render/geos_info.h"
#include "viewer/file_read.h"
#include "viewer/first_block.h"
#include "viewer/geos_file.h"
#include "viewer/safe_name.h"

namespace varnello::viewer {

namespace {

// The listed entry of a row, or nothing when the row names none.
std::optional<size_t> EntryIndex(const CMyVarnelloDlg& dialog, int row) {
    const DirRows& rows = dialog.listRows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || rows[row].entry < 0 ||
        static_cast<size_t>(rows[row].entry) >= dialog.listing().entries.size() ||
        static_cast<size_t>(rows[row].entry) >= dialog.directory().entries.size())
        return std::nullopt;
    return static_cast<size_t>(rows[row].entry);
}

// A disk directory entry's name starts 5 bytes into its 32; the REL record length is its
// byte 0x17.
constexpr int kRecordLengthAfterName = 0x17 - 0x05;

}  // namespace

const ListedEntry* ListedEntryOf(const CMyVarnelloDlg& dialog, int row) {
    const std::optional<size_t> index = EntryIndex(dialog, row);
    return index ? &dialog.listing().entries[*index] : nullptr;
}

std::optional<ListedFileBytes> ReadListedFile(const CMyVarnelloDlg& dialog, int row,
                                              platform::MessageBoxHost& host) {
    const std::optional<size_t> found = EntryIndex(dialog, row);
    if (!found)
        return std::nullopt;
    return ReadEntryFile(dialog.image(), dialog.directory(), dialog.listing(), *found, host);
}

std::optional<ListedFileBytes> ReadEntryFile(const disk::DiskImage& image,
                                             const disk::Directory& directory,
                                             const ImageListing& listing, size_t index,
                                             platform::MessageBoxHost& host) {
    if (index >= listing.entries.size() || index >= directory.entries.size())
        return std::nullopt;
    const ListedEntry& entry = listing.entries[index];
    // A 1581 or CMD FD partition is a range of blocks, not a file's chain; a native
    // partition's sub-directory is a header and directory blocks.
    const disk::DirectoryEntry& listed = directory.entries[index];
    if (disk::IsPartition(image, listed) || listed.partition) {
        host.MessageBox("Nothing to display (partition)", platform::MessageBoxKind::OkError);
        return std::nullopt;
    }
    if (listed.nativeDirectory) {
        host.MessageBox("Nothing to display (sub-directory)", platform::MessageBoxKind::OkError);
        return std::nullopt;
    }
    disk::FileData file;
    if (const auto& stored = listed.stored) {
        const StoredFileRead read = ReadStoredFile(image, *stored, file);
        if (read.check != disk::FileDecode::Decoded) {
            host.MessageBox(StoredFileMessage(read.check), platform::MessageBoxKind::OkError);
            return std::nullopt;
        }
        return ListedFileBytes{{file.bytes.begin(), file.bytes.begin() + read.length}};
    }
    if (!entry.track || !entry.sector)
        return std::nullopt;
    const int track = *entry.track;
    const int sector = *entry.sector;
    const FirstBlock check = CheckChainStart(image, track, sector);
    if (check != FirstBlock::Readable) {
        host.MessageBox(FirstBlockMessage(check, image, track, sector),
                        platform::MessageBoxKind::OkError);
        return std::nullopt;
    }
    const disk::ChainRead read = ReadFileChain(image, track, sector, file, host);
    ListedFileBytes out;
    out.readError = read.end == disk::ChainEnd::Unreadable;
    if (read.length > 0)
        out.bytes.assign(file.bytes.begin(), file.bytes.begin() + read.length);
    return out;
}

std::optional<int> HeldBlocksOf(const CMyVarnelloDlg& dialog, int row) {
    const std::optional<size_t> index = EntryIndex(dialog, row);
    if (!index || !dialog.image().loaded)
        return std::nullopt;
    const std::optional<disk::HeldBlocks> held =
        disk::CountHeldBlocks(dialog.image(), dialog.directory().entries[*index]);
    return held ? std::optional<int>(held->blocks) : std::nullopt;
}

std::string BlockCountWarning(const CMyVarnelloDlg& dialog, int row) {
    const std::optional<size_t> index = EntryIndex(dialog, row);
    if (!index || !dialog.image().loaded)
        return {};
    const disk::DirectoryEntry& entry = dialog.directory().entries[*index];
    const std::optional<disk::HeldBlocks> held = disk::CountHeldBlocks(dialog.image(), entry);
    if (!held || held->unreadable || held->blocks == entry.blocks)
        return {};
    return platform::Format(
        entry.blocks == 1 ? "%d block listed, %d in the file" : "%d blocks listed, %d in the file",
        entry.blocks, held->blocks);
}

std::optional<CMyVarnelloDlg::FileOut> ReadFileOut(const CMyVarnelloDlg& dialog, int row,
                                                   platform::MessageBoxHost& host) {
    const std::optional<size_t> index = EntryIndex(dialog, row);
    if (!index)
        return std::nullopt;
    const ListedEntry& entry = dialog.listing().entries[*index];
    // A GEOS Convert file's one file leaves it as the Convert file it came in.
    if (dialog.image().format == disk::ImageFormat::Cvt) {
        const std::vector<uint8_t>& bytes = dialog.image().bytes;
        return CMyVarnelloDlg::FileOut{SafeStem(entry.name) + ".cvt",
                                       std::string(bytes.begin(), bytes.end()), true, false};
    }
    // A first block that cannot be read gets the views' message from ReadListedFile.
    if (entry.track && CheckChainStart(dialog.image(), *entry.track, entry.sector.value_or(0)) ==
                           FirstBlock::Readable) {
        if (const std::optional<disk::ConvertedFile> converted =
                disk::ConvertGeosFile(dialog.image(), dialog.directory().entries[*index])) {
            if (converted->read.end != disk::ChainEnd::LastBlock)
                host.MessageBox(ChainEndMessage(converted->read),
                                platform::MessageBoxKind::OkWarning);
            return CMyVarnelloDlg::FileOut{
                SafeStem(entry.name) + ".cvt",
                std::string(converted->bytes.begin(), converted->bytes.end()), true,
                converted->read.end == disk::ChainEnd::Unreadable};
        }
    }
    const std::optional<ListedFileBytes> file = ReadListedFile(dialog, row, host);
    if (!file)
        return std::nullopt;
    return CMyVarnelloDlg::FileOut{SafeFileName(entry),
                                   std::string(file->bytes.begin(), file->bytes.end()), false,
                                   file->readError};
}

std::optional<GeosFileFacts> GeosFactsOf(const CMyVarnelloDlg& dialog, int row) {
    const std::optional<size_t> index = EntryIndex(dialog, row);
    if (!index || !dialog.listing().entries[*index].geos)
        return std::nullopt;
    const std::optional<GeosFile> file =
        ReadGeosFile(dialog.image(), dialog.directory().entries[*index]);
    if (!file)
        return std::nullopt;
    const std::optional<render::GeosInfo> info =
        render::ReadGeosInfo(file->parts.entry, file->parts.info);
    if (!info)
        return std::nullopt;
    GeosFileFacts facts{info->className, info->author, info->description,
                        info->geosType,  info->vlir,   std::nullopt};
    if (info->date) {
        std::string date = render::GeosDateText(*info->date);
        date[10] = 'T';
        facts.date = std::move(date);
    }
    return facts;
}

std::string Pc64Header(const CMyVarnelloDlg& dialog, int row) {
    const std::optional<size_t> index = EntryIndex(dialog, row);
    if (!index)
        return {};
    const disk::DirectoryEntry& entry = dialog.directory().entries[*index];
    std::string header("C64File");
    header += '\0';  // the signature ends with a zero byte
    for (const uint8_t byte : entry.name) {
        header += static_cast<char>(byte == 0xA0 ? 0 : byte);
    }
    header += '\0';
    int recordLength = 0;
    if ((entry.type & 7) == 4) {
        recordLength =
            entry.stored
                ? entry.stored->recordLength
                : dialog.image().Byte(static_cast<uint64_t>(entry.offset) + kRecordLengthAfterName);
    }
    header += static_cast<char>(recordLength & 0xFF);
    return header;
}

std::string Pc64Extension(const ListedEntry& entry, int n) {
    const std::string type = entry.type ? *entry.type : "";
    const char letter = type == "seq"   ? 's'
                        : type == "usr" ? 'u'
                        : type == "rel" ? 'r'
                        : type == "del" ? 'd'
                                        : 'p';
    const char digits[3] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10),
                            0};
    return std::string(".") + letter + digits;
}

}  // namespace varnello::viewer
