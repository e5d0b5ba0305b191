#pragma once

// The DOS services' inside, for their tests: the state and its seams, names, host paths,
// errors, free space, the confined walk and the folders' DOS names.

#include "platform/dos/confined_walk.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/free_space.h"
#include "platform/dos/host_names.h"
#include "platform/dos/host_path.h"
#include "platform/dos/names.h"
#include "platform/dos/state.h"
