#pragma once
// The stored form of authorisation codes in both library files: an invertible affine map on 32-bit
// integers that keeps 0 as 0. Codes held in memory are plain.

int Encode_Stored_Code(int code);
int Decode_Stored_Code(int stored);
