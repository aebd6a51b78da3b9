// The messages of the commands that read many images: each outcome of an image one line on
// standard error after its path; questions about doubtful images are answered from --yes.
#pragma once

#include <string>

#include "viewer/image_listing.h"

namespace varnello::cli {

class ImageMessages : public viewer::ImageEvents {
  public:
    ImageMessages(bool yes, std::string& err) : yes_(yes), err_(err) {}

    bool Report(const viewer::ImageEvent& event) override;

  private:
    // The line said of `event`; `goOn`: a question answered yes.
    static std::string Text(const viewer::ImageEvent& event, bool goOn);

    bool yes_;
    std::string& err_;
};

}  // namespace varnello::cli
