/* 100,000 calls of f, for the breakpoint and stepping benchmarks.  */
int
f (int i)
{
  return i & 1;
}

int
main (void)
{
  volatile int sum = 0;
  for (int i = 0; i < 100000; i++)
    sum += f (i);
  return 0;
}
