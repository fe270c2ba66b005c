// New Project and the Open command belong to the project store; until it
// is built they do nothing.
#include "workspace/main_window.h"

namespace workspace {

void TSommaire::Nouveau1Click() {}

void TSommaire::OpenCommand() {}

}  // namespace workspace
