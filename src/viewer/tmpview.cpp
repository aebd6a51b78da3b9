// Turbo Macro Pro sources turned into text: by a tmpview on PATH, run as an outside program
// with its files in the data folder, or else by the decoder built in.
#include "disk/file_chain.h"
#include "platform/text.h"
#include "render/tmp_source.h"
#include "viewer/converter_text.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

// Output beyond this is not a source listing.
constexpr uint64_t kOutputLimit = 64 << 20;

}  // namespace

bool CMyVarnelloDlg::ConvertTurboMacroProSource(int count, bool noLoadAddress) {
    const std::span<const uint8_t> data = m_fileData->Data(count, noLoadAddress);
    // Sources start with a byte 0x70 to 0x7F after the load address.
    if (data.empty() || (data[0] & 0xF0) != 0x70)
        return false;

    // The file as it was saved: its load address, then its data.
    std::string file;
    if (!noLoadAddress)
        file.assign(m_fileData->bytes.begin(), m_fileData->bytes.begin() + 2);
    file.append(data.begin(), data.end());

    // A user's own tmpview takes precedence over the decoder built in, as long as its work
    // files can be written. Where they cannot (no data folder, a read-only folder, a full disk)
    // the decoder built in speaks the same protocol and needs no file, so the source is still
    // shown as text; a file it cannot decode gets its plain PETSCII text like any other.
    if (!m_strTmpViewPath)
        m_strTmpViewPath = processes_.FindOnPath("tmpview");
    const std::string prgPath = m_strDataFolder + "/source.prg";
    const std::string txtPath = m_strDataFolder + "/source.txt";
    const bool workFilesWritten = !m_strTmpViewPath->empty() && !m_strDataFolder.empty() &&
                                  files_.WriteFile(prgPath, file) && files_.WriteFile(txtPath, "");
    const std::optional<std::string> output =
        workFilesWritten ? RunTmpView(prgPath, txtPath)
                         : render::DecodeTurboMacroProSource(
                               {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    if (!output)
        return false;
    std::string text = ConverterText(*output);
    if (text == kConverterFailureOutput)
        return false;
    window_.SetControlText(IDC_PETSCII_TEXT, std::move(text));
    return true;
}

std::optional<std::string> CMyVarnelloDlg::RunTmpView(const std::string& prgPath,
                                                      const std::string& txtPath) {
    // One run, no shell; a converter that hangs, crashes or cannot start converts nothing.
    if (processes_.Run({*m_strTmpViewPath, prgPath}, txtPath, options_.tmpViewTimeLimit) !=
        platform::RunOutcome::Exited) {
        return std::nullopt;
    }
    return files_.ReadFile(txtPath, kOutputLimit);
}

}  // namespace varnello::viewer
