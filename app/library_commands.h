#pragma once
// The title-block library command.

void Cmd_Title_Block_Library();
