#include <cstdio>

int main() {
  std::puts("TARN05K");
  return 0;
}
