#pragma once
// The stamp pictures of one frame-type plot run. At its start the run removes the stamp image
// definitions an earlier run left ("Temp_Pic1" to "Temp_Pic4") and, unless it plots PLT files,
// makes a folder of its own for the chosen pictures and writes them there; for every sheet it
// places the pictures at the title block's stamp positions; at its end (the record's destruction,
// on every way out of the run) the images are erased, the definitions removed and the folder goes
// with its pictures. Two runs at once, in two sessions, never share their pictures.
//
// Kinds here are numbered 1 registration, 2 issue, 3 project, 4 as-built.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"

#include <array>
#include <memory>

class Private_Folder;

// The centre that marks a stamp position the title block does not define.
inline constexpr double Unset_Stamp_X = -123.123;
inline constexpr double Unset_Stamp_Y = 456.456;

// Removes the image definitions "Temp_Pic1" to "Temp_Pic4" from the working drawing.
void Remove_Stamp_Image_Defs();

class Stamp_Image_Set {
public:
    Stamp_Image_Set();
    ~Stamp_Image_Set();
    Stamp_Image_Set(const Stamp_Image_Set&) = delete;
    Stamp_Image_Set& operator=(const Stamp_Image_Set&) = delete;

    // Makes the run's own folder for its pictures, "Stamp_Pictures-" and ten random characters
    // under "Zenkor_Temp" in the per-user data folder, for this user alone and held while the run
    // lives; it goes with the record.
    // False when it cannot be made (no picture is written then).
    bool Make_Temp_Folder();

    // The run's picture folder; empty until made.
    CString temp_folder;
    // The picture file written for each kind 1 to 4 (index kind - 1).
    std::array<CString, 4> picture_paths;
    AcDbObjectIdArray image_ids;

    // Writes the picture of the library stamp of that name to a new file of the temporary folder
    // for the kind; nothing for a name not in the library, a stamp without picture or a kind
    // outside 1 to 4.
    void Write_Picture_File(int kind, const CString& stamp_name);
    // True when the kind's picture file was written and the host reads it whole as a picture; a
    // picture that cannot be read is forgotten, so it is not placed.
    bool Picture_Readable(int kind);
    // Places the kind's picture for one sheet: centred on the point, the stamp's size in
    // millimetres times the plot scale (whole drawing units), turned by the rotation. Nothing for
    // an unset position, a name not in the library or a kind without picture file.
    void Insert_Image(int kind, const CString& stamp_name, const AcGePoint3d& centre, double scale,
                      double rotation);

private:
    std::unique_ptr<Private_Folder> m_folder;
};
