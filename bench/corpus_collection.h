// A collection of 10,000 images made of copies of the corpus's D64 and D71 images, in
// subfolders of 100, as a collection would have them; with `otherFormatCopies`, copies of each
// file of the other formats (D81, D80, D82, G64, G71, T64, P00) spread among them. Removed at
// exit.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace varnello::bench {

constexpr int kCollectionImages = 10000;

struct CorpusCollection {
    std::filesystem::path folder;
    std::vector<std::string> images;  // the D64 and D71 copies
    size_t otherFiles = 0;

    explicit CorpusCollection(int otherFormatCopies) {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/varnello-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::vector<fs::path> corpus;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(VARNELLO_CORPUS_DIR, error)) {
            const std::string extension = item.path().extension().string();
            if (extension == ".d64" || extension == ".D64" || extension == ".d71")
                corpus.push_back(item.path());
        }
        std::sort(corpus.begin(), corpus.end());
        for (int i = 0; i < kCollectionImages && !corpus.empty(); ++i) {
            const fs::path& source = corpus[i % corpus.size()];
            const fs::path target = folder / std::to_string(i / 100) /
                                    (std::to_string(i) + source.extension().string());
            fs::create_directories(target.parent_path());
            fs::copy_file(source, target);
            images.push_back(target.string());
        }
        const fs::path others = fs::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-formats";
        for (const auto& item : fs::directory_iterator(others, error)) {
            if (item.path().extension() == ".tsv")
                continue;
            for (int i = 0; i < otherFormatCopies; ++i) {
                const fs::path target =
                    folder / std::to_string(otherFiles % 100) /
                    ("other" + std::to_string(otherFiles) + item.path().extension().string());
                fs::create_directories(target.parent_path());
                fs::copy_file(item.path(), target);
                ++otherFiles;
            }
        }
    }
    ~CorpusCollection() { std::filesystem::remove_all(folder); }
    CorpusCollection(const CorpusCollection&) = delete;
    CorpusCollection& operator=(const CorpusCollection&) = delete;
};

}  // namespace varnello::bench
