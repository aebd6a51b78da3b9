// NIB files (a nibbler's raw reads of each half track) read into sector images: built from the
// tracks of G64 files, they must give the blocks and read errors the G64 files give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "disk/gcr_image.h"
#include "disk/geometry.h"
#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"
#include "support/nib_builder.h"

namespace varnello::disk {
namespace {

constexpr const char* kCc1541 = VARNELLO_CC1541;  // empty when it was not found
using test::G64Tracks;
using test::kNibHeader;
using test::kNibTrack;
using test::NibblerRead;
using test::NibFile;
using test::NibTrack;
using test::NibTracksOf;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = test::ReadFileBytes(path);
    return {text.begin(), text.end()};
}

void ExpectSameDisk(const GcrDisk& nib, const GcrDisk& g64) {
    ASSERT_EQ(nib.check, GcrCheck::Decoded);
    EXPECT_EQ(nib.tracks, g64.tracks);
    EXPECT_EQ(nib.unreadable, g64.unreadable);
    ASSERT_EQ(nib.errors.size(), g64.errors.size());
    for (size_t block = 0; block < g64.errors.size(); ++block)
        EXPECT_EQ(nib.errors[block], g64.errors[block]) << "block " << block;
    EXPECT_TRUE(nib.bytes == g64.bytes);
}

// G64 files to build NIB files from: the real ones of the corpus, and cc1541's of corpus D64s.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SourceG64s() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const std::string& path : test::CorpusFormatFiles()) {
        if (path.ends_with(".g64"))
            files.emplace_back(path, ReadBytes(path));
    }
    if (kCc1541[0] == '\0')
        return files;
    const std::vector<std::string> d64s = test::CorpusImages();
    const std::string folder = test::TempFolder();
    for (size_t i = 0; i < d64s.size(); i += 8) {
        if (!d64s[i].ends_with(".d64"))
            continue;
        const std::string copy = folder + "/disk.d64";
        std::filesystem::copy_file(d64s[i], copy,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const test::ProcessResult made =
            test::RunProcess(kCc1541, {"-g", folder + "/disk.g64", copy}, folder);
        EXPECT_EQ(made.status, 0) << made.err;
        files.emplace_back(d64s[i], ReadBytes(folder + "/disk.g64"));
    }
    return files;
}

// Damage that leaves sectors unreadable in different ways, in a G64's tracks (byte-aligned, as
// cc1541 writes them): a track with no sync, and stretches of bad codes.
void Damage(std::vector<uint8_t>& g64) {
    const std::vector<std::vector<uint8_t>> tracks = G64Tracks(g64);
    const auto data = [&](int track) {
        const size_t offset = g64[12 + 8 * static_cast<size_t>(track - 1)] |
                              g64[13 + 8 * static_cast<size_t>(track - 1)] << 8 |
                              g64[14 + 8 * static_cast<size_t>(track - 1)] << 16;
        return std::span(g64).subspan(offset + 2, tracks[static_cast<size_t>(track)].size());
    };
    std::ranges::fill(data(20), 0x55);
    for (const int track : {3, 9, 31}) {
        std::span<uint8_t> bits = data(track);
        const size_t at = bits.size() * static_cast<size_t>(track) / 40;
        std::fill(bits.begin() + static_cast<ptrdiff_t>(at),
                  bits.begin() + static_cast<ptrdiff_t>(at) + 3, 0x00);
    }
}

TEST(NibImage, GivesTheBlocksAndErrorsOfTheG64OfItsTracks) {
    const auto files = SourceG64s();
    if (files.empty())
        GTEST_SKIP() << "no G64 files: neither the corpus of other formats nor cc1541";
    for (const auto& [name, source] : files) {
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(name + (damaged ? ", damaged" : ""));
            std::vector<uint8_t> g64 = source;
            if (damaged)
                Damage(g64);
            const GcrDisk fromG64 = DecodeGcrImage(g64);
            ASSERT_EQ(fromG64.check, GcrCheck::Decoded);
            EXPECT_EQ(fromG64.unreadable > 0, damaged);
            ExpectSameDisk(DecodeNibImage(NibFile(NibTracksOf(g64, false))), fromG64);
            ExpectSameDisk(DecodeNibImage(NibFile(NibTracksOf(g64, true))), fromG64);
        }
    }
}

