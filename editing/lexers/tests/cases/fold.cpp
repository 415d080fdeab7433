if (a) {
  x;
} else {
  /* c
  d */
}
//{
#ifdef A
#endif
//}
