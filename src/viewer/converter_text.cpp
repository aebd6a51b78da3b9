#include "viewer/converter_text.h"

#include "platform/text.h"

namespace varnello::viewer {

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

}  // namespace varnello::viewer
