/* A loadable library without the logging module entry point. */
int xeltor_test_not_a_module (void);
int
xeltor_test_not_a_module (void)
{
  return 1;
}
