// Turbo Macro Pro sources, converted to text by an outside program.
#include "platform/text.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

constexpr const char* kFailureOutput = "Source file could not be parsed.\r\n";
// Output beyond this is not a source listing.
constexpr uint64_t kOutputLimit = 64 << 20;

// The converter's lines, each ending "\r\n". Output that is not UTF-8 is read as one
// character per byte.
std::string ConverterText(const std::string& output) {
    const std::string utf8 =
        platform::IsValidUtf8(output) ? output : platform::Latin1ToUtf8(output);
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 16);
    size_t begin = 0;
    while (begin < utf8.size()) {
        size_t end = utf8.find('\n', begin);
        const size_t next = end == std::string::npos ? utf8.size() : end + 1;
        if (end == std::string::npos)
            end = utf8.size();
        if (end > begin && utf8[end - 1] == '\r')
            --end;
        text.append(utf8, begin, end - begin).append("\r\n");
        begin = next;
    }
    return text;
}

}  // namespace

void CMyVarnelloDlg::FindTmpView() {
    m_strTmpViewPath = processes_.FindOnPath("tmpview");
    if (m_strTmpViewPath.empty() && !options_.programFolder.empty()) {
        const std::string ours = options_.programFolder + "/varnello-tmpview";
        if (processes_.IsExecutable(ours))
            m_strTmpViewPath = ours;
    }
    m_bTmpViewFound = !m_strTmpViewPath.empty();
}

bool CMyVarnelloDlg::ConvertTurboMacroProSource(int count, bool noLoadAddress) {
    const std::span<const uint8_t> data = m_fileData.Data(count, noLoadAddress);
    // Sources start with a byte 0x70 to 0x7F after the load address.
    if (!m_bTmpViewFound || data.empty() || (data[0] & 0xF0) != 0x70)
        return false;

    // The file as it was saved: its load address, then its data.
    std::string file;
    if (!noLoadAddress)
        file.assign(m_fileData.bytes.begin(), m_fileData.bytes.begin() + 2);
    file.append(data.begin(), data.end());
    const std::string prgPath = m_strDataFolder + "/source.prg";
    if (m_strDataFolder.empty() || !files_.WriteFile(prgPath, file)) {
        window_.MessageBox("Unable to open file", platform::MessageBoxKind::OkError);
        return false;
    }

    // One run, no shell; a converter that hangs, crashes or cannot start converts nothing.
    const std::string txtPath = m_strDataFolder + "/source.txt";
    if (processes_.Run({m_strTmpViewPath, prgPath}, txtPath, options_.tmpViewTimeLimit) !=
        platform::RunOutcome::Exited) {
        return false;
    }
    const std::optional<std::string> output = files_.ReadFile(txtPath, kOutputLimit);
    if (!output)
        return false;
    std::string text = ConverterText(*output);
    if (text == kFailureOutput)
        return false;
    window_.SetControlText(IDC_PETSCII_TEXT, std::move(text));
    return true;
}

}  // namespace varnello::viewer
