#pragma once
// The paper of a title-block library record chosen in the paper popup: the five standard papers,
// the five standard-or-lengthened ones (in the second column), the record's own odd paper when it
// is none of these, and the custom paper dialog opened with the record's sides.

class TK_Customization;

enum class Record_Paper_Choice {
    Cancelled,
    // A paper type 0..9: the record took its size from the plot range (or the outline).
    Type,
    // The record's own odd paper: nothing changed.
    Own,
    // A custom size: the record took it (each side whole millimetres, at least 1).
    Custom,
    // The custom paper dialog was cancelled: nothing changed.
    Custom_Cancelled
};

Record_Paper_Choice Choose_Record_Paper(TK_Customization& record);
