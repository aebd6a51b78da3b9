// The user's side of a message box. The desktop shell shows a modal box; the command-line
// tool prints the text and answers from its flags; tests answer from a script.
#pragma once

#include <string>

namespace varnello::platform {

enum class MessageBoxKind {
    OkError,       // a refusal or an entry error: OK button, error icon
    OkWarning,     // a damaged file or a doubtful name: OK button, warning icon
    YesNoWarning,  // doubtful input, text ends "Continue?": Yes and No, warning icon, No default
};

enum class MessageBoxAnswer { Ok, Yes, No };

class MessageBoxHost {
  public:
    virtual ~MessageBoxHost() = default;
    virtual MessageBoxAnswer MessageBox(const std::string& text, MessageBoxKind kind) = 0;
};

}  // namespace varnello::platform
