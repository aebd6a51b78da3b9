#include "viewer/file_read.h"

#include <algorithm>

#include "disk/containers.h"
#include "disk/convert_file.h"
#include "platform/text.h"

namespace varnello::viewer {

const char* SectorErrorText(disk::SectorError error) {
    switch (error) {
        case disk::SectorError::HeaderNotFound:
            return "header block not found";
        case disk::SectorError::HeaderChecksum:
            return "header block checksum wrong";
        case disk::SectorError::DataNotFound:
            return "data block not found";
        case disk::SectorError::DataChecksum:
            return "data block checksum wrong";
        case disk::SectorError::BadCode:
            return "data block holds an invalid GCR code";
        case disk::SectorError::Error20:
            return "error 20, header block not found";
        case disk::SectorError::Error21:
            return "error 21, no sync mark";
        case disk::SectorError::Error22:
            return "error 22, data block not found";
        case disk::SectorError::Error23:
            return "error 23, data block checksum wrong";
        case disk::SectorError::Error27:
            return "error 27, header block checksum wrong";
        case disk::SectorError::Error29:
            return "error 29, disk ID mismatch";
        case disk::SectorError::Error74:
            return "error 74, drive not ready";
        case disk::SectorError::NotInPack:
            return "not in the Zipcode files";
        case disk::SectorError::PackRecordDamaged:
            return "its record in the Zipcode file is damaged";
        case disk::SectorError::None:
            break;
    }
    return "";
}

std::string UnreadableBlockText(int track, int sector, disk::SectorError error) {
    return platform::Format("Track %d, sector %d could not be read: %s", track, sector,
                            SectorErrorText(error));
}

std::string ChainEndMessage(const disk::ChainRead& read) {
    switch (read.end) {
        case disk::ChainEnd::BadLink:
            return "Error reading file!\n\nInvalid track/sector.\n\nData may be inaccurate or "
                   "incomplete.";
        case disk::ChainEnd::RepeatedBlock:
            return "Error reading file!\n\nA duplicate track/sector was encountered\nwhile "
                   "reading the file.\n\nThis would cause an infinite loop and\nthe read "
                   "operation has been aborted\n\nData may be inaccurate or incomplete.";
        case disk::ChainEnd::Unreadable:
            return "Error reading file!\n\n" +
                   UnreadableBlockText(read.track, read.sector, read.error) +
                   ".\n\nData may be inaccurate or incomplete.";
        case disk::ChainEnd::LastBlock:
            break;
    }
    return "";
}

disk::ChainRead ReadFileChain(const disk::DiskImage& image, int firstTrack, int firstSector,
                              disk::FileData& file, platform::MessageBoxHost& host) {
    const disk::ChainRead read = disk::ReadFileChain(image, firstTrack, firstSector, file);
    if (read.end != disk::ChainEnd::LastBlock)
        host.MessageBox(ChainEndMessage(read), platform::MessageBoxKind::OkWarning);
    return read;
}

std::optional<int> ReadStoredGeosRecords(const disk::DiskImage& image, disk::FileData& file) {
    if (image.format != disk::ImageFormat::Cvt)
        return std::nullopt;
    const std::optional<std::vector<uint8_t>> records = disk::ConvertFileRecords(image.bytes);
    if (!records)
        return std::nullopt;
    if (file.bytes.size() < records->size())
        file.bytes.resize(records->size());
    std::copy(records->begin(), records->end(), file.bytes.begin());
    file.length = static_cast<int>(records->size());
    return file.length;
}

StoredFileRead ReadStoredFile(const disk::DiskImage& image, const disk::ContainerEntry& stored,
                              disk::FileData& file) {
    const disk::ContainerFileRead read = disk::ReadContainerFile(image.bytes, stored);
    if (read.check != disk::FileDecode::Decoded)
        return {0, read.check};
    const std::vector<uint8_t>& bytes = read.bytes;
    if (file.bytes.size() < bytes.size())
        file.bytes.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.bytes.begin());
    file.length = static_cast<int>(bytes.size());
    return {file.length, disk::FileDecode::Decoded};
}

std::string StoredFileMessage(disk::FileDecode check) {
    switch (check) {
        case disk::FileDecode::UnknownMethod:
            return "Cannot unpack the file: the archive packs it in a way Varnello does not read";
        case disk::FileDecode::Damaged:
            return "Cannot unpack the file: its packed data is damaged or cut short";
        case disk::FileDecode::TooLong:
            return "Cannot unpack the file: the archive gives it a length beyond any disk's file";
        case disk::FileDecode::BadChecksum:
            return "Cannot unpack the file: its checksum is wrong";
        case disk::FileDecode::Decoded:
            break;
    }
    return "";
}

}  // namespace varnello::viewer
