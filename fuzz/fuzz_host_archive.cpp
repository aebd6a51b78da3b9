// A host archive read through our layer: the walk of its members, the images it holds and each
// image listed, as `ls` reads them.
//
// Input: an option byte (bits 0-2: the archive's kind by its name: zip, 7z, tar, tar.gz, lha,
// d64.gz, prg.bz2, t64.xz), then the archive's bytes, written to a file of that name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "viewer/archive_images.h"
#include "viewer/collection_search.h"
#include "viewer/image_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    constexpr const char* kNames[] = {"a.zip", "a.7z",     "a.tar",     "a.tar.gz",
                                      "a.lha", "a.d64.gz", "a.prg.bz2", "a.t64.xz"};
    static const std::string folder = "/tmp/fuzz-archive-" + std::to_string(getpid());
    static const bool made = mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
    if (!made)
        return 0;
    const std::string path = folder + "/" + kNames[bytes[0] & 7];
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return 0;
    const bool written = write(fd, bytes + 1, size - 1) == static_cast<ssize_t>(size - 1);
    close(fd);
    if (written) {
        // A reader of its own each time: the walk is kept by path, size and change time, and
        // two inputs of one size may share those.
        viewer::ImageFiles reader;
        viewer::ReadAnyway events;
        viewer::ImageListing listing;
        for (const std::string& image : viewer::ImagesAt(path, reader).images)
            viewer::ListImage(image, reader, events, listing);
    }
    unlink(path.c_str());
    return 0;
}
