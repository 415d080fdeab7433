/*
 * Tries preprocessor conditions that divide by zero, are empty or test definitions.
 */
#if 10 / 0
a
#endif
#if 00
b
#endif
#if 0x0
c
#endif
#if
d
#endif
#if UNDEFINED
e
#endif
#if defined X
f
#endif
#if !defined(Y)
g
#endif
#define F(a) a
#ifdef F
h
#endif
#define Y
#if !defined(Y)
i
#endif
