#pragma once
// Prompts answered from the command line's input: points, corners, keywords, strings and numbers.
// Every prompt is written to the command line first. Results: RTNORM, RTNONE (Enter, unless
// acedInitGet forbade it), RTKWORD (a keyword of the last acedInitGet; acedGetInput gives it),
// RTCAN (cancel, or the input ended: the host then names the prompt). Text that is not an answer
// prints a complaint and the prompt is asked again. Numbers and points are read in the C locale;
// points are "x,y" or "x,y,z" in the current UCS.

#include "host/base/cstring.h"
#include "host/db/resbuf.h"
#include "host/ge/point3d.h"

#include <cstddef>

inline constexpr int RSG_NONULL = 0x0001;
inline constexpr int RSG_NOZERO = 0x0002;
inline constexpr int RSG_NONEG = 0x0004;

// Keywords for the next prompt only: space-separated, capitals marking the shortest accepted
// abbreviation ("Yes No" accepts "y"); a "_" starts the global names that acedGetInput answers.
int acedInitGet(int val, const ACHAR* kwl);
int acedGetPoint(const ads_point basePoint, const ACHAR* prompt, ads_point result);
int acedGetCorner(const ads_point basePoint, const ACHAR* prompt, ads_point result);
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufsize);
// cronly non-zero: spaces belong to the answer, only Enter ends it.
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize);
int acedGetInt(const ACHAR* prompt, int* result);
int acedGetReal(const ACHAR* prompt, ads_real* result);
// The keyword of the last prompt that answered RTKWORD.
int acedGetInput(ACHAR* str, size_t bufsize);

// The next input event: with bit 1 of track set a cursor move ("::move x,y") answers type 5, else
// moves only call the point monitors; a point answers type 3; other text answers type 2 with its
// first character (13 for Enter) in rint. Points are in the current UCS (RT3DPOINT). RTNORM, RTCAN on
// cancel or when the input ended, RTERROR for null arguments or without a host.
int acedGrRead(int track, int* type, resbuf* result);

// acedCommandS(RTSTR, L"-view", RTSTR, L"_top", RTNONE): runs host commands now, nested in the
// running command, answering their prompts from the items (RTSTR text, "" for Enter; RTPOINT and
// RT3DPOINT points; RTSHORT, RTLONG and RTREAL numbers; RTENAME entities). The list ends with
// RTNONE or 0. While CMDECHO is 0 their prompts are not shown. Returns RTNORM when every command
// ended, RTCAN when one was cancelled (also when the items ran out while it prompted), RTREJ when
// one failed (it printed why and editor reactors heard commandFailed: a "-plot" that could not
// plot, so that a driver counts the sheet as failed and may try it again), RTERROR for an unknown
// command or an item of another type.
int acedCommandS(int rtype, ...);

namespace host {
// A point typed as "x,y" or "x,y,z" (C locale); false for other text.
bool ParsePointText(const CString& text, AcGePoint3d& point);
} // namespace host
