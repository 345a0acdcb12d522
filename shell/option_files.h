// The player's settings on disk: one small file each under "Option".
#pragma once

void ReadOptionFiles();
void WriteOptionFiles();
void WriteScreenOption();
void SetDefaultKeyBindings();
void SetDefaultPadBindings();
