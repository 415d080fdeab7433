/* One of many small libraries.  */
int
bench_fn (void)
{
  return 1;
}
