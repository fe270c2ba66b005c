#include "workspace/context.h"

#include "platform/services.h"

namespace workspace {

platform::VPath HelpPagePath(const WorkspaceState& state, const QString& frenchPage,
                             const QString& englishPage) {
    if (state.Language == QStringLiteral("FRENCH")) {
        return platform::VPath(state.AppDir + QStringLiteral("\\aide\\aide_france\\aideovp\\") +
                               frenchPage);
    }
    return platform::VPath(state.AppDir + QStringLiteral("\\aide\\aide_us\\aideovp_us\\") +
                           englishPage);
}

WorkspaceContext::WorkspaceContext(WorkspaceState& state, const platform::Services& services,
                                   PageModel& page)
    : state(state), services(services), fs(*services.fs), prompter(*services.prompter),
      page(page) {}

}  // namespace workspace
