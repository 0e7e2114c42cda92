#pragma once
// acedGetVar/acedSetVar over the host's system-variable table (names without regard to case).

#include "host/db/resbuf.h"

// RTNORM with the value: RTSHORT, RTLONG, RTREAL, RTSTR (a new string the caller frees with
// acutDelString or delete[]), RTPOINT (2D variables) or RT3DPOINT. RTERROR for an unknown name.
int acedGetVar(const ACHAR* sym, resbuf* result);
// RTNORM when set (sysVarChanged follows); RTERROR for an unknown or read-only name, a value of
// the wrong kind or out of range.
int acedSetVar(const ACHAR* sym, const resbuf* value);
