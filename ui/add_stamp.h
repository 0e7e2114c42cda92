#pragma once
// Adding a stamp to a library: the picture file, then the new-stamp dialog.

class Stamp_Library;

// Asks for a picture file (PNG, JPEG or BMP) and the new stamp's values; true when a stamp was
// added to the library.
bool Add_Stamp(Stamp_Library& library);
