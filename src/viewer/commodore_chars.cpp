// View > Commodore Characters and View > Character Set: the names and text views drawn in the
// machine's own characters, and the two settings kept in the data folder.
#include "render/commodore_chars.h"

#include <algorithm>

#include "disk/directory.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

// Two lines of "key=value"; a missing file or line keeps the defaults (plain text, graphics).
constexpr const char* kSettingsFile = "/character-settings";
constexpr uint64_t kSettingsLimit = 4096;
constexpr const char* kCommodoreOn = "commodore-characters=on";
constexpr const char* kLowerUpper = "character-set=lower-upper";

render::CharacterSet SetOf(bool lowerUpper) {
    return lowerUpper ? render::CharacterSet::LowerUpper : render::CharacterSet::Graphics;
}

bool HasLine(const std::string& text, const std::string& line) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, line) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void CMyVarnelloDlg::LoadCharacterSettings() {
    if (options_.recentImages && !m_strDataFolder.empty()) {
        if (const std::optional<std::string> text =
                files_.ReadFile(m_strDataFolder + kSettingsFile, kSettingsLimit)) {
            m_bCommodoreChars = HasLine(*text, kCommodoreOn);
            m_bLowerUpperSet = HasLine(*text, kLowerUpper);
        }
    }
    window_.CheckMenuItem(ID_VIEW_COMMODORE_CHARS, m_bCommodoreChars);
    window_.CheckMenuItem(ID_VIEW_CHARSET_GRAPHICS, !m_bLowerUpperSet);
    window_.CheckMenuItem(ID_VIEW_CHARSET_LOWER, m_bLowerUpperSet);
}

void CMyVarnelloDlg::SaveCharacterSettings() {
    window_.CheckMenuItem(ID_VIEW_COMMODORE_CHARS, m_bCommodoreChars);
    window_.CheckMenuItem(ID_VIEW_CHARSET_GRAPHICS, !m_bLowerUpperSet);
    window_.CheckMenuItem(ID_VIEW_CHARSET_LOWER, m_bLowerUpperSet);
    if (!options_.recentImages || m_strDataFolder.empty())
        return;
    files_.WriteFile(m_strDataFolder + kSettingsFile,
                     std::string(m_bCommodoreChars ? kCommodoreOn : "commodore-characters=off") +
                         "\n" + (m_bLowerUpperSet ? kLowerUpper : "character-set=graphics") + "\n");
}

void CMyVarnelloDlg::OnCommodoreChars() {
    m_bCommodoreChars = !m_bCommodoreChars;
    SaveCharacterSettings();
    ShowCharactersAgain();
}

void CMyVarnelloDlg::OnCharacterSet(bool lowerUpper) {
    if (lowerUpper == m_bLowerUpperSet) {
        SaveCharacterSettings();  // the radio items show the set in use
        return;
    }
    m_bLowerUpperSet = lowerUpper;
    SaveCharacterSettings();
    if (m_bCommodoreChars) {
        ShowCharactersAgain();
        return;
    }
    // A PETSCII screen's picture is drawn in the set chosen, Commodore characters or not.
    m_pending.views |= m_fileTextViews & (1u << ViewPicture);
    RenderShownView(m_nShownView);
}

void CMyVarnelloDlg::ShowCharactersAgain() {
    UpdateData();
    const int mark = window_.ListSelectionMark();
    RefillList(listRows(), window_.ListItemCount());
    window_.ListSetSelectionMark(mark);
    m_pending.views |= m_fileTextViews;
    RenderShownView(m_nShownView);
}

std::string CMyVarnelloDlg::ShownDiskName() const {
    if (!m_bCommodoreChars || m_strDiskName.empty())
        return m_strDiskName;
    const std::vector<uint8_t>& name = m_directory->diskName;
    return render::PetsciiGlyphText(name.data(), name.size(), SetOf(m_bLowerUpperSet));
}

std::string CMyVarnelloDlg::ShownFileName(const DirRow& row) const {
    const std::string& plain = row.text[kColumnFileName];
    if (!m_bCommodoreChars || row.entry < 0 ||
        static_cast<size_t>(row.entry) >= m_directory->entries.size())
        return plain;
    // A loose program file's host name is no PETSCII: it is drawn as typed.
    if (const auto& stored = m_directory->entries[static_cast<size_t>(row.entry)].stored;
        stored && !stored->hostName.empty())
        return plain;
    // Padding is left out wherever it stands, as in the plain name.
    std::vector<uint8_t> name;
    for (const uint8_t byte : m_directory->entries[static_cast<size_t>(row.entry)].name) {
        if (byte != 0xA0)
            name.push_back(byte);
    }
    return render::PetsciiGlyphText(name.data(), name.size(), SetOf(m_bLowerUpperSet));
}

}  // namespace varnello::viewer
