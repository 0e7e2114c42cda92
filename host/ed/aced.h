#pragma once
// Everything the host's editor offers a plug-in, in one include.

#include "host/ed/command_line.h"
#include "host/ed/command_stack.h"
#include "host/ed/documents.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/editing_commands.h"
#include "host/ed/editor_reactor.h"
#include "host/ed/input_points.h"
#include "host/ed/jig.h"
#include "host/ed/key_watcher.h"
#include "host/ed/profile.h"
#include "host/ed/prompts.h"
#include "host/ed/rx_app.h"
#include "host/ed/rx_dictionary.h"
#include "host/ed/selection.h"
#include "host/ed/sysvar_api.h"
#include "host/ed/views.h"
