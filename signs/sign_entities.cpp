#include "signs/sign_entities.h"
#include "shell/custom_classes.h"

QUORLIN_DEFINE_ENTITY_CLASS(Sign_Base)
QUORLIN_DEFINE_ENTITY_CLASS(ZK_Sign_Class)
QUORLIN_DEFINE_ENTITY_CLASS(Temp_Sign)
