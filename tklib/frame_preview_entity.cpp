#include "tklib/frame_preview_entity.h"
#include "shell/custom_classes.h"

QUORLIN_DEFINE_ENTITY_CLASS(My_PLine)
