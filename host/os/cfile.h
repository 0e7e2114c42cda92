#pragma once
// CFile, MFC's file, for reading a file by name. Open takes CFile::modeRead (the share and type
// flags change nothing here); the host writes files through CAtlTemporaryFile (temporary_file.h),
// so a write mode fails with ERROR_INVALID_PARAMETER. Only a regular file is opened, without ever
// waiting (read_file.h): a folder fails with ERROR_ACCESS_DENIED, a named pipe, a device or a
// socket with ERROR_CANT_ACCESS_FILE. Failures are values, never exceptions: Open answers FALSE,
// Read what it read (0 at the end of the file or on an error), Seek the new position or
// (ULONGLONG)-1; each sets the last error when it fails.

#include "host/base/win_types.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    CFile() = default;
    // An open file is closed.
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    BOOL Open(LPCTSTR fileName, UINT openFlags);
    UINT Read(void* buffer, UINT count);
    ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG GetLength() const;
    ULONGLONG GetPosition() const;
    void Close();

private:
    int m_fd = -1;
};
