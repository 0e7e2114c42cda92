/*
 * Defines the theArxDLL module record that the header declares for its includers.
 */
#include "shell/extension_module.h"

AC_IMPLEMENT_EXTENSION_MODULE(theArxDLL)
