/*
 * Defines two unrelated sets of result numbers that callers must not mix. The RT codes are plain
 * int constants, some naming the kind of value a result buffer holds and others the outcome of a
 * call. The database statuses come from one macro list, expanded here into an enum and in
 * status.cpp into the switch that names them, so an entry added to the list reaches both. Success
 * differs between the sets: RTNORM is 5100, while eOk is 0.
 */
#pragma once
// Result codes: the AutoLISP/ARX RT values and the database's Acad::ErrorStatus.
// Failures are returned as values, never thrown.

// Values of a call that talks to the user or returns a result buffer.
inline constexpr int RTNONE = 5000;
// Marks a double. A result buffer keeps its value in a union, and only the type code says which
// member is valid, so a reader must check the code before touching the value. The same rule holds
// for the other value types below.
inline constexpr int RTREAL = 5001;
// Marks a two-dimensional point. It uses the same coordinate array as RT3DPOINT, so a reader
// should take x and y from it and not rely on the third slot.
inline constexpr int RTPOINT = 5002;
// Marks a 16-bit integer, from -32768 to 32767. A count such as 40000 does not fit and has to
// travel as RTLONG.
inline constexpr int RTSHORT = 5003;
// Marks an angle, carried as a double in radians: a right angle is about 1.5708, not 90. Its own
// code lets a reader tell an angle from a plain RTREAL, for which the same bits could mean a
// length.
inline constexpr int RTANG = 5004;
// Marks a string, held by pointer and not inside the buffer. This makes ownership matter:
// acutRelRb frees the strings of a chain along with its nodes, so such a string must be heap
// memory that nobody else frees.
inline constexpr int RTSTR = 5005;
// Marks an entity name, a pair of integers that identifies an entity during the current session
// only. Anything that must survive saving and reopening the drawing needs the entity's handle
// instead.
inline constexpr int RTENAME = 5006;
// Marks a selection set name. It has the same two-integer form as an entity name, so nothing but
// this code tells the two apart, and passing one where the other is expected is not caught by the
// compiler.
inline constexpr int RTPICKS = 5007;
// Marks an orientation, carried as a double in radians like RTANG. Code that accepts any angle has
// to test for both 5004 and 5008.
inline constexpr int RTORINT = 5008;
// Marks a point whose three coordinates all count. Its number is not next to RTPOINT, so code that
// accepts either kind compares with 5002 and 5009 separately.
inline constexpr int RT3DPOINT = 5009;
// Marks a 32-bit integer. Code that accepts any number must test RTREAL, RTSHORT and RTLONG one by
// one: a range test from 5001 to 5010 would let points, strings and names through as well.
inline constexpr int RTLONG = 5010;
// Marks a function result with no value at all, which differs from RTNIL: nil is a value that LISP
// code can test and print. There is no union member to read for this code.
inline constexpr int RTVOID = 5014;
// Opens a list. A result buffer chain is flat, so nesting exists only through these markers: (1 (2
// 3)) is stored as RTLB, 1, RTLB, 2, 3, RTLE, RTLE. A reader keeps a depth count, which here goes
// 1, 2, 1, 0.
inline constexpr int RTLB = 5016;
// Closes the most recently opened list. Code that skips or copies one list must stop when its
// depth count returns to zero, not at the first RTLE, which in (1 (2 3)) ends only the inner list.
inline constexpr int RTLE = 5017;
// Marks a dotted pair. It carries structure and no value, like RTLB and RTLE, and it is needed
// because (1 . 2) and (1 2) are different things in LISP: the second ends in nil, the first in 2.
inline constexpr int RTDOTE = 5018;
// Marks nil, which in LISP is both false and the empty list. Code that expects a list may
// therefore meet this single node in place of an RTLB and RTLE pair. It does not end the chain; a
// null next pointer does that.
inline constexpr int RTNIL = 5019;
// Takes the place of DXF group code 0 in the arguments of acutBuildList. That call reads its
// arguments until it meets a 0, so a literal group code 0, which introduces an entity type, would
// end the list at once.
inline constexpr int RTDXF0 = 5020;
// Marks the atom T, the usual true value. LISP takes everything except nil as true, even the
// number 0, so a test for truth should ask whether the code is not RTNIL rather than whether it is
// RTT.
inline constexpr int RTT = 5021;
// The last of the value types; the constants after it are outcomes of calls. The numbering has
// holes, among them 5011 to 5013, 5015 and 5022, so a table indexed by these codes needs an answer
// for numbers without a name.
inline constexpr int RTRESBUF = 5023;
// Tells that a modeless dialog interrupted a request for input. It is positive although no input
// arrived, so a caller that looks only for negative codes would go on with a value it never
// received.
inline constexpr int RTMODELESS = 5027;
// The success code of a call, to be compared for equality. Neither truth nor sign will do in its
// place: RTERROR is nonzero too, and RTNONE, which reports that no value was given, is also
// positive.
inline constexpr int RTNORM = 5100;
// A general failure with no closer reason. The negative codes mirror positive ones with other
// meanings, so the sign must be kept: without it, -5001 would read as RTREAL.
inline constexpr int RTERROR = -5001;
// The user cancelled the request. A prompt loop has to leave on this code; one that asks again
// after everything except RTNORM would hold the user in the command.
inline constexpr int RTCAN = -5002;
// The request itself was refused as invalid, so repeating it with the same arguments gives no
// better result. This sets it apart from RTCAN, where the request was sound and the user declined.
inline constexpr int RTREJ = -5003;
// The link with AutoLISP failed. Unlike RTREJ, it says nothing about whether the arguments were
// right.
inline constexpr int RTFAIL = -5004;
// The user typed a keyword instead of the value asked for. It is negative but not a failure: the
// caller fetches the keyword with acedGetInput, so this code must be handled before any general
// test for negative results.
inline constexpr int RTKWORD = -5005;
// The input was longer than the buffer it was meant for, so the text received is incomplete and
// should not be used as a full name or path. The number does not follow on from RTKWORD: -5006 and
// -5007 have no name here.
inline constexpr int RTINPUTTRUNCATED = -5008;

