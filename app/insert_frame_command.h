#pragma once
// The frame insertion command.

// Inserts a frame from the frame library or the drawing, fitted around the user's graphics.
void Cmd_Insert_Frame();
