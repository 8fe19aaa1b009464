/* A 32-bit x86 program that reads its standard input until it ends, then exits: while it waits,
 * scripts/windows-tree sees from /proc which program the kernel really runs. It uses no C
 * library, so it builds with `gcc -m32` alone. */
void _start(void) {
  char byte;
  int result;
  do {  // read(0, &byte, 1)
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(3), "b"(0), "c"(&byte), "d"(1) : "memory");
  } while (result > 0);
  __asm__ volatile("int $0x80" : : "a"(1), "b"(0));  // exit(0)
  for (;;) {
  }
}
