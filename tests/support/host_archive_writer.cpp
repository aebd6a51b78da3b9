#include "support/host_archive_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace varnello::test {

bool WriteHostArchive(const std::string& path, const std::string& kind,
                      const std::vector<ArchiveMemberFile>& members,
                      const std::string& passphrase) {
    const std::unique_ptr<archive, int (*)(archive*)> a(archive_write_new(), archive_write_free);
    int set = ARCHIVE_OK;
    if (kind == "zip") {
        set = archive_write_set_format_zip(a.get());
        if (!passphrase.empty() && set == ARCHIVE_OK) {
            set = archive_write_set_options(a.get(), "zip:encryption=zipcrypt");
            if (set == ARCHIVE_OK)
                set = archive_write_set_passphrase(a.get(), passphrase.c_str());
        }
    } else if (kind == "7z") {
        set = archive_write_set_format_7zip(a.get());
    } else if (kind.starts_with("tar")) {
        set = archive_write_set_format_pax_restricted(a.get());
    } else {
        set = archive_write_set_format_raw(a.get());
    }
    const std::string filter = kind.substr(kind.find('.') + 1);
    if (set == ARCHIVE_OK && (kind == "gz" || filter == "gz"))
        set = archive_write_add_filter_gzip(a.get());
    else if (set == ARCHIVE_OK && (kind == "bz2" || filter == "bz2"))
        set = archive_write_add_filter_bzip2(a.get());
    else if (set == ARCHIVE_OK && (kind == "xz" || filter == "xz"))
        set = archive_write_add_filter_xz(a.get());
    if (set != ARCHIVE_OK || archive_write_open_filename(a.get(), path.c_str()) != ARCHIVE_OK)
        return false;
    for (const ArchiveMemberFile& member : members) {
        const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                             archive_entry_free);
        archive_entry_set_pathname(entry.get(), member.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.bytes.size()));
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(a.get(), member.bytes.data(), member.bytes.size()) !=
                static_cast<la_ssize_t>(member.bytes.size()))
            return false;
    }
    return archive_write_close(a.get()) == ARCHIVE_OK;
}

}  // namespace varnello::test
