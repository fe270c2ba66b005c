#pragma once

#include "platform/services.h"

#include <memory>

namespace platform {

// The real services of this desktop, owned in one place. A program's main
// makes one after its application object and hands services() to its
// windows. The drive table comes from drives.conf or the mounted volumes.
// With ORVALIS_TRANSCRIPT or ORVALIS_ANSWERS set (platform/transcript.h) the
// prompter is the TranscriptPrompter and every process start is transcribed.
class SystemServices {
public:
    SystemServices();
    ~SystemServices();
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    const Services& services() const { return services_; }

private:
    struct Owned;
    std::unique_ptr<Owned> owned_;
    Services services_;
};

}  // namespace platform
