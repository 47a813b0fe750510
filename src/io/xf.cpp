// Placeholder until the file system lands: every open fails.
#include "io/xf.h"

void XF_Init() {}
int XF_SetSearchPath(const char* text) { return text != nullptr; }
int XF_Open(const char*) { return 0; }
int XF_OpenPath(const char*) { return 0; }
bool XF_Read(void*, uint32_t, int) { return false; }
bool XF_Seek(int, uint32_t) { return false; }
bool XF_SeekEnd(int, int32_t) { return false; }
uint32_t XF_Tell(int) { return 0; }
int XF_GetChar(int) { return -1; }
FILE* XF_GetStream(int) { return nullptr; }
bool XF_Close(int) { return false; }
