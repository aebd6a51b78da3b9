#include "viewer/file_read.h"

namespace varnello::viewer {

const char* ChainEndMessage(disk::ChainEnd end) {
    switch (end) {
        case disk::ChainEnd::BadLink:
            return "Error reading file!\n\nInvalid track/sector.\n\nData may be inaccurate or "
                   "incomplete.";
        case disk::ChainEnd::RepeatedBlock:
            return "Error reading file!\n\nA duplicate track/sector was encountered\nwhile "
                   "reading the file.\n\nThis would cause an infinite loop and\nthe read "
                   "operation has been aborted\n\nData may be inaccurate or incomplete.";
        case disk::ChainEnd::LastBlock:
            break;
    }
    return "";
}

int ReadFileChain(const disk::DiskImage& image, int firstTrack, int firstSector,
                  disk::FileData& file, platform::MessageBoxHost& host) {
    const disk::ChainRead read = disk::ReadFileChain(image, firstTrack, firstSector, file);
    if (read.end != disk::ChainEnd::LastBlock)
        host.MessageBox(ChainEndMessage(read.end), platform::MessageBoxKind::OkWarning);
    return read.length;
}

}  // namespace varnello::viewer