// What a NIB file lacks or holds wrongly, each with the outcome it gives.
TEST(NibImage, DamagedFiles) {
    const std::vector<std::string> g64s = [] {
        std::vector<std::string> paths;
        for (const std::string& path : test::CorpusFormatFiles())
            if (path.ends_with("scan35.g64"))
                paths.push_back(path);
        return paths;
    }();
    if (g64s.empty())
        GTEST_SKIP() << "the corpus of other formats has no scan35.g64";
    const std::vector<uint8_t> g64 = ReadBytes(g64s[0]);
    const GcrDisk whole = DecodeGcrImage(g64);
    ASSERT_EQ(whole.unreadable, 0);
    const std::vector<NibTrack> tracks = NibTracksOf(g64, false);
    ASSERT_EQ(tracks.size(), 35u);
    const std::vector<uint8_t> nib = NibFile(tracks);

    const auto blocksOf = [](int track) {
        return std::pair(SectorOffset(track, 0) / kBlockSize,
                         SectorOffset(track, 0) / kBlockSize + SectorsOnTrack(track));
    };
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        GcrCheck check;
        // Decoded: the tracks whose every sector is not found; the rest read as the G64.
        std::vector<int> lostTracks;
    } cases[] = {
        {"header cut",
         [](std::vector<uint8_t>& file) { file.resize(255); },
         GcrCheck::TooSmall,
         {}},
        {"other signature",
         [](std::vector<uint8_t>& file) { file[5] = 'X'; },
         GcrCheck::BadSignature,
         {}},
        {"G64 bytes", [&](std::vector<uint8_t>& file) { file = g64; }, GcrCheck::BadSignature, {}},
        {"empty track table",
         [](std::vector<uint8_t>& file) { file[16] = 0; },
         GcrCheck::BadTrackTable,
         {}},
        {"track 18 without syncs",
         [](std::vector<uint8_t>& file) {
             std::fill_n(file.begin() + kNibHeader + 17 * kNibTrack, kNibTrack, 0x55);
         },
         GcrCheck::Decoded,
         {18}},
        {"track 17 missing from the table",
         [](std::vector<uint8_t>& file) { file[16 + 2 * 16] = 1; },  // now a half track
         GcrCheck::Decoded,
         {17}},
        {"file ends before track 35",
         [](std::vector<uint8_t>& file) { file.resize(file.size() - kNibTrack); },
         GcrCheck::Decoded,
         {35}},
        {"only the tracks' header", [](std::vector<uint8_t>& file) { file.resize(kNibHeader); },
         GcrCheck::Decoded,
         [] {
             std::vector<int> all(35);
             for (int i = 0; i < 35; ++i)
                 all[static_cast<size_t>(i)] = i + 1;
             return all;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = nib;
        c.damage(file);
        const GcrDisk disk = DecodeNibImage(file);
        ASSERT_EQ(disk.check, c.check);
        if (c.check != GcrCheck::Decoded)
            continue;
        std::vector<SectorError> expected(whole.errors.size(), SectorError::None);
        for (const int track : c.lostTracks) {
            const auto [first, end] = blocksOf(track);
            std::fill(expected.begin() + first, expected.begin() + end,
                      SectorError::HeaderNotFound);
        }
        EXPECT_EQ(disk.errors, expected);
        for (size_t block = 0; block < expected.size(); ++block) {
            if (expected[block] == SectorError::None) {
                EXPECT_TRUE(std::equal(disk.bytes.begin() + block * kBlockSize,
                                       disk.bytes.begin() + (block + 1) * kBlockSize,
                                       whole.bytes.begin() + block * kBlockSize))
                    << "block " << block;
            }
        }
    }
}

// A file cut inside a track keeps the sectors that lie whole before the cut; of a sector cut
// off after its header nothing is known, and nothing after the cut runs on into the track's
// start as it would on a G64's circular track.
TEST(NibImage, TrackCutShortReadsTheSectorsBeforeTheCut) {
    std::vector<uint8_t> g64;
    for (const std::string& path : test::CorpusFormatFiles()) {
        if (path.ends_with("scan35.g64"))
            g64 = ReadBytes(path);
    }
    if (g64.empty())
        GTEST_SKIP() << "the corpus of other formats has no scan35.g64";
    const GcrDisk whole = DecodeGcrImage(g64);
    const std::vector<uint8_t> track1 = G64Tracks(g64)[1];
    const std::vector<uint8_t> nib = NibFile({{2, NibblerRead(track1, 0)}});
    ptrdiff_t readBefore = 0;
    for (size_t step = 0; step * 37 < kNibTrack + 37; ++step) {
        const size_t cut = std::min(step * 37, kNibTrack);
        SCOPED_TRACE(cut);
        const GcrDisk disk = DecodeNibImage(std::span(nib).first(kNibHeader + cut));
        ASSERT_EQ(disk.check, GcrCheck::Decoded);
        for (size_t block = 0; block < disk.errors.size(); ++block) {
            if (disk.errors[block] != SectorError::None) {
                EXPECT_EQ(disk.errors[block], SectorError::HeaderNotFound) << "block " << block;
                continue;
            }
            EXPECT_LT(block, 21u);
            EXPECT_TRUE(std::equal(disk.bytes.begin() + block * kBlockSize,
                                   disk.bytes.begin() + (block + 1) * kBlockSize,
                                   whole.bytes.begin() + block * kBlockSize))
                << "block " << block;
        }
        const ptrdiff_t read =
            std::count(disk.errors.begin(), disk.errors.end(), SectorError::None);
        EXPECT_GE(read, readBefore);
        readBefore = read;
    }
    EXPECT_EQ(readBefore, 21);
}

}  // namespace
}  // namespace varnello::disk
