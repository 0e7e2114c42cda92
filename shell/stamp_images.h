#pragma once
// Stamp pictures in the working drawing: part of the toolkit object. A picture file becomes a raster
// image definition of the image dictionary under a name, and one image of it is placed, sized,
// turned and put in front of or behind the drawing on the layer "ZK_Stamp".

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"

class Toolkit_Images {
public:
    // Places one picture centred on the point, width by height drawing units, turned by the
    // rotation (radians) and, when the settings say, by a random tilt of -15 to 14 degrees; then in
    // front of or behind the drawing. A definition already stored under the name is used as it is.
    // Returns the image's id, or null with a message on the command line; a failure leaves no image.
    static AcDbObjectId Insert_Stamp_Image(const CString& name, const CString& path,
                                           const AcGePoint3d& centre, int width, int height, double rotation);
    // Removes the name from the image dictionary and erases its definition once no image uses it.
    static void Remove_Image_Definition(const CString& name);
};
