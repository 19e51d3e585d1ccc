#include <cstdio>

int main() {
  std::puts("ZEV05K");
  return 0;
}
