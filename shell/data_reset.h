// "DATA RESET": settings back to their reset values, records cleared and written,
// saves, replays and screenshots deleted, then a soft restart to the configuration
// screen.
#pragma once

void ResetAllData();

// Deletes every file directly in the folder; sub-folders and their contents stay.
void DeleteFilesInFolder(const char* folder);
