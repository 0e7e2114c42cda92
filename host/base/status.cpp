/*
 * Turns a status into its own name through a switch generated from the list in status.h, so names
 * and numbers cannot drift apart.
 */
#include "host/base/status.h"

const char* acadErrorStatusText(Acad::ErrorStatus es) {
    switch (es) {
#define QUORLIN_ERROR_STATUS_TEXT(name, value)                                                               \
    case Acad::name:                                                                                         \
        return #name;
        QUORLIN_ERROR_STATUS_LIST(QUORLIN_ERROR_STATUS_TEXT)
#undef QUORLIN_ERROR_STATUS_TEXT
    }
    // Reached by numbers the list skips, such as 19 or 167.
    return "eUnknownErrorStatus";
}
