#pragma once

// The DOS services' inside, for their tests: the state and its seams, names, host paths,
// errors and free space.

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/free_space.h"
#include "platform/dos/host_path.h"
#include "platform/dos/names.h"
#include "platform/dos/state.h"
