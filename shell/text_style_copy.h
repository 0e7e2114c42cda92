#pragma once
// Copies the working drawing's text style "Standard" into another drawing.

class AcDbDatabase;

// Font files, size, width, slant, flags and TrueType description of the working drawing's
// "Standard" go to the target's "Standard"; nothing happens when either is missing.
void Copy_Standard_Text_Style(AcDbDatabase* target);
