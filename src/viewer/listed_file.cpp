#include "viewer/listed_file.h"

#include "disk/directory.h"
#include "viewer/file_read.h"
#include "viewer/first_block.h"

namespace varnello::viewer {

std::optional<std::vector<uint8_t>> ReadListedFile(const CMyVarnelloDlg& dialog, int row,
                                                   platform::MessageBoxHost& host) {
    const DirRows& rows = dialog.listRows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || rows[row].entry < 0 ||
        static_cast<size_t>(rows[row].entry) >= dialog.listing().entries.size())
        return std::nullopt;
    const size_t index = static_cast<size_t>(rows[row].entry);
    const ListedEntry& entry = dialog.listing().entries[index];
    // A 1581 partition is a range of blocks, not a file's chain.
    if (index < dialog.directory().entries.size() &&
        disk::IsPartition(dialog.image(), dialog.directory().entries[index])) {
        host.MessageBox("Nothing to display (partition)", platform::MessageBoxKind::OkError);
        return std::nullopt;
    }
    disk::FileData file;
    if (!entry.track) {
        const disk::ContainerEntry* stored = StoredFileAt(dialog.directory(), entry.offset);
        if (stored == nullptr)
            return std::nullopt;
        const int length = ReadStoredFile(dialog.image(), *stored, file);
        return std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + length);
    }
    EntryValues values;
    values.firstTrack = *entry.track;
    values.firstSector = *entry.sector;
    const FirstBlock check = CheckFirstBlock(dialog.image(), values);
    if (check != FirstBlock::Readable) {
        host.MessageBox(FirstBlockMessage(check, dialog.image(), values),
                        platform::MessageBoxKind::OkError);
        return std::nullopt;
    }
    const int length =
        ReadFileChain(dialog.image(), values.firstTrack, values.firstSector, file, host);
    if (length <= 0)
        return std::vector<uint8_t>();
    return std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + length);
}

}  // namespace varnello::viewer
