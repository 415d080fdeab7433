/* The program whose debug information the DWARF expression harness
   evaluates expressions in: a function with a frame base, an argument
   and a local, built once per address size and DWARF format.  */
volatile int fuzz_global = 3;

int __attribute__ ((noinline)) fuzz_locals (int arg)
{
  volatile int local = arg * 7;
  return local + fuzz_global;
}

int
main (void)
{
  return fuzz_locals (2);
}
