#include <cstdio>
int main() { std::puts("slowfire"); return 0; }
