#include "viewer/listed_file.h"

#include "viewer/file_read.h"
#include "viewer/first_block.h"

namespace varnello::viewer {

std::optional<std::vector<uint8_t>> ReadListedFile(const CMyVarnelloDlg& dialog, int row,
                                                   platform::MessageBoxHost& host) {
    const DirRows& rows = dialog.listRows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || rows[row].entry < 0 ||
        static_cast<size_t>(rows[row].entry) >= dialog.listing().entries.size())
        return std::nullopt;
    const ListedEntry& entry = dialog.listing().entries[static_cast<size_t>(rows[row].entry)];
    EntryValues values;
    values.firstTrack = entry.track;
    values.firstSector = entry.sector;
    const FirstBlock check = CheckFirstBlock(dialog.image(), values);
    if (check != FirstBlock::Readable) {
        host.MessageBox(FirstBlockMessage(check), platform::MessageBoxKind::OkError);
        return std::nullopt;
    }
    disk::FileData file;
    const int length = ReadFileChain(dialog.image(), entry.track, entry.sector, file, host);
    if (length <= 0)
        return std::vector<uint8_t>();
    return std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + length);
}

}  // namespace varnello::viewer
