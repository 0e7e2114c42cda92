#pragma once
// The signature and stamp commands: the signature library (6), inserting a signature (7),
// authorising the drawing's signatures (8) and the stamp library (13).

void Cmd_Signature_Library();
void Cmd_Insert_Signature();
void Cmd_Authorise_Signatures();
void Cmd_Stamp_Library();

// The extra columns of the signature popup for that many enabled signatures: one more per 25,
// at most 7 (so the popup is (columns + 1) x 120 pixels wide).
int Signature_Popup_Extra_Columns(int enabled);
