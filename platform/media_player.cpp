#include "platform/media_player.h"

// The interface's meta-object lives here.
