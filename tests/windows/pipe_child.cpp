// The child the Windows process-pipe tests start: a plain Windows program with
// no shell behind it.
//   pipe_child copy FILE       copies its standard input into FILE
//   pipe_child arguments FILE  writes its arguments into FILE, one a line
//   pipe_child exit N          ends at once with exit code N
//   pipe_child wait            waits for ever
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "copy") == 0) {
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 3;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) std::fwrite(buffer, 1, got, out);
    return std::fclose(out) == 0 ? 0 : 4;
  }
  if (argc >= 3 && std::strcmp(argv[1], "arguments") == 0) {
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 3;
    for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0 ? 0 : 4;
  }
  if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "wait") == 0) {
    for (;;) Sleep(1000);
  }
  return 2;
}
