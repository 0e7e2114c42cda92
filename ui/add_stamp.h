#pragma once
// Adding a stamp to a library: the picture file, then the new-stamp dialog.

class Stamp_Library;

// Asks for a picture file (PNG, JPEG or BMP) and the new stamp's values; true when a stamp was
// added to the library. A file that is empty or that the host cannot decode to its last pixel is
// refused ("印章图片读取有误 !") before the values are asked.
bool Add_Stamp(Stamp_Library& library);
