// The bytes of a listed file, for tools that write them out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

// The listed entry of row `row` of the list, or null when the row names none.
const ListedEntry* ListedEntryOf(const CMyVarnelloDlg& dialog, int row);

// A listed file's bytes as read for writing out.
struct ListedFileBytes {
    std::vector<uint8_t> bytes;
    // The chain crossed a block that cannot be read: the bytes end before it.
    bool readError = false;
};

// For reading files whose messages nobody wants: a file that cannot be read has no bytes.
class NoMessages : public platform::MessageBoxHost {
  public:
    platform::MessageBoxAnswer MessageBox(const std::string&, platform::MessageBoxKind) override {
        return platform::MessageBoxAnswer::Ok;
    }
};

// Reads the file of row `row` of the list from its entry's first track and sector, following
// the chain also from the directory track. Nothing, after the message of the views, when the
// first block cannot be read; a broken chain gives its warning through `host` and the bytes
// read up to the break.
std::optional<ListedFileBytes> ReadListedFile(const CMyVarnelloDlg& dialog, int row,
                                              platform::MessageBoxHost& host);

// ReadListedFile for entry `index` of a directory read from `image`, `listing` its list.
std::optional<ListedFileBytes> ReadEntryFile(const disk::DiskImage& image,
                                             const disk::Directory& directory,
                                             const ImageListing& listing, size_t index,
                                             platform::MessageBoxHost& host);

// The blocks the file of row `row` holds along its chains; none for a row without a chain (a
// container's file, a partition, first track 0).
std::optional<int> HeldBlocksOf(const CMyVarnelloDlg& dialog, int row);

// "13 blocks listed, 9 in the file" when the directory's count of row `row` disagrees with the
// blocks its file holds; empty when they agree, the row has no chain or a block of it cannot be
// read (that error is the one reported).
std::string BlockCountWarning(const CMyVarnelloDlg& dialog, int row);

// The file of row `row` as it leaves the image for a host file: a GEOS file as a Convert file
// under its safe stem and ".cvt", any other as ReadListedFile reads it under SafeFileName. A
// broken chain gives its warning through `host` and the bytes read up to the break; nothing,
// after the views' message, when the file cannot be read.
std::optional<CMyVarnelloDlg::FileOut> ReadFileOut(const CMyVarnelloDlg& dialog, int row,
                                                   platform::MessageBoxHost& host);

// The file info of a GEOS file, as machine output carries it.
struct GeosFileFacts {
    std::string className;
    std::string author;
    std::string description;  // lines ended by "\n"
    int geosType = 0;
    bool vlir = false;
    std::optional<std::string> date;  // "1988-12-24T13:05"; none when the bytes are no date
};

// The info of the GEOS file of row `row`; nothing for a row whose file is no GEOS file or has
// no info block that can be read.
std::optional<GeosFileFacts> GeosFactsOf(const CMyVarnelloDlg& dialog, int row);

// The 26-byte header of a PC64 file (.p00, .s00, ...) that keeps the exact Commodore name of
// row `row`: "C64File" and a 0, the 16 name bytes with the 0xA0 padding as 0, a 0, and the
// record length of a REL file (0 for the others). Empty for a row that names no entry.
std::string Pc64Header(const CMyVarnelloDlg& dialog, int row);

// The extension of the n-th PC64 file of a type (0 to 99): ".p00", ".s01", ".u02", ".r03";
// ".d" for del and ".p" for kinds without a type of their own.
std::string Pc64Extension(const ListedEntry& entry, int n);

}  // namespace varnello::viewer
