#if 0
int a;
#elif 1
int b;
#elif 1
int c;
#else
int d;
#endif
#define X 2
#if X != 1 && defined(X)
x = /ab+c/gi; y = a / b;
#endif
#if 1 + 2 * 3 == 9
R"xy(a)"b)xy" L'c' u8"s" "open
#endif
/** @param p */ // line