// Every database status with its number. The first block keeps the platform's order; the names
// from 300 on are numbered by this host.
#define QUORLIN_ERROR_STATUS_LIST(X)                                                                         \
    X(eOk, 0)                                                                                                \
    X(eNotImplementedYet, 1)                                                                                 \
    X(eNotApplicable, 2)                                                                                     \
    X(eInvalidInput, 3)                                                                                      \
    X(eAmbiguousInput, 4)                                                                                    \
    X(eAmbiguousOutput, 5)                                                                                   \
    X(eOutOfMemory, 6)                                                                                       \
    X(eBufferTooSmall, 7)                                                                                    \
    X(eInvalidOpenState, 8)                                                                                  \
    X(eEntityInInactiveLayout, 9)                                                                            \
    X(eHandleExists, 10)                                                                                     \
    X(eNullHandle, 11)                                                                                       \
    X(eBrokenHandle, 12)                                                                                     \
    X(eUnknownHandle, 13)                                                                                    \
    X(eHandleInUse, 14)                                                                                      \
    X(eNullObjectPointer, 15)                                                                                \
    X(eNullObjectId, 16)                                                                                     \
    X(eNullBlockName, 17)                                                                                    \
    X(eContainerNotEmpty, 18)                                                                                \
    X(eNullEntityPointer, 20)                                                                                \
    X(eIllegalEntityType, 21)                                                                                \
    X(eKeyNotFound, 22)                                                                                      \
    X(eDuplicateKey, 23)                                                                                     \
    X(eInvalidIndex, 24)                                                                                     \
    X(eDuplicateIndex, 25)                                                                                   \
    X(eAlreadyInDb, 26)                                                                                      \
    X(eOutOfDisk, 27)                                                                                        \
    X(eDeletedEntry, 28)                                                                                     \
    X(eNegativeValueNotAllowed, 29)                                                                          \
    X(eInvalidExtents, 30)                                                                                   \
    X(eInvalidAdsName, 31)                                                                                   \
    X(eInvalidSymbolTableName, 32)                                                                           \
    X(eInvalidKey, 33)                                                                                       \
    X(eWrongObjectType, 34)                                                                                  \
    X(eWrongDatabase, 35)                                                                                    \
    X(eObjectToBeDeleted, 36)                                                                                \
    X(eInvalidDwgVersion, 37)                                                                                \
    X(eAnonymousEntry, 38)                                                                                   \
    X(eIllegalReplacement, 39)                                                                               \
    X(eEndOfObject, 40)                                                                                      \
    X(eEndOfFile, 41)                                                                                        \
    X(eIsReading, 42)                                                                                        \
    X(eIsWriting, 43)                                                                                        \
    X(eNotOpenForRead, 44)                                                                                   \
    X(eNotOpenForWrite, 45)                                                                                  \
    X(eNotThatKindOfClass, 46)                                                                               \
    X(eInvalidBlockName, 47)                                                                                 \
    X(eMissingDxfField, 48)                                                                                  \
    X(eDuplicateDxfField, 49)                                                                                \
    X(eInvalidDxfCode, 50)                                                                                   \
    X(eInvalidResBuf, 51)                                                                                    \
    X(eBadDxfSequence, 52)                                                                                   \
    X(eFilerError, 53)                                                                                       \
    X(eVertexAfterFace, 54)                                                                                  \
    X(eInvalidFaceVertexIndex, 55)                                                                           \
    X(eInvalidMeshVertexIndex, 56)                                                                           \
    X(eOtherObjectsBusy, 57)                                                                                 \
    X(eMustFirstAddBlockToDb, 58)                                                                            \
    X(eCannotNestBlockDefs, 59)                                                                              \
    X(eDwgRecoveredOK, 60)                                                                                   \
    X(eDwgNotRecoverable, 61)                                                                                \
    X(eDxfPartiallyRead, 62)                                                                                 \
    X(eDxfReadAborted, 63)                                                                                   \
    X(eDxbPartiallyRead, 64)                                                                                 \
    X(eDwgCRCDoesNotMatch, 65)                                                                               \
    X(eDwgSentinelDoesNotMatch, 66)                                                                          \
    X(eDwgObjectImproperlyRead, 67)                                                                          \
    X(eNoInputFiler, 68)                                                                                     \
    X(eDwgNeedsAFullSave, 69)                                                                                \
    X(eDxbReadAborted, 70)                                                                                   \
    X(eFileLockedByACAD, 71)                                                                                 \
    X(eFileAccessErr, 72)                                                                                    \
    X(eFileSystemErr, 73)                                                                                    \
    X(eFileInternalErr, 74)                                                                                  \
    X(eFileTooManyOpen, 75)                                                                                  \
    X(eFileNotFound, 76)                                                                                     \
    X(eDwkLockFileFound, 77)                                                                                 \
    X(eWasErased, 78)                                                                                        \
    X(ePermanentlyErased, 79)                                                                                \
    X(eWasOpenForRead, 80)                                                                                   \
    X(eWasOpenForWrite, 81)                                                                                  \
    X(eWasOpenForUndo, 82)                                                                                   \
    X(eWasNotifying, 83)                                                                                     \
    X(eWasOpenForNotify, 84)                                                                                 \
    X(eOnLockedLayer, 85)                                                                                    \
    X(eMustOpenThruOwner, 86)                                                                                \
    X(eSubentitiesStillOpen, 87)                                                                             \
    X(eAtMaxReaders, 88)                                                                                     \
    X(eIsWriteProtected, 89)                                                                                 \
    X(eIsXRefObject, 90)                                                                                     \
    X(eNotAnEntity, 91)                                                                                      \
    X(eHadMultipleReaders, 92)                                                                               \
    X(eDuplicateRecordName, 93)                                                                              \
    X(eXRefDependent, 94)                                                                                    \
    X(eSelfReference, 95)                                                                                    \
    X(eMissingSymbolTable, 96)                                                                               \
    X(eMissingSymbolTableRec, 97)                                                                            \
    X(eWasNotOpenForWrite, 98)                                                                               \
    X(eCloseWasNotifying, 99)                                                                                \
    X(eCloseModifyAborted, 100)                                                                              \
    X(eClosePartialFailure, 101)                                                                             \
    X(eCloseFailObjectDamaged, 102)                                                                          \
    X(eCannotBeErasedByCaller, 103)                                                                          \
    X(eCannotBeResurrected, 104)                                                                             \
    X(eWasNotErased, 105)                                                                                    \
    X(eInsertAfter, 106)                                                                                     \
    X(eFixedAllErrors, 107)                                                                                  \
    X(eLeftErrorsUnfixed, 108)                                                                               \
    X(eUnrecoverableErrors, 109)                                                                             \
    X(eNoDatabase, 110)                                                                                      \
    X(eXdataSizeExceeded, 111)                                                                               \
    X(eRegappIdNotFound, 112)                                                                                \
    X(eRepeatEntity, 113)                                                                                    \
    X(eRecordNotInTable, 114)                                                                                \
    X(eIteratorDone, 115)                                                                                    \
    X(eNullIterator, 116)                                                                                    \
    X(eNotInBlock, 117)                                                                                      \
    X(eOwnerNotInDatabase, 118)                                                                              \
    X(eOwnerNotOpenForRead, 119)                                                                             \
    X(eOwnerNotOpenForWrite, 120)                                                                            \
    X(eExplodeBeforeTransform, 121)                                                                          \
    X(eCannotScaleNonUniformly, 122)                                                                         \
    X(eNotInDatabase, 123)                                                                                   \
    X(eNotCurrentDatabase, 124)                                                                              \
    X(eIsAnEntity, 125)                                                                                      \
    X(eCannotChangeActiveViewport, 126)                                                                      \
    X(eNotInPaperspace, 127)                                                                                 \
    X(eCommandWasInProgress, 128)                                                                            \
    X(eGeneralModelingFailure, 129)                                                                          \
    X(eOutOfRange, 130)                                                                                      \
    X(eNonCoplanarGeometry, 131)                                                                             \
    X(eDegenerateGeometry, 132)                                                                              \
    X(eInvalidAxis, 133)                                                                                     \
    X(ePointNotOnEntity, 134)                                                                                \
    X(eSingularPoint, 135)                                                                                   \
    X(eInvalidOffset, 136)                                                                                   \
    X(eNonPlanarEntity, 137)                                                                                 \
    X(eCannotExplodeEntity, 138)                                                                             \
    X(eStringTooLong, 139)                                                                                   \
    X(eInvalidSymTableFlag, 140)                                                                             \
    X(eUndefinedLineType, 141)                                                                               \
    X(eInvalidTextStyle, 142)                                                                                \
    X(eTooFewLineTypeElements, 143)                                                                          \
    X(eTooManyLineTypeElements, 144)                                                                         \
    X(eExcessiveItemCount, 145)                                                                              \
    X(eIgnoredLinetypeRedef, 146)                                                                            \
    X(eBadUCS, 147)                                                                                          \
    X(eBadPaperspaceView, 148)                                                                               \
    X(eSomeInputDataLeftUnread, 149)                                                                         \
    X(eNoInternalSpace, 150)                                                                                 \
    X(eInvalidDimStyle, 151)                                                                                 \
    X(eInvalidLayer, 152)                                                                                    \
    X(eUserBreak, 153)                                                                                       \
    X(eDwgNeedsRecovery, 154)                                                                                \
    X(eDeleteEntity, 155)                                                                                    \
    X(eInvalidFix, 156)                                                                                      \
    X(eFSMError, 157)                                                                                        \
    X(eBadLayerName, 158)                                                                                    \
    X(eLayerGroupCodeMissing, 159)                                                                           \
    X(eBadColorIndex, 160)                                                                                   \
    X(eBadLinetypeName, 161)                                                                                 \
    X(eBadLinetypeScale, 162)                                                                                \
    X(eBadVisibilityValue, 163)                                                                              \
    X(eProperClassSeparatorExpected, 164)                                                                    \
    X(eBadLineWeightValue, 165)                                                                              \
    X(eBadColor, 166)                                                                                        \
    X(eInvalidOwnerObject, 300)                                                                              \
    X(eMakeMeProxy, 301)                                                                                     \
    X(eLockViolation, 302)                                                                                   \
    X(eNoActiveTransactions, 303)                                                                            \
    X(eNotTopTransaction, 304)                                                                               \
    X(eBadDxfFile, 305)                                                                                      \
    X(eCannotOpenFile, 306)                                                                                  \
    X(eClassMismatch, 307)                                                                                   \
    X(eDuplicateClassName, 308)                                                                              \
    X(eNoDocument, 309)                                                                                      \
    X(eInvalidLayout, 310)                                                                                   \
    X(eLayoutNotCurrent, 311)                                                                                \
    X(eInvalidPlotInfo, 312)                                                                                 \
    X(eInvalidPlotArea, 313)                                                                                 \
    X(eNoPlotDevice, 314)                                                                                    \
    X(eInvalidView, 315)                                                                                     \
    X(eNotHandled, 316)                                                                                      \
    X(eAlreadyActive, 317)                                                                                   \
    X(eInvalidContext, 318)

namespace Acad {
// Turns each list entry into one enumerator, so X(eKeyNotFound, 22) becomes "eKeyNotFound = 22,".
// The comma left after the last entry is allowed in an enum. The value is spelled out because the
// list has gaps, at 19 and from 167 to 299, which automatic numbering would close, shifting every
// later status.
#define QUORLIN_ERROR_STATUS_ENUM(name, value) name = value,
// The enum is unscoped inside a namespace, so callers write Acad::eOk and a status converts to int
// by itself. Since eOk is 0, a status used as a condition is true on failure. Each entry needs a
// number of its own: two names sharing one would still compile here, but they would give the
// switch in acadErrorStatusText a duplicate case. A number without an entry, such as 19, can still
// reach a caller through a cast, and that function then answers its fallback text.
enum ErrorStatus { QUORLIN_ERROR_STATUS_LIST(QUORLIN_ERROR_STATUS_ENUM) };
#undef QUORLIN_ERROR_STATUS_ENUM
} // namespace Acad

// The status's name ("eOk", "eKeyNotFound" ...), or "eUnknownErrorStatus" for a value without one.
const char* acadErrorStatusText(Acad::ErrorStatus es);
