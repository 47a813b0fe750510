// Process entry. (The shell, its dialog and message loop are being built.)
#include "app/options.h"

int main(int argc, char** argv) {
  SetArguments(argc, argv);
  return 0;
}
