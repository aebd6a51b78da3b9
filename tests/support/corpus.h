// The folder of real disk images that the corpus tests read.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/natural_order.h"

namespace varnello::test {

// Every .d64 and .d71 image in the corpus folder, sorted; empty when the folder is absent.
inline std::vector<std::string> CorpusImages() {
    std::vector<std::string> images;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(VARNELLO_CORPUS_DIR, error)) {
        std::string extension = item.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".d64" || extension == ".d71")
            images.push_back(item.path().string());
    }
    std::sort(images.begin(), images.end());
    return images;
}

// Every file of `folder` but its manifest, in the order ls walks them; empty when the folder is
// absent.
inline std::vector<std::string> FilesOf(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (item.path().extension() != ".tsv")
            files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return platform::NaturalLess(a, b);
    });
    return files;
}

// Every image and loose program of the corpus folder.
inline std::vector<std::string> CorpusFiles() {
    return FilesOf(VARNELLO_CORPUS_DIR);
}

// Every file of the folder of other formats beside the corpus (D81, D80, D82, G64, G71, T64,
// P00).
inline std::vector<std::string> CorpusFormatFiles() {
    return FilesOf(std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-formats");
}

}  // namespace varnello::test
