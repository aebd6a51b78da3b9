// Showing a selected GEOS file: its info page, a GeoWrite document or text scrap as text in the
// PETSCII view, and the records of the text files as GEOS text.
#include "disk/directory.h"
#include "disk/file_chain.h"
#include "platform/text.h"
#include "render/geos_info.h"
#include "render/geos_pictures.h"
#include "render/geowrite.h"
#include "viewer/file_pictures.h"
#include "viewer/file_read.h"
#include "viewer/geos_file.h"
#include "viewer/geos_info_page.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

constexpr unsigned kTextViews = 1u << ViewHex | 1u << ViewPetscii | 1u << ViewScrCode;

// GEOS files shown as text in the swapped character set, their records where they have them:
// System files (4) and Application data (7).
bool IsGeosTextFile(uint8_t geosType) {
    return geosType == 4 || geosType == 7;
}

// The plain text of a GeoWrite document or text scrap; nothing for any other file.
std::optional<std::string> DocumentText(const GeosFile& file, const render::GeosInfo& info) {
    if (file.parts.records && render::IsGeoWriteClass(info.className))
        return render::GeoWritePlainText(
            render::DecodeGeoWrite(file.parts.recordList, info.className));
    if (!file.parts.records && render::IsTextScrapClass(info.className))
        return render::GeoWritePlainText(render::DecodeTextScrap(file.parts.data));
    return std::nullopt;
}

bool HasClass(const std::string& className, std::string_view prefix) {
    return className.size() >= prefix.size() &&
           platform::EqualsIgnoringCase(className.substr(0, prefix.size()), prefix);
}

// The picture of a GeoPaint document, a Photo Scrap or a Photo Album; nothing for any other file.
std::optional<render::IndexedPicture> DocumentPicture(const GeosFile& file,
                                                      const render::GeosInfo& info) {
    if (file.parts.records && HasClass(info.className, "Paint Image"))
        return render::DecodeGeoPaint(file.parts.recordList);
    if (file.parts.records && HasClass(info.className, "Photo Album"))
        return render::DecodePhotoAlbum(file.parts.recordList);
    if (!file.parts.records && HasClass(info.className, "Photo Scrap"))
        return render::DecodePhotoScrap(file.parts.data);
    return std::nullopt;
}

}  // namespace

bool CMyVarnelloDlg::ShowGeosFile(const disk::DirectoryEntry& entry, const ListedEntry& listed) {
    // The text views keep the message; the browser shows the file's info where it has one.
    ShowMessagePage(platform::Format("GEOS File (%s). Unable to display.", listed.geos->c_str()),
                    false);
    const std::optional<GeosFile> file = ReadGeosFile(*m_image, entry);
    const std::optional<render::GeosInfo> info =
        file ? render::ReadGeosInfo(file->parts.entry, file->parts.info) : std::nullopt;
    if (info) {
        ShowHtmlPage(GeosInfoPage(*info, listed.name, *listed.geos), false);
        m_nViewMode = ViewBasic;
    }
    std::optional<std::string> text = info ? DocumentText(*file, *info) : std::nullopt;
    // A picture document opens in the picture view, its info a click away.
    std::optional<render::IndexedPicture> picture =
        info ? DocumentPicture(*file, *info) : std::nullopt;
    const auto showPicture = [&] {
        m_picture = std::make_unique<render::IndexedPicture>(std::move(*picture));
        m_pending.views |= 1u << ViewPicture;
        m_pending.documentPicture = true;
        m_nViewMode = ViewPicture;
        m_strStatus = PictureStatus(*m_picture);
    };
    if (!IsGeosTextFile(entry.geosType) && !text) {
        if (picture) {
            m_pending = {};
            showPicture();
        }
        if (info)
            ShowChosenView();
        return true;
    }
    // The records, or a sequential document's data, for the hex dump and the ScrCode view.
    std::optional<int> length;
    if (text && !file->parts.records) {
        const std::span<const uint8_t> data = file->parts.data;
        if (m_fileData->bytes.size() < data.size())
            m_fileData->bytes.resize(data.size());
        std::copy(data.begin(), data.end(), m_fileData->bytes.begin());
        m_fileData->length = static_cast<int>(data.size());
        length = m_fileData->length;
    } else {
        length = entry.stored ? ReadStoredGeosRecords(*m_image, *m_fileData)
                              : disk::ReadGeosRecords(*m_image, entry.firstTrack, entry.firstSector,
                                                      *m_fileData);
    }
    if (!length)
        return false;  // a sequential text file: shown as any other
    m_pending = {.views = kTextViews,
                 .count = *length,
                 .noLoadAddress = true,
                 .swappedPetscii = true,
                 .documentText = text.has_value()};
    m_strDocumentText = text ? std::move(*text) : std::string();
    m_fileTextViews = m_pending.views;
    m_nViewMode = ViewPetscii;
    if (picture)
        showPicture();
    ShowChosenView();
    return true;
}

}  // namespace varnello::viewer
