// varnello-thumbnailer: a picture of an image's directory for file managers, drawn as the
// machine lists it, written as a PNG file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/glyph_font.h"
#include "platform/png.h"
#include "thumbnailer/directory_screen.h"
#include "thumbnailer/picture.h"
#include "thumbnailer/usage_table.h"
#include "viewer/archive_images.h"
#include "viewer/image_listing.h"
#include "viewer/loose_picture.h"

namespace {

using namespace varnello;

constexpr int kUsageError = 64;
constexpr int kMaxSize = 4096;
// A file manager waits for the picture: the fastest compression, which costs a few hundred bytes.
constexpr int kPngLevel = 1;

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: varnello-thumbnailer -s SIZE INPUT OUTPUT\n"
                 "       varnello-thumbnailer --help | --version\n"
                 "Writes a PNG picture of the directory of the disk image INPUT as the machine "
                 "lists it,\n"
                 "its longer side SIZE pixels (1-4096), to OUTPUT. Exit status 1 when INPUT cannot "
                 "be read\n"
                 "(no OUTPUT is written), 64 for a wrong command line.\n"
                 "Glyphs come from the Unifont fonts in %s (or $VARNELLO_UNIFONT_DIR);\n"
                 "a character missing from them is drawn as a filled cell.\n\n",
                 platform::kDefaultUnifontFolder);
    for (const platform::UsageOption& row : thumbnailer::kOptions) {
        const std::string term = std::string(row.name) + (*row.argument ? " " : "") + row.argument;
        std::fputs(platform::UsageRow(term, row.text, thumbnailer::kUsageColumn).c_str(), out);
    }
}

// A thumbnail shows what can be read: doubtful images are read all the same.
class AnswerYes : public viewer::ImageEvents {
  public:
    bool Report(const viewer::ImageEvent&) override { return true; }
};

int Usage(const char* problem) {
    if (problem)
        std::fprintf(stderr, "varnello-thumbnailer: %s\n", problem);
    PrintUsage(stderr);
    return kUsageError;
}

// Writes `bytes` to a temporary file beside `path` and renames it there, so that a reader
// never sees half a picture.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    const size_t slash = path.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
        ".varnello-thumbnail-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == bytes.size() && fchmod(fd, 0644) == 0 && close(fd) == 0 &&
                    rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

// The bytes of a loose file, at most as many as a picture format needs.
std::vector<uint8_t> ReadWhole(const std::string& path, const platform::ImageReader& reader) {
    constexpr uint64_t kLargestPicture = uint64_t{64} * 1024;
    const std::optional<uint64_t> size = reader.RegularFileSize(path);
    if (!size || *size > kLargestPicture)
        return {};
    std::vector<uint8_t> bytes(*size);
    if (!reader.Read(path, 0, bytes))
        return {};
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    std::string input;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("varnello-thumbnailer %s\n", VARNELLO_VERSION);
            return 0;
        }
        if (arg == "-s" || arg == "--size") {
            if (++i == argc)
                return Usage("-s needs a size");
            char* end = nullptr;
            const long value = std::strtol(argv[i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || value < 1 || value > kMaxSize)
                return Usage("the size must be a number from 1 to 4096");
            size = static_cast<int>(value);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return Usage("too many arguments");
        }
    }
    if (size == 0 || input.empty() || output.empty())
        return Usage(nullptr);

    viewer::ImageFiles reader;
    AnswerYes yes;
    viewer::ImageListing listing;
    // An archive is drawn as its first image.
    const std::vector<std::string> images = viewer::ImagesAt(input, reader).images;
    if (images.empty() ||
        viewer::ListImage(images.front(), reader, yes, listing) == viewer::OpenResult::Refused) {
        std::fprintf(stderr, "varnello-thumbnailer: %s: cannot be read as a disk image\n",
                     input.c_str());
        return 1;
    }

    platform::GlyphFont font;
    // A loose program file that is a picture is drawn as that picture; any other image as its
    // directory.
    thumbnailer::Picture drawn;
    if (std::optional<platform::RgbPicture> loose =
            viewer::LooseFilePicture(listing.format, ReadWhole(images.front(), reader),
                                     [&font](char32_t code) { return font.Rows(code); })) {
        drawn = {loose->width, loose->height, std::move(loose->rgb)};
    } else {
        drawn = thumbnailer::PaintScreen(thumbnailer::DirectoryScreen(listing), font);
    }
    const thumbnailer::Picture picture = thumbnailer::Scale(drawn, size);
    const std::string png =
        platform::EncodePng(picture.width, picture.height, picture.rgb, kPngLevel);
    if (png.empty() || !WriteWhole(output, png)) {
        std::fprintf(stderr, "varnello-thumbnailer: %s: %s\n", output.c_str(),
                     png.empty() ? "the picture could not be encoded" : std::strerror(errno));
        return 1;
    }
    return 0;
}
