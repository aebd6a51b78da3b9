// File > Recent Images: the list kept in the data folder and the dialog's handling of it.
#include <filesystem>

#include "platform/text.h"
#include "viewer/archive_images.h"
#include "viewer/recent_images.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

constexpr const char* kRecentImagesFile = "/recent-images";
constexpr uint64_t kRecentImagesLimit = uint64_t{64} * 1024;  // ten paths, however long

}  // namespace

void CMyVarnelloDlg::LoadRecentImages() {
    m_recentImages.clear();
    if (!options_.recentImages)
        return;
    if (!m_strDataFolder.empty()) {
        if (const std::optional<std::string> text =
                files_.ReadFile(m_strDataFolder + kRecentImagesFile, kRecentImagesLimit))
            m_recentImages = ParseRecentImages(*text);
    }
    window_.SetRecentImages(m_recentImages);
}

void CMyVarnelloDlg::SaveRecentImages() {
    window_.SetRecentImages(m_recentImages);
    // Without a data folder the list lasts as long as the window.
    if (!m_strDataFolder.empty())
        files_.WriteFile(m_strDataFolder + kRecentImagesFile, RecentImagesText(m_recentImages));
}

void CMyVarnelloDlg::RememberRecent(const std::string& path) {
    if (!options_.recentImages)
        return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    PutFirst(m_recentImages, error ? path : absolute.lexically_normal().string());
    SaveRecentImages();
}

void CMyVarnelloDlg::OnRecentImage(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_recentImages.size())
        return;
    const std::string path = m_recentImages[static_cast<size_t>(index)];
    std::error_code error;
    // A member of an archive is there while its archive is.
    const auto inArchive = SplitArchiveName(path);
    if (!std::filesystem::exists(inArchive ? inArchive->first : path, error)) {
        std::erase(m_recentImages, path);
        SaveRecentImages();
        window_.MessageBox(platform::Format("%s\n\nThis file or folder is no longer there. It "
                                            "was removed from the recent images.",
                                            path.c_str()),
                           platform::MessageBoxKind::OkWarning);
        return;
    }
    if (std::filesystem::is_directory(path, error)) {
        RememberRecent(path);
        window_.OpenCollection(path);
        return;
    }
    OpenImageFile(path);
}

}  // namespace varnello::viewer
