#include "ranges/marker_entities.h"
#include "shell/custom_classes.h"

QUORLIN_DEFINE_ENTITY_CLASS(Temp_PlotRec)
QUORLIN_DEFINE_ENTITY_CLASS(Temp_PlotRec2)
