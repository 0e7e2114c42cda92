#pragma once
// The stored form of authorisation codes in both library files: an invertible affine map on 32-bit
// integers that keeps 0 as 0. Codes held in memory are plain.

// Authorisation codes run from 0 (no code needed) to 999999.
inline constexpr int Max_Authorisation_Code = 999999;

int Encode_Stored_Code(int code);
int Decode_Stored_Code(int stored);
// True when the code lies in 0..999999; a stored code that decodes outside is damage.
bool Is_Valid_Code(int code);
