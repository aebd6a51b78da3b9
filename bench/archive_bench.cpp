// Collections kept compressed: 1,000 corpus D64 images each as a .d64.gz, and each alone in a
// zip file. `varnello-cli ls --jobs 1` over each folder beside the floor of decompressing the
// same bytes in one process: zcat over the .gz files, and libarchive reading every member of
// the zip files in this process.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"
#include "support/cli_runner.h"
#include "support/host_archive_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kArchives = 1000;

struct ArchiveCollection {
    fs::path folder;
    std::vector<std::string> files;

    explicit ArchiveCollection(const std::string& kind) {
        char pattern[] = "/tmp/varnello-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::vector<fs::path> corpus;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(VARNELLO_CORPUS_DIR, error)) {
            if (item.path().extension() == ".d64")
                corpus.push_back(item.path());
        }
        std::sort(corpus.begin(), corpus.end());
        for (int i = 0; i < kArchives && !corpus.empty(); ++i) {
            const std::string name = std::to_string(i) + ".d64";
            const std::string path =
                (folder / (kind == "gz" ? name + ".gz" : name + ".zip")).string();
            const std::string bytes = varnello::test::ReadFileBytes(corpus[i % corpus.size()]);
            if (varnello::test::WriteHostArchive(path, kind, {{name, bytes}}))
                files.push_back(path);
        }
    }
    ~ArchiveCollection() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

const ArchiveCollection& Collection(const std::string& kind) {
    static const ArchiveCollection gz("gz");
    static const ArchiveCollection zip("zip");
    return kind == "gz" ? gz : zip;
}

void LsArchives(benchmark::State& state, const std::string& kind) {
    const ArchiveCollection& collection = Collection(kind);
    const std::vector<std::string> args = {VARNELLO_CLI, "ls", "--yes",
                                           "--jobs",     "1",  collection.folder.string()};
    Run(args);  // warms the page cache
    for (auto _ : state)
        Run(args);
    state.counters["archives/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * collection.files.size()),
                           benchmark::Counter::kIsRate);
}

void BM_LsGzippedImages(benchmark::State& state) {
    LsArchives(state, "gz");
}
BENCHMARK(BM_LsGzippedImages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZcatGzippedImages(benchmark::State& state) {
    const ArchiveCollection& collection = Collection("gz");
    std::vector<std::string> args = {"zcat"};
    args.insert(args.end(), collection.files.begin(), collection.files.end());
    Run(args);
    for (auto _ : state)
        Run(args);
}
BENCHMARK(BM_ZcatGzippedImages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LsZippedImages(benchmark::State& state) {
    LsArchives(state, "zip");
}
BENCHMARK(BM_LsZippedImages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every member of every zip decompressed and thrown away, in this process.
void BM_UnzipZippedImages(benchmark::State& state) {
    const ArchiveCollection& collection = Collection("zip");
    static char buffer[64 * 1024];
    for (auto _ : state) {
        for (const std::string& file : collection.files) {
            archive* a = archive_read_new();
            archive_read_support_format_zip(a);
            if (archive_read_open_filename(a, file.c_str(), sizeof buffer) == ARCHIVE_OK) {
                archive_entry* entry = nullptr;
                while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
                    while (archive_read_data(a, buffer, sizeof buffer) > 0) {
                    }
                }
            }
            archive_read_free(a);
        }
    }
}
BENCHMARK(BM_UnzipZippedImages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
